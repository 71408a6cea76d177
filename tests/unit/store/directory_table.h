#pragma once
// A directory table of our own layout in a temporary folder, filled record by record.
#include <string>

#include "platform/dbf/table.h"
#include "store/catalogue.h"
#include "store/table_layouts.h"
#include "support/catalogue_records.h"
#include "support/temp_dir.h"

namespace rindle::test {

struct DirRow {
    int id;
    std::string title;
    int level;
    int parent;
    int top;
    int open = 0;
};

class DirectoryTable {
public:
    DirectoryTable() {
        dbf::Table::create(dir_ / "db2.dbf", store::directoryTableFields());
        table.open();
    }
    void add(const DirRow& r) {
        appendDirectory(table, {r.id, r.title, r.level, r.parent, r.top, r.open});
    }
    void add(std::initializer_list<DirRow> rows) {
        for (const auto& r : rows) add(r);
    }
    void remove(int id) {
        dbf::Cursor c(table);
        if (!c.locate(id)) throw std::runtime_error("no record " + std::to_string(id));
        c.markDeleted();
    }
    // OPENCLOSE of the record with this ID, read from the file afresh.
    std::string openClose(int id) {
        dbf::Table again(dir_ / "db2.dbf");
        again.open();
        dbf::Cursor c(again);
        if (!c.locate(id)) return "missing";
        return c.text(store::dir_col::OPENCLOSE);
    }
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    TempDir dir_;

public:
    dbf::Table table{dir_ / "db2.dbf"};
};

}  // namespace rindle::test
