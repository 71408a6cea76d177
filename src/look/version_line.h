#pragma once
// The About box's version line from the version digits: "Version " + the first digit + "." +
// the second + " build " + the fourth. The third is not shown; a missing one adds nothing
// (1104 gives "Version 1.1 build 4", 11004 gives "Version 1.1 build 0").
#include <string>

namespace rindle::look {

std::string versionLine(const std::string& versionDigits);

}  // namespace rindle::look
