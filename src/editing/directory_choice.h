#pragma once
// How the add-feed dialog's directory box is prepared: from the selected tree node (the
// directory's path text, the box disabled, the fixed directory ID) or, with nothing selected,
// from the top-level directories of the table (the box enabled).
#include <optional>
#include <string>
#include <vector>

#include "editing/selected_node.h"
#include "platform/dbf/table.h"

namespace rindle::editing {

struct TopLevelList {
    std::vector<std::string> titles;  // in table order
    // The first record's title when that record is a top-level directory.
    std::optional<std::string> preselected;
};

// Every record whose level displays as "1", in table order.
TopLevelList topLevelDirectories(dbf::Table& directories);

struct DirectoryChoice {
    bool comboEnabled = true;
    // With a selection: the path text for the disabled box and the directory ID (decimal
    // text) for the hidden label. Without one: the top-level list for the enabled box.
    std::string pathText;
    std::optional<std::string> directoryIdText;
    TopLevelList topLevel;
};

DirectoryChoice chooseDirectory(dbf::Table& directories,
                                const std::optional<SelectedNode>& selected);

}  // namespace rindle::editing
