#pragma once
// "Add XML file (local)": the picked file must parse as XML before it is offered to the
// add-feed dialog. Whether it is a feed is the add-feed job's business.
#include <filesystem>
#include <optional>
#include <string>

namespace rindle::editing {

inline constexpr const char* kLocalFileFilter =
    "XML files (*.xml)|*.xml|Rss files (*.rss)|*.rss|Any files (*.*)|*.*";

// The XML service's error text when the file does not load, nothing when it does.
std::optional<std::string> checkLocalFeedFile(const std::filesystem::path& path);

}  // namespace rindle::editing
