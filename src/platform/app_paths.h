#pragma once
// Paths of the application directory. Every location the program uses lies below the
// directory of the running executable; paths stored in the tables use backslashes.
#include <filesystem>
#include <optional>
#include <string_view>

namespace rindle::platform {

// Directory of the running executable (via /proc/self/exe).
std::filesystem::path executableDirectory();

// Resolves a path text read from a table (such as "\Feeds\12.xml", backslashes or slashes as
// separators) below appDir and returns it only when it names a file strictly inside
// appDir/<folder> (no "..", no absolute escape, no symlinked parent leading outside).
// Anything else gives nullopt, so a crafted table can never point the program elsewhere.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& appDir,
                                                   std::string_view storedPath,
                                                   std::string_view folder);

}  // namespace rindle::platform
