// libFuzzer target for the table driver: any bytes are written as a table file and opened,
// every visible record is walked and every field read as a value and as text, once with the
// code page from the header's language driver and once with a UTF-8 sidecar. A table that
// opens is then packed and must keep its visible records, and a record appended to it must
// read back after a reopen. Problems with the file must come out as TableError; anything else
// (a crash, another exception, a broken count, a lost value) is a finding.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dbf/table.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using rindle::dbf::Access;
using rindle::dbf::Cursor;
using rindle::dbf::FieldKind;
using rindle::dbf::Table;
using rindle::dbf::TableError;

const fs::path& folder() {
    static const rindle::fuzz::ScratchFolder scratch("rindle-fuzz-dbf");
    return scratch.path();
}

// A broken promise of the driver: said, then the scratch folder goes (an abort skips the
// destructors) and the run stops.
[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::error_code ec;
    fs::remove_all(folder(), ec);
    abort();
}

// Reads every field of every visible record; returns the number of records seen.
int walk(Table& table) {
    const int fieldCount = static_cast<int>(table.fields().size());
    Cursor cursor(table);
    int seen = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        ++seen;
        for (int i = 0; i < fieldCount; ++i) {
            try {
                const rindle::dbf::Value v = cursor.field(i);
                (void)v.displayText();
                (void)v.asNumber();
                (void)v.asLogical();
                (void)rindle::dbf::valueEquals(v, seen);
                (void)rindle::dbf::valueGreater(v, -1);
            } catch (const TableError&) {
                // a numeric or logical field holding something else
            }
        }
    }
    if (!cursor.eof()) finding("a cursor past the last record is not at eof");
    if (cursor.last() != (seen > 0)) finding("last() disagrees with the walk");
    if (table.fieldIndex("ID") >= 0) {
        try {
            (void)cursor.locate(1);
        } catch (const TableError&) {
        }
    }
    // What a character column would hold after storing text in it, through the code page.
    for (const auto& f : table.fields())
        if (f.kind == FieldKind::Character) (void)table.storedText(f.name, "Привет, 世界 é");
    return seen;
}

constexpr const char* kStoredText = "Привет, 世界 é 12";

// Appends one record to the open table, filling every field it can, and checks after a reopen
// that it is there, last, with the values written; the records before it are untouched.
void appendOne(Table& table, int visible) {
    const std::vector<rindle::dbf::FieldSpec> fields = table.fields();
    {
        Cursor cursor(table);
        try {
            cursor.append();
            for (const auto& f : fields) {
                if (f.kind == FieldKind::Character) cursor.set(f.name, kStoredText);
                if (f.kind == FieldKind::Numeric || f.kind == FieldKind::Float)
                    cursor.set(f.name, 1.0);
                if (f.kind == FieldKind::Logical) cursor.set(f.name, true);
            }
            cursor.post();
        } catch (const TableError&) {
            return;  // a value the column cannot hold, or a file that cannot be written
        }
    }
    std::vector<std::string> expected;
    for (const auto& f : fields) {
        if (f.kind == FieldKind::Character)
            expected.push_back(table.storedText(f.name, kStoredText));
        else if (f.kind == FieldKind::Logical)
            expected.push_back("True");
        else if (f.kind == FieldKind::Date)
            expected.push_back("");
        else
            expected.push_back("1");
    }
    table.close();
    try {
        table.open(Access::Shared);
    } catch (const TableError&) {
        finding("a table the driver appended to does not open again");
    }
    if (table.recordCount() != visible + 1 || walk(table) != visible + 1)
        finding("the appended record is missing or more records appeared");
    Cursor cursor(table);
    cursor.last();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (cursor.text(static_cast<int>(i)) != expected[i])
            finding("the appended record reads back other values");
}

void readTable(const fs::path& path) {
    Table table(path);
    try {
        table.open(Access::Shared);
    } catch (const TableError&) {
        return;
    }
    int visible = table.recordCount();
    if (walk(table) != visible)
        finding("the walk saw another number of records than recordCount()");
    (void)table.codePageName();
    table.close();

    // Packing drops the deleted records only.
    try {
        table.open(Access::Exclusive);
        table.pack();
        table.close();
        table.open(Access::Shared);
    } catch (const TableError&) {
        return;
    }
    if (table.recordCount() != visible || walk(table) != visible)
        finding("packing changed the visible records");
    appendOne(table, visible);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path table = folder() / "db1.dbf";
    const fs::path sidecar = folder() / "db1.cpg";
    std::error_code ec;

    fs::remove(sidecar, ec);
    rindle::fuzz::writeInput(table, data, size);
    readTable(table);

    rindle::fuzz::writeInput(table, data, size);
    {
        std::ofstream out(sidecar, std::ios::binary | std::ios::trunc);
        out << "UTF-8";
    }
    readTable(table);
    return 0;
}
