#pragma once
// Creating directory records: the rules the "Create Directory" and "Create Subdirectory"
// commands follow once a name was accepted. The caller shows the messages.
#include <string_view>

#include "platform/dbf/table.h"

namespace rindle::store {

struct DirectoryOutcome {
    enum class Kind { Created, AlreadyExists };
    Kind kind;
    int id = 0;  // the new record's ID when created
    bool created() const { return kind == Kind::Created; }
};

// The message a refused name gets.
inline constexpr const char* kDirectoryExistsMessage = "Directory already exist";

// A top-level directory: refused when a level-1 record has exactly that title (as it would be
// stored, i.e. cut to the column's width).
DirectoryOutcome createTopLevelDirectory(dbf::Table& directories, std::string_view name);

// A directory below the one with record ID `parentId` at level `parentLevel`, whose top-level
// ancestor has ID `topLevelId` (the parent itself when it is top-level). Refused when a record
// has exactly that title, level parentLevel + 1 and parentId as its parent.
DirectoryOutcome createSubdirectory(dbf::Table& directories, std::string_view name, int parentId,
                                    int parentLevel, int topLevelId);

// The ID of the record with title `topTitle` whose ID_K is 0; the last such record wins;
// 0 when there is none.
int topLevelDirectoryId(dbf::Table& directories, std::string_view topTitle);

// The record ID of the directory at a path of titles from the top level down (News\Tech),
// following parent IDs; 0 when some step has no such directory. At each step the first match
// in table order is taken, the top level's last (as topLevelDirectoryId).
struct DirectoryPlace {
    int id = 0;
    int level = 0;
    int topLevelId = 0;
};
DirectoryPlace findDirectoryByPath(dbf::Table& directories, std::string_view backslashPath);

}  // namespace rindle::store
