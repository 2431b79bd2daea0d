#pragma once
// Makes the n-th allocation of the calling thread fail with std::bad_alloc, for tests of
// what an operation leaves behind when memory runs out in the middle of it.
class FailingAllocation {
public:
    explicit FailingAllocation(long nth);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // Whether the failure came (and so whether the operation ran into it).
    bool Happened() const;
};
