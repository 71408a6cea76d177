/*
 * Checks that a picked local file loads as XML, giving the service's error or a "Cannot load"
 * message when that error is empty.
 */
#include "editing/local_import.h"

#include "platform/xml/load.h"

namespace rindle::editing {

std::optional<std::string> checkLocalFeedFile(const std::filesystem::path& path) {
    auto result = platform::xml::loadFromFile(path);
    if (result.ok()) return std::nullopt;
    return result.error.empty() ? std::string("Cannot load ") + path.string() : result.error;
}

}  // namespace rindle::editing
