#pragma once
// The desktop-wide watch for presses of the left mouse button, as the interception switch, the
// add-feed starter and shutdown install and remove it. On X11 it is an XInput2 raw-event
// selection on a display connection of its own; elsewhere it cannot be installed.
namespace rindle::intercept {

class PressHook {
public:
    virtual ~PressHook() = default;
    // Starts watching; false when this desktop gives no way to watch (the caller says so once).
    virtual bool install() = 0;
    // Stops watching; harmless when not watching.
    virtual void remove() = 0;
    // True once install() has succeeded at least once (shutdown removes it then).
    virtual bool everInstalled() const = 0;
};

}  // namespace rindle::intercept
