#pragma once
// Runs an action when its scope ends, normally or by an exception: the restore that a
// catch-restore-rethrow block would do, written once and never forgotten on a new path.
// An action that throws while another exception is already on its way is dropped, so
// that the first failure is the one that reaches the caller; otherwise its exception
// passes on.
#include <exception>
#include <utility>

template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)), pending_(std::uncaught_exceptions()) {}
    ~ScopeExit() noexcept(false)
    {
        if (std::uncaught_exceptions() <= pending_) {
            action_();
            return;
        }
        try {
            action_();
        } catch (...) {
        }
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
    int pending_;
};
