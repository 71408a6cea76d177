#pragma once
// The three catalogue tables of an application directory: feeds (Data/db1.DBF), directories
// (Data/db2.dbf) and settings (Data/db3.dbf). Read by column position, written by name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/table.h"

namespace rindle::store {

// Column positions of the feed table.
namespace feed_col {
inline constexpr int ID = 0, TITLE = 1, DESC = 2, LBDATE = 3, FILENAME = 4, LANGUAGE = 5,
                     UPDATETIME = 6, CHECKED = 7, ID_DIR = 8, LINK = 9;
}
// Column positions of the directory table.
namespace dir_col {
inline constexpr int ID = 0, TITLE = 1, COUNT = 2, ID_K = 3, ID_OSN = 4, OPENCLOSE = 5;
}
// Column positions of the settings table (position 0 is never used).
namespace settings_col {
inline constexpr int INTRSSFEED = 1, SKIN = 2;
}

class Catalogue {
public:
    explicit Catalogue(std::filesystem::path appDir);

    const std::filesystem::path& appDir() const { return appDir_; }
    dbf::Table& feeds() { return feeds_; }
    dbf::Table& directories() { return directories_; }
    dbf::Table& settings() { return settings_; }

    // Opens each table that is not open, shared. TableError when a file is missing or broken.
    void open();
    void close();
    // Closes, reopens exclusive, packs feeds, directories, settings, then reopens shared.
    void PackTables();

    // Creates Data/ with the three empty tables (the settings table with one record:
    // INTRSSFEED 0, SKIN "Off") and the folders Feeds/, Images/, Images/Skins/. Refuses to
    // overwrite an existing table (TableError).
    static void createEmpty(const std::filesystem::path& appDir);

private:
    std::filesystem::path appDir_;
    dbf::Table feeds_;
    dbf::Table directories_;
    dbf::Table settings_;
};

// ID of the last visible record plus 1; 1 for an empty table.
int nextId(dbf::Table& table);

// The directory shown with `title` at tree `level` (1 = top) under the top-level directory
// `topTitle`; 0 when none. The last top-level record with that title wins.
int FindDirectoryId(dbf::Table& directories, std::string_view topTitle, std::string_view title,
                    int level);

// What saving the expansion state needs of the tree, node by node in depth-first order.
class ExpansionTree {
public:
    virtual ~ExpansionTree() = default;
    virtual int nodeCount() const = 0;
    virtual bool isDirectory(int index) const = 0;
    virtual int level(int index) const = 0;  // 1 + number of ancestors
    virtual std::string text(int index) const = 0;
    virtual std::string topLevelText(int index) const = 0;
    virtual bool isExpanded(int index) const = 0;
    // The directory record a node was built from, when the tree knows it; otherwise the
    // record is found by titles and level.
    virtual std::optional<int> directoryId(int /*index*/) const { return std::nullopt; }
};

void SaveExpansionState(dbf::Table& directories, const ExpansionTree& tree);

}  // namespace rindle::store
