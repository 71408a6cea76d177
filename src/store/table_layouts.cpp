/*
 * Describes the columns the three catalogue tables are created with and verifies that an opened
 * table matches what the store reads and writes. check takes a list of expected columns and looks
 * at the field at each one's position. It compares the name case-insensitively and the kind by
 * family, and throws TableError with the table's path at the first mismatch. Columns that are not
 * listed are never examined, such as the settings table's RESERVED at position 0 or extra trailing
 * ones.
 */
#include "store/table_layouts.h"

#include <cctype>
#include <string_view>

#include "store/catalogue.h"

namespace rindle::store {
namespace {

using dbf::FieldKind;
using dbf::FieldSpec;

// What a column must be: its name, position and family of kinds.
struct Expected {
    int position;
    const char* name;
    char family;  // 'N' numeric (N or F), 'C' character, 'L' logical
};

// An unknown family letter matches no kind.
bool fits(FieldKind kind, char family) {
    switch (family) {
        case 'N':
            return kind == FieldKind::Numeric || kind == FieldKind::Float;
        case 'C':
            return kind == FieldKind::Character;
        case 'L':
            return kind == FieldKind::Logical;
    }
    return false;
}

// Only a's characters are upper-cased, so b must already be upper case: "id" matches "ID", but
// nothing matches "Id".
bool sameName(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

void check(const dbf::Table& table, std::initializer_list<Expected> columns) {
    const auto& fields = table.fields();
    for (const auto& c : columns) {
        const auto p = static_cast<std::size_t>(c.position);
        // Checks run column by column in list order, so a feed table of 5 fields fails first at
        // LANGUAGE, position 5, with "column LANGUAGE missing (the table has 5 columns)".
        if (p >= fields.size())
            throw dbf::TableError(table.path().string() + ": column " + c.name +
                                  " missing (the table has " + std::to_string(fields.size()) +
                                  " columns)");
        if (!sameName(fields[p].name, c.name))
            throw dbf::TableError(table.path().string() + ": column " + std::to_string(c.position) +
                                  " should be " + c.name + " but is " + fields[p].name);
        // The kind is printed as one character cast from the FieldKind value.
        if (!fits(fields[p].kind, c.family))
            throw dbf::TableError(table.path().string() + ": column " + c.name + " has kind " +
                                  std::string(1, static_cast<char>(fields[p].kind)));
    }
}

}  // namespace

std::vector<FieldSpec> feedTableFields() {
    return {
        {"ID", FieldKind::Numeric, 10, 0},           {"TITLE", FieldKind::Character, 254, 0},
        {"DESC", FieldKind::Character, 254, 0},      {"LBDATE", FieldKind::Character, 40, 0},
        {"FILENAME", FieldKind::Character, 40, 0},   {"LANGUAGE", FieldKind::Character, 20, 0},
        {"UPDATETIME", FieldKind::Character, 40, 0}, {"CHECKED", FieldKind::Logical, 1, 0},
        {"ID_DIR", FieldKind::Numeric, 10, 0},       {"LINK", FieldKind::Character, 254, 0},
    };
}

std::vector<FieldSpec> directoryTableFields() {
    // ID, COUNT, ID_K and ID_OSN are created as Float and OPENCLOSE as Numeric. The checks accept
    // either kind for all of them.
    return {
        {"ID", FieldKind::Float, 10, 0},     {"TITLE", FieldKind::Character, 50, 0},
        {"COUNT", FieldKind::Float, 10, 0},  {"ID_K", FieldKind::Float, 10, 0},
        {"ID_OSN", FieldKind::Float, 10, 0}, {"OPENCLOSE", FieldKind::Numeric, 6, 0},
    };
}

// RESERVED fills position 0, which the program never reads or checks.
std::vector<FieldSpec> settingsTableFields() {
    return {
        {"RESERVED", FieldKind::Character, 10, 0},
        {"INTRSSFEED", FieldKind::Numeric, 2, 0},
        {"SKIN", FieldKind::Character, 100, 0},
    };
}

void checkFeedTable(const dbf::Table& table) {
    using namespace feed_col;
    check(table, {{ID, "ID", 'N'},
                  {TITLE, "TITLE", 'C'},
                  {DESC, "DESC", 'C'},
                  {LBDATE, "LBDATE", 'C'},
                  {FILENAME, "FILENAME", 'C'},
                  {LANGUAGE, "LANGUAGE", 'C'},
                  {UPDATETIME, "UPDATETIME", 'C'},
                  {CHECKED, "CHECKED", 'L'},
                  {ID_DIR, "ID_DIR", 'N'},
                  {LINK, "LINK", 'C'}});
}

void checkDirectoryTable(const dbf::Table& table) {
    using namespace dir_col;
    check(table, {{ID, "ID", 'N'},
                  {TITLE, "TITLE", 'C'},
                  {COUNT, "COUNT", 'N'},
                  {ID_K, "ID_K", 'N'},
                  {ID_OSN, "ID_OSN", 'N'},
                  {OPENCLOSE, "OPENCLOSE", 'N'}});
}

void checkSettingsTable(const dbf::Table& table) {
    using namespace settings_col;
    check(table, {{INTRSSFEED, "INTRSSFEED", 'N'}, {SKIN, "SKIN", 'C'}});
}

}  // namespace rindle::store
