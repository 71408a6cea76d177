/*
 * Finds a regular file by name, returning the path as given when that file exists. Otherwise it
 * scans the file's directory for a name that matches when letter case is ignored byte by byte.
 */
#include "platform/dbf/file_lookup.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

namespace rindle::dbf {
namespace {
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string wanted = path.filename().string();
    std::vector<std::filesystem::path> matches;
    // A directory that cannot be opened or read ends the scan with whatever matches were found so
    // far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Results keep the form of the request: a bare file name stays bare, and a path with a
        // folder gets the directory entry's full path.
        if (sameIgnoringCase(it->path().filename().string(), wanted) && it->is_regular_file(ec))
            matches.push_back(path.has_parent_path() ? it->path() : it->path().filename());
    }
    if (matches.empty()) return std::nullopt;
    // Several spellings of one name: take a stable choice rather than whatever readdir gives.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

}  // namespace rindle::dbf
