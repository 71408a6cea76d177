#pragma once
// What start-up builds from the version digits: the versioned window title and update.dat.
#include <filesystem>
#include <string>
#include <string_view>

namespace rindle::app {

// "Rindle v" + digit 1 + "." + digit 2 + " build " + digit 4 (single characters, counted from
// 1; a missing character contributes nothing): "1104" -> "Rindle v1.1 build 4",
// "11203" -> "Rindle v1.1 build 0".
std::string versionedTitle(std::string_view digits);

// Creates or truncates appDir/update.dat and writes exactly the digits, no line end. False
// when the file cannot be opened or written; the caller tells the user.
bool writeUpdateDat(const std::filesystem::path& appDir, std::string_view digits);

}  // namespace rindle::app
