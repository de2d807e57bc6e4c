// CloseGuard: who answers the window's close button instead of the app quitting at once (a
// screen that asks first). An engine service: the screen provides itself while it is up and
// withdraws when it goes; with none provided, closing the window quits.
#pragma once

namespace platform {

class CloseGuard {
public:
    virtual ~CloseGuard() = default;
    virtual void OnCloseRequested() = 0;
};

}  // namespace platform
