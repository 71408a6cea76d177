#include "platform/x11/raw_buttons.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <vector>

namespace rindle::platform::x11 {

RawButtons::~RawButtons() {
    if (display_) XCloseDisplay(display_);
}

bool RawButtons::open(std::string& reason) {
    if (display_) return true;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        reason = "the X display cannot be opened";
        return false;
    }
    int event = 0, error = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(d, "XInputExtension", &xiOpcode_, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        reason = "the X server has no XInput 2.2";
        XCloseDisplay(d);
        return false;
    }
    display_ = d;
    return true;
}

int RawButtons::fd() const { return display_ ? ConnectionNumber(display_) : -1; }

bool RawButtons::select(bool on) {
    if (!display_) return false;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    const bool ok = XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1) == Success;
    XFlush(display_);
    heldLeft_.clear();
    return ok;
}

int RawButtons::drainEndedLeftPresses() {
    if (!display_) return 0;
    int ended = 0;
    while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        XGenericEventCookie* cookie = &e.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xiOpcode_ ||
            !XGetEventData(display_, cookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        const int physical = raw->detail;
        if (cookie->evtype == XI_RawButtonPress) {
            // The user's button mapping says which physical button acts as the left one.
            std::vector<unsigned char> map(256);
            const int n = XGetPointerMapping(display_, map.data(), static_cast<int>(map.size()));
            if (physical >= 1 && physical <= n && map[physical - 1] == 1)
                heldLeft_.insert(physical);
        } else if (cookie->evtype == XI_RawButtonRelease && heldLeft_.erase(physical)) {
            ++ended;
        }
        XFreeEventData(display_, cookie);
    }
    return ended;
}

}  // namespace rindle::platform::x11
