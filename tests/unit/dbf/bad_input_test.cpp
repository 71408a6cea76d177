// Broken, truncated and foreign files: a TableError naming the file and the fault, never a
// crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>

#include "dbf_bytes.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace rindle::dbf {
namespace {

namespace fs = std::filesystem;

// Record length is 1 (deletion flag) + 4 + 6 = 11 bytes, and the header length is 32 + 2*32 + 1 =
// 97.
const std::vector<test::RawField> kFields = {{"ID", 'N', 4}, {"NAME", 'C', 6}};

// A well-formed two-record table. Each case below copies it and spoils a single part.
test::RawTable good() {
    return {kFields,
            {test::rawRecord(kFields, {"1", "one"}), test::rawRecord(kFields, {"2", "two"})}};
}

// Returns the message of the TableError thrown by open(), or an empty string if open succeeds. Any
// other exception escapes and fails the test.
std::string openError(const fs::path& path) {
    Table t(path);
    try {
        t.open();
    } catch (const TableError& e) {
        return e.what();
    }
    return "";
}

TEST(BadInput, EveryBrokenFileIsRefusedWithItsNameAndFault) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;  // part of the message
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", "", "too short"});
    // 20 bytes do not even hold the 32-byte main header.
    cases.push_back({"truncated header", good().bytes().substr(0, 20), "too short"});
    // 60 bytes stop inside the descriptors, while the header claims 97 bytes.
    cases.push_back(
        {"truncated descriptors", good().bytes().substr(0, 60), "larger than the file"});
    {
        auto t = good();
        // A header length of 97 - 40 = 57 bytes cannot hold two 32-byte descriptors after the
        // 32-byte main header.
        t.headerLengthDelta = -40;
        cases.push_back({"header length too small", t.bytes(), "too small"});
    }
    {
        auto t = good();
        // Declares 14 bytes per record while the fields add up to 11.
        t.recordLengthDelta = 3;
        cases.push_back({"record length not the fields' sum", t.bytes(), "record length"});
    }
    {
        auto t = good();
        // The file is 97 + 2*11 + 1 = 120 bytes, far short of the 97 + 40*11 bytes that 40 records
        // would need.
        t.countOverride = 40;
        cases.push_back({"count larger than the file", t.bytes(), "holds 2"});
    }
    {
        auto t = good();
        // 4294967295 records times 11 bytes exceeds any 32-bit size; the message must still report
        // the 2 records actually present.
        t.countOverride = 0xFFFFFFFF;
        cases.push_back({"absurd count", t.bytes(), "holds 2"});
    }
    {
        auto t = good();
        t.terminator = false;
        t.records.clear();
        t.endOfFile = false;
        // bytes() pads the 96 written header bytes to the declared 97 with a zero, so the byte
        // where 0x0D belongs is 0.
        cases.push_back({"no descriptor terminator", t.bytes(), "0x0D"});
    }
    {
        auto t = good();
        t.fields.push_back({"MEMO", 'M', 10});
        // The records are cleared because rows built for kFields would not fit the longer record.
        t.records.clear();
        cases.push_back({"memo field", t.bytes(), "memo"});
    }
    {
        auto t = good();
        t.fields.push_back({"ODD", 'X', 3});
        t.records.clear();
        cases.push_back({"unknown kind", t.bytes(), "unknown kind"});
    }
    {
        auto t = good();
        t.version = 0x83;
        cases.push_back({"memo table version", t.bytes(), "memo"});
    }
    {
        auto t = good();
        t.version = 0x30;
        cases.push_back({"Visual FoxPro", t.bytes(), "version byte 0x30"});
    }
    {
        auto t = good();
        t.fields = {{"ID", 'N', 4}, {"ID", 'C', 6}};
        cases.push_back({"duplicate names", t.bytes(), "appears twice"});
    }
    {
        auto t = good();
        t.fields = {{"ID", 'N', 4}, {"NAME", 'C', 0}, {"X", 'C', 6}};
        cases.push_back({"zero width", t.bytes(), "width 0"});
    }
    {
        auto t = good();
        t.fields = {{"ID", 'N', 4}, {"", 'C', 6}};
        cases.push_back({"nameless field", t.bytes(), "bad name"});
    }
    {
        auto t = good();
        t.fields = {{"ID", 'N', 4, 6}, {"NAME", 'C', 6}};
        cases.push_back({"more decimals than width", t.bytes(), "decimals"});
    }
    {
        auto t = good();
        // With no descriptors the header length is 32 + 0 + 1 = 33.
        t.fields.clear();
        t.records.clear();
        cases.push_back({"no fields", t.bytes(), "too small"});
    }

