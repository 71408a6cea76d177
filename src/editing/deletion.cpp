#include "editing/deletion.h"

#include <system_error>
#include <vector>

#include "platform/app_paths.h"
#include "store/catalogue.h"

namespace rindle::editing {

namespace {

// A copy outside Feeds/ is never touched, whatever the table says; a missing or undeletable
// one is passed over, since the record goes all the same.
void removeStoredCopy(const std::filesystem::path& appDir, const std::string& fileName) {
    const auto path = platform::resolveInside(appDir, fileName, "Feeds");
    if (!path) return;
    std::error_code ec;
    std::filesystem::remove(*path, ec);
}

int deleteFeedsWhere(const std::filesystem::path& appDir, dbf::Table& feeds, int directoryId,
                     const std::string* title) {
    namespace col = store::feed_col;
    int removed = 0;
    dbf::Cursor cursor(feeds);
    // The cursor stays on a record marked deleted until it moves, so next() lands on the
    // record that directly followed it.
    for (bool ok = cursor.first(); ok; ok = cursor.next()) {
        if (!dbf::valueEquals(cursor.field(col::ID_DIR), directoryId)) continue;
        if (title && cursor.text(col::TITLE) != *title) continue;
        removeStoredCopy(appDir, cursor.text(col::FILENAME));
        cursor.markDeleted();
        ++removed;
    }
    return removed;
}

}  // namespace

int deleteFeeds(const std::filesystem::path& appDir, dbf::Table& feeds, int directoryId,
                const std::string& title) {
    return deleteFeedsWhere(appDir, feeds, directoryId, &title);
}

bool deleteDirectoryBranch(const std::filesystem::path& appDir, dbf::Table& directories,
                           dbf::Table& feeds, int directoryId, const std::string& title,
                           int level) {
    namespace col = store::dir_col;
    if (directoryId == 0) return false;
    dbf::Cursor cursor(directories);
    if (!cursor.locate(directoryId)) return false;
    if (cursor.text(col::TITLE) != title || !dbf::valueEquals(cursor.field(col::COUNT), level))
        return false;
    const long long topId =
        level == 1 ? directoryId : static_cast<long long>(cursor.number(col::ID_OSN));
    cursor.markDeleted();

    // Level by level: the IDs deleted in one pass are the parents searched in the next.
    std::vector<int> work{directoryId};
    while (!work.empty()) {
        std::vector<int> next;
        for (int parent : work) {
            for (bool ok = cursor.first(); ok; ok = cursor.next()) {
                if (!dbf::valueEquals(cursor.field(col::ID_K), parent)) continue;
                if (!dbf::valueEquals(cursor.field(col::ID_OSN), topId)) continue;
                if (!dbf::valueGreater(cursor.field(col::COUNT), level)) continue;
                next.push_back(static_cast<int>(cursor.number(col::ID)));
                cursor.markDeleted();
            }
            deleteFeedsWhere(appDir, feeds, parent, nullptr);
        }
        work = std::move(next);
    }
    return true;
}

std::optional<std::string> deleteSelectedNode(const std::filesystem::path& appDir,
                                              dbf::Table& directories, dbf::Table& feeds,
                                              const SelectedNode& node) {
    const int directoryId = directoryIdOf(directories, node);
    if (node.isFeed()) {
        // No directory has ID 0; feeds recorded under it have no node to be selected by.
        if (directoryId != 0) deleteFeeds(appDir, feeds, directoryId, node.title);
        return std::nullopt;
    }
    if (!deleteDirectoryBranch(appDir, directories, feeds, directoryId, node.title, node.level()))
        return std::nullopt;
    return "Dir " + node.title + " deleted!!!";
}

}  // namespace rindle::editing
