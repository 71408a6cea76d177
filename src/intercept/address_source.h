#pragma once
// Where a caught address comes from on this desktop. On X11 it is the primary selection (a
// click into a browser's address bar selects the whole address); tests give fixed texts.
#include <string>

namespace rindle::intercept {

class AddressSource {
public:
    virtual ~AddressSource() = default;
    // The address the user's browser shows, as it is (no trimming); "" when there is none.
    virtual std::string currentAddress() = 0;
};

}  // namespace rindle::intercept
