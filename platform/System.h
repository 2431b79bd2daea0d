#pragma once
// Operating-system services: busy cursor, memory status, random numbers, clock.
#include <cstdint>
#include <functional>
#include <random>

// Shows the busy cursor while it lives (nests); restores the previous one at its end,
// also when an exception leaves the scope.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    // How many BusyCursor scopes are open (for tests).
    static int Depth();
};

// Physical memory and paging file, from /proc/meminfo (swap stands for the paging file).
struct MemoryStatus {
    uint64_t totalPhys = 0, availPhys = 0;
    uint64_t totalPageFile = 0, availPageFile = 0;
    // Free share in percent, 0 when the total is 0.
    double PhysFreePercent() const;
    double PageFreePercent() const;
    static MemoryStatus Read();
    // Parses the text of /proc/meminfo (for tests).
    static MemoryStatus Parse(const std::string& meminfo);
};

// The platform's random numbers: Random() in [0, 1), Random(n) in 0 .. n-1.
// Injectable and reseedable so that tests are deterministic.
class Random {
public:
    explicit Random(uint32_t seed = 0) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }
    void Randomize();          // seed from the clock
    double Next();             // [0, 1)
    int32_t Next(int32_t n);   // 0 .. n-1; 0 for n <= 0
private:
    std::mt19937 engine_;
};

// The program-wide generator.
Random& GlobalRandom();
