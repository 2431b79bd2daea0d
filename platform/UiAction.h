#pragma once
// The one place where a failure that nothing else caught meets the user. Qt cannot pass
// exceptions on through its event and signal dispatch, so every action that an event
// starts runs through here.
#include <functional>

// Runs deliver() and returns its result. An exception that leaves it is shown to the
// user as an error box captioned with the program's name, and the program goes on
// (false).
bool DeliverGuarded(const std::function<bool()>& deliver);

// The same for an action without a result.
inline void RunUiAction(const std::function<void()>& action)
{
    DeliverGuarded([&] {
        action();
        return true;
    });
}
