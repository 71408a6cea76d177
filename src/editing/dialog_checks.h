#pragma once
// The checks the editing dialogs make when OK is pressed. Each gives the message to show, or
// nothing when the entries are accepted. Texts are taken as they are: blanks count.
#include <optional>
#include <string>
#include <string_view>

namespace rindle::editing {

inline constexpr const char* kInputName = "Input Name!!!";
inline constexpr const char* kInputUrl = "Input Url!!!";
inline constexpr const char* kInputNameOrLink = "Input Name or Link!!!";

// Name-input dialog: an empty name is refused.
std::optional<std::string> checkDirectoryName(std::string_view name);

// Add-feed dialog: the name is needed only when the feed's own title is not taken.
std::optional<std::string> checkAddFeed(bool useFeedTitle, std::string_view name,
                                        std::string_view address);

// Properties dialog: both the title and the link are needed.
std::optional<std::string> checkProperties(std::string_view title, std::string_view link);

}  // namespace rindle::editing
