#pragma once
// Modal message and confirmation boxes as the core sees them. The desktop layer shows real
// boxes (from any thread, marshalled to the user-interface thread); tests answer through a
// scripted fake; rindlectl prints to stderr.
#include <string>

namespace rindle::platform {

class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal box with one OK button. Returns when the user closed it.
    virtual void message(const std::string& text) = 0;
    // A confirmation box with OK and Cancel. True only for OK.
    virtual bool confirm(const std::string& text) = 0;
};

}  // namespace rindle::platform
