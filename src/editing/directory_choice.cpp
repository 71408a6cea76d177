/*
 * Prepares the add-feed dialog's directory box: with a selection it gives the fixed path and
 * directory ID, otherwise the top-level titles for an enabled box.
 */
#include "editing/directory_choice.h"

#include "store/catalogue.h"

namespace rindle::editing {

TopLevelList topLevelDirectories(dbf::Table& directories) {
    TopLevelList list;
    dbf::Cursor cursor(directories);
    bool first = true;
    // first is cleared after every record, skipped ones included, so only the table's very first
    // record can be preselected, and only when it is top-level.
    for (bool ok = cursor.first(); ok; ok = cursor.next(), first = false) {
        if (cursor.text(store::dir_col::COUNT) != "1") continue;
        std::string title = cursor.text(store::dir_col::TITLE);
        if (first) list.preselected = title;
        list.titles.push_back(std::move(title));
    }
    return list;
}

DirectoryChoice chooseDirectory(dbf::Table& directories,
                                const std::optional<SelectedNode>& selected) {
    DirectoryChoice choice;
    if (!selected) {
        choice.comboEnabled = true;
        choice.topLevel = topLevelDirectories(directories);
        return choice;
    }
    choice.comboEnabled = false;
    choice.pathText = directoryPathText(*selected);
    choice.directoryIdText = std::to_string(directoryIdOf(directories, *selected));
    return choice;
}

}  // namespace rindle::editing
