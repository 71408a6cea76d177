/*
 * Maps path texts read from tables to files inside one folder of the application directory, and
 * finds that directory from /proc/self/exe, falling back to the working directory when the link
 * cannot be read.
 */
#include "platform/app_paths.h"

#include <string>
#include <system_error>

namespace rindle::platform {

std::filesystem::path executableDirectory() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return self.parent_path();
}

std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& appDir,
                                                   std::string_view storedPath,
                                                   std::string_view folder) {
    std::string text(storedPath);
    for (char& c : text)
        if (c == '\\') c = '/';
    std::filesystem::path relative;
    for (const auto& part : std::filesystem::path(text)) {
        const std::string s = part.string();
        // Empty, root and "." parts are skipped, so "\Feeds\12.xml" becomes the relative
        // Feeds/12.xml; any ".." part refuses the whole text.
        if (s.empty() || s == "/" || s == ".") continue;
        if (s == "..") return std::nullopt;
        relative /= part;
    }
    auto it = relative.begin();
    if (it == relative.end() || it->string() != folder) return std::nullopt;
    // The folder name alone, such as "\Feeds\", names no file inside it and is refused.
    if (std::distance(relative.begin(), relative.end()) < 2) return std::nullopt;

    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(appDir / std::string(folder), ec);
    if (ec) return std::nullopt;
    const auto full = std::filesystem::weakly_canonical(appDir / relative, ec);
    if (ec) return std::nullopt;
    // The canonical form must still lie below the folder: a symlink inside Feeds/ that leads
    // out of it is refused too.
    auto b = base.begin(), f = full.begin();
    // Part-by-part prefix test on the canonical forms; full must also have at least one part
    // beyond base.
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return std::nullopt;
    if (f == full.end()) return std::nullopt;
    return full;
}

}  // namespace rindle::platform
