/*
 * Provides the wait cursor, memory figures and random draws. MemoryStatus::Read fetches the text
 * and leaves its meaning to Parse, whose byte counts the percentage methods then divide. The
 * cursor depth and the global generator are process-wide state without a lock, so callers must not
 * use them from several threads at once.
 */
#include "platform/System.h"

#include <QCursor>
#include <QGuiApplication>

#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

int g_busyDepth = 0;

bool HaveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

double FreePercent(uint64_t avail, uint64_t total)
{
    // Counted in KiB, as the status line has always shown it.
    const uint64_t totalK = total / 1024;
    // Also catches totals below 1024 bytes, which count as 0 KiB and would divide by zero.
    if (totalK == 0)
        return 0.0;
    return 100.0 * static_cast<double>(avail / 1024) / static_cast<double>(totalK);
}

}   // namespace

BusyCursor::BusyCursor()
{
    // Counted even without a GUI application, where no cursor is set.
    ++g_busyDepth;
    if (HaveGuiApplication())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    --g_busyDepth;
    if (HaveGuiApplication())
        QGuiApplication::restoreOverrideCursor();
}

int BusyCursor::Depth() { return g_busyDepth; }

double MemoryStatus::PhysFreePercent() const { return FreePercent(availPhys, totalPhys); }

double MemoryStatus::PageFreePercent() const { return FreePercent(availPageFile, totalPageFile); }

MemoryStatus MemoryStatus::Parse(const std::string& meminfo)
{
    // Lines look like "MemTotal:       16318480 kB".
    std::map<std::string, uint64_t> fields;
    std::istringstream in(meminfo);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream rest(line.substr(colon + 1));
        uint64_t value = 0;
        std::string unit;
        if (!(rest >> value))
            continue;
        rest >> unit;
        // Stored in bytes: 16318480 kB becomes 16318480 * 1024 = 16710123520. A number without the
        // unit is kept as it stands.
        fields[line.substr(0, colon)] = unit == "kB" ? value * 1024 : value;
    }
    auto get = [&](const char* name) -> uint64_t {
        const auto it = fields.find(name);
        return it == fields.end() ? 0 : it->second;
    };

    MemoryStatus s;
    s.totalPhys = get("MemTotal");
    // Asks for the key, not for a value above 0, so a reported 0 does not switch to the older sum.
    if (fields.count("MemAvailable"))
        s.availPhys = get("MemAvailable");
    else   // kernels before 3.14
        s.availPhys = get("MemFree") + get("Buffers") + get("Cached");
    // Keeps the free share from passing 100 percent.
    if (s.availPhys > s.totalPhys)
        s.availPhys = s.totalPhys;
    s.totalPageFile = get("SwapTotal");
    s.availPageFile = get("SwapFree");
    if (s.availPageFile > s.totalPageFile)
        s.availPageFile = s.totalPageFile;
    return s;
}

MemoryStatus MemoryStatus::Read()
{
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    // If the file cannot be read the text stays empty, and Parse then returns zeros.
    text << in.rdbuf();
    return Parse(text.str());
}

void Random::Randomize()
{
    // The local time of day in milliseconds.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // At 10:30:15.250 the seed is 37815 * 1000 + 250 = 37815250. A whole day stays below 2^32.
    const uint32_t seed = static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
    engine_.seed(seed);
}

double Random::Next()
{
    // 53 random bits: 27 from the first draw, 26 from the second.
    const uint64_t a = engine_() >> 5;
    const uint64_t b = engine_() >> 6;
    // a * 2^26 + b is at most 2^53 - 1, which a double holds exactly, so the quotient stays below
    // 1.
    return static_cast<double>(a * 67108864u + b) / 9007199254740992.0;
}

int32_t Random::Next(int32_t n)
{
    if (n <= 0)
        return 0;
    // Rejection keeps the draw uniform; the bound is the largest multiple of n in 2^32.
    const uint64_t range = uint64_t(1) << 32;
    // For n = 10 the limit is 4294967290, and the six values from there up are drawn again.
    const uint64_t limit = range - range % static_cast<uint64_t>(n);
    uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return static_cast<int32_t>(x % static_cast<uint64_t>(n));
}

Random& GlobalRandom()
{
    static Random generator;
    return generator;
}
