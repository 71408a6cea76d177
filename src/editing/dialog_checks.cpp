/*
 * The OK-press checks of the editing dialogs, each returning the first refusal found or nothing.
 */
#include "editing/dialog_checks.h"

namespace rindle::editing {

std::optional<std::string> checkDirectoryName(std::string_view name) {
    if (name.empty()) return kInputName;
    return std::nullopt;
}

std::optional<std::string> checkAddFeed(bool useFeedTitle, std::string_view name,
                                        std::string_view address) {
    // The name is checked before the address, so with both empty only the name refusal shows.
    if (!useFeedTitle && name.empty()) return kInputName;
    if (address.empty()) return kInputUrl;
    return std::nullopt;
}

std::optional<std::string> checkProperties(std::string_view title, std::string_view link) {
    if (title.empty() || link.empty()) return kInputNameOrLink;
    return std::nullopt;
}

}  // namespace rindle::editing
