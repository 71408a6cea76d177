#pragma once
// A fresh application directory with the three empty tables, and short ways to put
// directories and feeds (with their stored copies) into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "support/catalogue_records.h"
#include "support/temp_dir.h"

namespace rindle::editing::test {

class CatalogueFixture : public ::testing::Test {
protected:
    CatalogueFixture() {
        store::Catalogue::createEmpty(app_.path());
        reopen();
    }

    // Drops the open tables and reads them back from disk, so assertions see what was written.
    void reopen() {
        cat_.reset();
        cat_ = std::make_unique<store::Catalogue>(app_.path());
        cat_->open();
    }

    dbf::Table& dirs() { return cat_->directories(); }
    dbf::Table& feeds() { return cat_->feeds(); }
    const std::filesystem::path& appDir() const { return app_.path(); }

    void addDir(int id, const std::string& title, int level, int parent, int top) {
        rindle::test::appendDirectory(dirs(), {id, title, level, parent, top});
    }

    // A feed with its stored copy Feeds/<id>.xml on disk.
    void addFeed(int id, const std::string& title, int dirId, const std::string& link = "",
                 bool withCopy = true) {
        const std::string fileName = "\\Feeds\\" + std::to_string(id) + ".xml";
        addFeedRecord(id, title, dirId, link.empty() ? "http://x/" + std::to_string(id) : link,
                      fileName);
        if (withCopy) rindle::test::writeFile(copyOf(id), "<rss/>");
    }

    void addFeedRecord(int id, const std::string& title, int dirId, const std::string& link,
                       const std::string& fileName) {
        rindle::test::appendFeed(feeds(), id, title, dirId, link, fileName, "01.02.2026 10:00:00");
    }

    std::filesystem::path copyOf(int id) const {
        return app_.path() / "Feeds" / (std::to_string(id) + ".xml");
    }

    // Values of one column (by position) over the visible records, in table order.
    static std::vector<std::string> column(dbf::Table& table, int position) {
        std::vector<std::string> out;
        dbf::Cursor c(table);
        for (bool ok = c.first(); ok; ok = c.next()) out.push_back(c.text(position));
        return out;
    }

private:
    rindle::test::TempDir app_;
    std::unique_ptr<store::Catalogue> cat_;
};

using Titles = std::vector<std::string>;

}  // namespace rindle::editing::test
