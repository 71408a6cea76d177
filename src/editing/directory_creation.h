#pragma once
// CreateDirectoryRecord: what "Create Directory" and "Create Subdirectory" do once the name
// was accepted. Gives the message to show, if any.
#include <optional>
#include <string>

#include "editing/selected_node.h"
#include "platform/dbf/table.h"

namespace rindle::editing {

inline constexpr const char* kCreateDirectoryCaption = "Create Directory";
inline constexpr const char* kCreateSubdirectoryCaption = "Create Subdirectory";

// `caption` "Create Directory" makes a top-level directory; any other caption a directory
// below the selected one: none selected gives nothing, a feed "Feed!!! Parent: <its
// directory>", a directory whose record cannot be told gives nothing.
std::optional<std::string> createDirectoryRecord(dbf::Table& directories,
                                                 const std::string& caption,
                                                 const std::string& name,
                                                 const std::optional<SelectedNode>& selected);

}  // namespace rindle::editing
