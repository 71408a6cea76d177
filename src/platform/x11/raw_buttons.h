#pragma once
// The Xlib side of the desktop-wide press watch, kept apart from Qt: Xlib's macros (Status,
// None, Bool, ...) break Qt's headers, so nothing here includes Qt and nothing that includes
// Qt sees Xlib.
//
// A display connection of its own with XInput 2.2 raw button events selected on the root
// window. Raw events keep arriving while another program holds a pointer grab.
#include <set>
#include <string>

struct _XDisplay;

namespace rindle::platform::x11 {

class RawButtons {
public:
    RawButtons() = default;
    ~RawButtons();
    RawButtons(const RawButtons&) = delete;
    RawButtons& operator=(const RawButtons&) = delete;

    // Opens the default display (DISPLAY) and checks for XInput 2.2. On failure `reason` says
    // why and the object stays closed.
    bool open(std::string& reason);
    bool isOpen() const { return display_ != nullptr; }
    // The connection's socket, to be watched for reading.
    int fd() const;
    // Selects (or stops selecting) raw presses and releases on the root window.
    bool select(bool on);
    // Reads every pending event and returns how many presses of the logical left button (after
    // the user's button mapping) have ended since the last call.
    int drainEndedLeftPresses();

private:
    _XDisplay* display_ = nullptr;
    int xiOpcode_ = 0;
    std::set<int> heldLeft_;  // physical buttons whose press was a logical left press
};

}  // namespace rindle::platform::x11
