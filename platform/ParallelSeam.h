#pragma once
// For tests and measurements only: another runner in the place of the pool, e.g. one
// that counts how a job was split and hands it on to parallel::Pool().
#include "platform/Parallel.h"

namespace parallel {

class ScopedRunner {
public:
    explicit ScopedRunner(Runner& runner);
    ~ScopedRunner();
    ScopedRunner(const ScopedRunner&) = delete;
    ScopedRunner& operator=(const ScopedRunner&) = delete;

private:
    Runner* before_;
};

}   // namespace parallel
