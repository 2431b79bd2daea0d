/*
 * Notes each job's part count under the mutex, but releases it before the pool runs, so jobs may
 * call Jobs().
 */
#include "tests/support/PoolWatch.h"

void PoolWatch::Run(int count, const std::function<void(int)>& job)
{
    {
        std::lock_guard lock(m_);
        jobs_.push_back(count);
    }
    parallel::Pool().Run(count, job);
}

std::vector<int> PoolWatch::Jobs() const
{
    std::lock_guard lock(m_);
    return jobs_;
}

int PoolWatch::PartsOfLastJob() const
{
    std::lock_guard lock(m_);
    return jobs_.empty() ? 0 : jobs_.back();
}
