#pragma once
// A small catalogue on disk for the tree tests (an application directory with empty tables),
// filled record by record in physical order.
#include <filesystem>
#include <string>

#include "platform/dbf/table.h"
#include "store/catalogue.h"
#include "support/catalogue_records.h"
#include "support/temp_dir.h"

namespace rindle::test {

class TreeCatalogue {
public:
    TreeCatalogue() : catalogue(create(dir.path())) { catalogue.open(); }

    // idParent 0 and idTop 0 for a top-level directory.
    void addDirectory(int id, const std::string& title, int level, int idParent, int idTop,
                      int openClose = 0) {
        test::appendDirectory(directories, {id, title, level, idParent, idTop, openClose});
    }

    void addFeed(int id, const std::string& title, int idDir) {
        dbf::Cursor c(feeds);
        c.append();
        c.set("ID", id);
        c.set("TITLE", title);
        c.set("FILENAME", "\\Feeds\\" + std::to_string(id) + ".xml");
        c.set("CHECKED", true);
        c.set("ID_DIR", idDir);
        c.set("LINK", "http://127.0.0.1/" + std::to_string(id));
        c.post();
    }

    TempDir dir;
    store::Catalogue catalogue;
    dbf::Table& directories = catalogue.directories();
    dbf::Table& feeds = catalogue.feeds();

private:
    static std::filesystem::path create(const std::filesystem::path& appDir) {
        store::Catalogue::createEmpty(appDir);
        return appDir;
    }
};

}  // namespace rindle::test