    test::TempDir dir;
    int i = 0;
    for (const auto& k : cases) {
        // Each case gets its own file, so the path check proves the message names the file that
        // actually failed.
        const auto path = dir / ("case" + std::to_string(i++) + ".dbf");
        test::writeFile(path, k.bytes);
        const std::string error = openError(path);
        EXPECT_NE(error.find(path.string()), std::string::npos) << k.what << ": " << error;
        EXPECT_NE(error.find(k.expected), std::string::npos) << k.what << ": " << error;
    }
    // A missing file is refused too, with "not found" and no crash.
    EXPECT_NE(openError(dir / "missing.dbf").find("not found"), std::string::npos);
}

// A field that does not hold a number is an error when that field is read, so the other
// fields and records of the table stay usable.
TEST(BadInput, GarbageInANumericOrLogicalFieldFailsOnlyWhenThatFieldIsRead) {
    test::TempDir dir;
    // Records are 1 + 4 + 1 + 3 = 9 bytes.
    const std::vector<test::RawField> fields = {{"ID", 'N', 4}, {"OK", 'L', 1}, {"NAME", 'C', 3}};
    // Record 2 holds "1x2" in the numeric field and "Q" in the logical one, neither of which
    // parses.
    test::RawTable raw{
        fields,
        {test::rawRecord(fields, {"1", "T", "a"}), test::rawRecord(fields, {"1x2", "Q", "b"}),
         test::rawRecord(fields, {"3", "F", "c"})}};
    test::writeFile(dir / "t.dbf", raw.bytes());
    Table t(dir / "t.dbf");
    t.open();
    Cursor c(t);
    ASSERT_TRUE(c.first());
    ASSERT_TRUE(c.next());
    // The character field of the broken record still reads normally.
    EXPECT_EQ(c.text(2), "b");
    for (int field : {0, 1}) {
        try {
            c.field(field);
            ADD_FAILURE() << "field " << field << " read without error";
        } catch (const TableError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find((dir / "t.dbf").string()), std::string::npos) << msg;
            // Records are numbered from 1 in the message, so the second record is "record 2".
            EXPECT_NE(msg.find("record 2"), std::string::npos) << msg;
        }
    }
    ASSERT_TRUE(c.next());
    // A failed field read leaves the cursor usable for the next record.
    EXPECT_EQ(c.number(0), 3);
    EXPECT_THROW(c.locate(99), TableError) << "locate reads every ID, the broken one too";
}

TEST(BadInput, ToleratesWhatRealWritersProduce) {
    test::TempDir dir;
    auto t = good();
    t.endOfFile = false;      // many writers leave out the 0x1A
    // The header length becomes 98, so the record data starts one zero byte after the 0x0D.
    t.headerLengthDelta = 1;  // and some pad the header after the 0x0D
    test::writeFile(dir / "t.dbf", t.bytes());
    Table table(dir / "t.dbf");
    table.open();
    EXPECT_EQ(table.recordCount(), 2);
    Cursor c(table);
    ASSERT_TRUE(c.last());
    EXPECT_EQ(c.text(1), "two");
}

// A cursor on a table that is not yet open refuses to move. Once the table is open, a fresh cursor
// still has no current record to read, edit or delete.
TEST(BadInput, ClosedTableAndCursorWithoutRecordRefuse) {
    test::TempDir dir;
    test::writeFile(dir / "t.dbf", good().bytes());
    Table t(dir / "t.dbf");
    Cursor c(t);
    EXPECT_THROW(c.first(), TableError);
    t.open();
    EXPECT_THROW(c.field(0), TableError) << "a fresh cursor is on no record";
    EXPECT_THROW(c.edit(), TableError);
    EXPECT_THROW(c.markDeleted(), TableError);
}

}  // namespace
}  // namespace rindle::dbf
