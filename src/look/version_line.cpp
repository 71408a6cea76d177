/*
 * Builds the line by taking single characters by position; a position past the end adds an empty
 * string.
 */
#include "look/version_line.h"

namespace rindle::look {

std::string versionLine(const std::string& d) {
    auto at = [&](std::size_t i) { return i < d.size() ? std::string(1, d[i]) : std::string(); };
    return "Version " + at(0) + "." + at(1) + " build " + at(3);
}

}  // namespace rindle::look
