/*
 * Adds directory records after duplicate checks and finds directories by title. A duplicate is
 * detected by comparing each record's TITLE with the name in its stored, cut form. appendDirectory
 * then gives the new record the next ID, its level, and its parent and top-level IDs.
 * findDirectoryByPath splits a backslash path and follows ID_K parent links down from a top-level
 * record.
 */
#include "store/directory_records.h"

#include <string>
#include <vector>

#include "store/catalogue.h"

namespace rindle::store {
namespace {

// Titles are compared as they are stored: a name longer than the column equals the record
// holding its cut form, so the same long name cannot be created twice.
std::string asStored(dbf::Table& directories, std::string_view name) {
    return directories.storedText("TITLE", name);
}

DirectoryOutcome appendDirectory(dbf::Table& directories, std::string_view name, int level,
                                 int parentId, int topLevelId) {
    // The ID is taken before appending, as the last record's ID plus 1, so the new record is not
    // yet counted.
    const int id = nextId(directories);
    dbf::Cursor c(directories);
    c.append();
    c.set("ID", id);
    c.set("TITLE", name);
    c.set("COUNT", level);
    c.set("ID_K", parentId);
    c.set("ID_OSN", topLevelId);
    c.set("OPENCLOSE", 0);
    c.post();
    return {DirectoryOutcome::Kind::Created, id};
}

}  // namespace

DirectoryOutcome createTopLevelDirectory(dbf::Table& directories, std::string_view name) {
    const std::string title = asStored(directories, name);
    dbf::Cursor c(directories);
    for (bool ok = c.first(); ok; ok = c.next()) {
        if (dbf::valueEquals(c.field(dir_col::COUNT), 1) && c.text(dir_col::TITLE) == title)
            return {DirectoryOutcome::Kind::AlreadyExists};
    }
    // A top-level record has level 1 and 0 as both its parent ID and its top-level ID.
    return appendDirectory(directories, name, 1, 0, 0);
}

DirectoryOutcome createSubdirectory(dbf::Table& directories, std::string_view name, int parentId,
                                    int parentLevel, int topLevelId) {
    const std::string title = asStored(directories, name);
    dbf::Cursor c(directories);
    // The same title under another parent, or at another level, is allowed.
    for (bool ok = c.first(); ok; ok = c.next()) {
        if (c.text(dir_col::TITLE) == title &&
            dbf::valueEquals(c.field(dir_col::COUNT), parentLevel + 1) &&
            dbf::valueEquals(c.field(dir_col::ID_K), parentId))
            return {DirectoryOutcome::Kind::AlreadyExists};
    }
    return appendDirectory(directories, name, parentLevel + 1, parentId, topLevelId);
}

int topLevelDirectoryId(dbf::Table& directories, std::string_view topTitle) {
    int result = 0;
    dbf::Cursor c(directories);
    for (bool ok = c.first(); ok; ok = c.next()) {
        if (c.text(dir_col::TITLE) == topTitle && dbf::valueEquals(c.field(dir_col::ID_K), 0))
            result = static_cast<int>(c.number(dir_col::ID));
    }
    return result;
}

DirectoryPlace findDirectoryByPath(dbf::Table& directories, std::string_view backslashPath) {
    std::vector<std::string> titles;
    std::string current;
    // Splitting "News\Tech" gives ["News", "Tech"]. An empty path gives one empty title, and a
    // trailing backslash gives an empty last title.
    for (char ch : backslashPath) {
        if (ch == '\\') {
            titles.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    titles.push_back(current);

    DirectoryPlace place;
    place.id = topLevelDirectoryId(directories, titles.front());
    if (place.id == 0) return {};
    place.level = 1;
    place.topLevelId = place.id;
    dbf::Cursor c(directories);
    // Example: News has ID 3, and Tech, with ID_K 3, has ID 7. "News\Tech" then yields id 7, level
    // 2 and topLevelId 3. Any missing step returns an all-zero place.
    for (std::size_t i = 1; i < titles.size(); ++i) {
        int found = 0;
        for (bool ok = c.first(); ok && found == 0; ok = c.next()) {
            if (c.text(dir_col::TITLE) == titles[i] &&
                dbf::valueEquals(c.field(dir_col::ID_K), place.id))
                found = static_cast<int>(c.number(dir_col::ID));
        }
        if (found == 0) return {};
        place.id = found;
        ++place.level;
    }
    return place;
}

}  // namespace rindle::store
