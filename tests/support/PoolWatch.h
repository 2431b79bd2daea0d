#pragma once
// How the jobs given to the pool while a watch lives were split; the jobs themselves are
// handed on to the pool. A test sees through it that work was really shared out, which
// the pictures or results alone (the same on any number of threads) cannot show.
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ParallelSeam.h"

class PoolWatch final : public parallel::Runner {
public:
    PoolWatch() = default;
    PoolWatch(const PoolWatch&) = delete;
    PoolWatch& operator=(const PoolWatch&) = delete;

    void Run(int count, const std::function<void(int)>& job) override;

    // The part counts of the jobs, in the order they came.
    std::vector<int> Jobs() const;
    // The part count of the last job; 0 when there was none.
    int PartsOfLastJob() const;

private:
    mutable std::mutex m_;
    std::vector<int> jobs_;
    parallel::ScopedRunner scoped_{*this};
};
