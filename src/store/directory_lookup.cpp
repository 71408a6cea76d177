#include <cmath>

#include "store/catalogue.h"

namespace rindle::store {

int nextId(dbf::Table& table) {
    dbf::Cursor c(table);
    if (!c.last()) return 1;
    const int id = table.fieldIndex("ID");
    if (id < 0) throw dbf::TableError(table.path().string() + ": no field ID");
    return static_cast<int>(std::llround(c.number(id))) + 1;
}

int FindDirectoryId(dbf::Table& directories, std::string_view topTitle, std::string_view title,
                    int level) {
    int result = 0;
    dbf::Cursor c(directories);
    for (bool ok = c.first(); ok; ok = c.next()) {
        if (dbf::valueEquals(c.field(dir_col::COUNT), 1) && c.text(dir_col::TITLE) == topTitle)
            result = static_cast<int>(c.number(dir_col::ID));
    }
    if (level == 1) return result;
    // The running result is the comparison value, so after the first match only a record
    // below the directory just found can match again.
    for (bool ok = c.first(); ok; ok = c.next()) {
        if (dbf::valueEquals(c.field(dir_col::COUNT), level) && c.text(dir_col::TITLE) == title &&
            dbf::valueEquals(c.field(dir_col::ID_OSN), result))
            result = static_cast<int>(c.number(dir_col::ID));
    }
    return result;
}

}  // namespace rindle::store
