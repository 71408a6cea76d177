/*
 * Turns an accepted name into a directory record, choosing top-level or subdirectory creation by
 * the dialog's caption and turning a failed creation into the exists message.
 */
#include "editing/directory_creation.h"

#include "store/catalogue.h"
#include "store/directory_records.h"

namespace rindle::editing {

std::optional<std::string> createDirectoryRecord(dbf::Table& directories,
                                                 const std::string& caption,
                                                 const std::string& name,
                                                 const std::optional<SelectedNode>& selected) {
    store::DirectoryOutcome outcome{store::DirectoryOutcome::Kind::Created};
    if (caption == kCreateDirectoryCaption) {
        outcome = store::createTopLevelDirectory(directories, name);
    } else {
        if (!selected) return std::nullopt;
        if (selected->isFeed()) return "Feed!!! Parent: " + selected->directoryTitle();
        const int parentId = directoryIdOf(directories, *selected);
        // A parent that cannot be told would leave the new record outside the tree.
        if (parentId == 0) return std::nullopt;
        dbf::Cursor cursor(directories);
        // The parent must still be found in the table; locate also places the cursor on it so its
        // ID_OSN can be read below.
        if (!cursor.locate(parentId)) return std::nullopt;
        const int level = selected->level();
        // The parent's own record says which top-level directory it lies under.
        const int topId =
            level == 1 ? parentId : static_cast<int>(cursor.number(store::dir_col::ID_OSN));
        outcome = store::createSubdirectory(directories, name, parentId, level, topId);
    }
    // Any outcome other than created is reported as the directory already existing.
    if (!outcome.created()) return std::string(store::kDirectoryExistsMessage);
    return std::nullopt;
}

}  // namespace rindle::editing
