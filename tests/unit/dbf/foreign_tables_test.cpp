// Tables written by other programs: their code pages, deleted records, name spellings.
#include <gtest/gtest.h>

#include <filesystem>

#include "dbf_bytes.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace rindle::dbf {
namespace {

namespace fs = std::filesystem;

// Copies a fixture into a fresh folder, since opening takes locks and writes go through.
fs::path copyFixture(const test::TempDir& dir, const std::string& name) {
    // copy_file fails if the target already exists, so each test copies into its own fresh
    // TempDir.
    fs::copy_file(test::testData("dbf/" + name), dir / name);
    return dir / name;
}

// Collects the text of every field for each record that first()/next() visit. The test below shows
// deleted records are not visited.
std::vector<std::vector<std::string>> allTexts(Table& t) {
    std::vector<std::vector<std::string>> rows;
    Cursor c(t);
    for (bool ok = c.first(); ok; ok = c.next()) {
        std::vector<std::string> row;
        for (int i = 0; i < static_cast<int>(t.fields().size()); ++i) row.push_back(c.text(i));
        rows.push_back(row);
    }
    return rows;
}

TEST(ForeignTable, Windows1251TableWithDeletedRecordIsFoundByAnyCaseAndDecoded) {
    test::TempDir dir;
    copyFixture(dir, "DB1.DBF");
    // Opening succeeds although the case of the name differs, and path() then reports the name the
    // file really has.
    Table t(dir / "db1.DBF");  // the name the catalogue uses; the file is DB1.DBF
    t.open();
    EXPECT_EQ(t.path().filename(), "DB1.DBF");
    EXPECT_EQ(t.codePageName(), "windows-1251");
    EXPECT_EQ(t.recordCount(), 2);
    // The record with ID 2 is deleted and so is absent; the blank fields of the second row read as
    // empty texts.
    const std::vector<std::vector<std::string>> want = {
        {"1", "Новости", "12.5", "True", "20240131", "-0.125"},
        {"3", "Tech", "", "", "", ""},
    };
    EXPECT_EQ(allTexts(t), want);

    Cursor c(t);
    ASSERT_TRUE(c.first());
    // The numeric field is also available as a typed number, not only as text.
    EXPECT_EQ(c.field(2).kind(), Value::Kind::Number);
    EXPECT_DOUBLE_EQ(c.number(2), 12.5);
    EXPECT_TRUE(c.field(3).asLogical());
    ASSERT_TRUE(c.next());
    // A blank numeric field is null rather than zero.
    EXPECT_TRUE(c.field(2).isNull());
    EXPECT_TRUE(c.field(3).isNull());  // '?' is dBase's unknown logical
    EXPECT_FALSE(c.next());
    EXPECT_TRUE(c.eof());
    EXPECT_FALSE(c.locate(2)) << "a deleted record must stay invisible to locate";
    ASSERT_TRUE(c.last());
    EXPECT_EQ(c.text(0), "3");
}

TEST(ForeignTable, WritesKeepTheTablesOwnCodePage) {
    test::TempDir dir;
    const auto path = copyFixture(dir, "DB1.DBF");
    {
        Table t(path);
        t.open();
        Cursor c(t);
        c.append();
        c.set("ID", 4);
        c.set("TITLE", "Спорт и ещё 日");  // 日 has no place in windows-1251
        c.post();
    }
    const std::string bytes = test::readFile(path);
    EXPECT_NE(bytes.find("\xD1\xEF\xEE\xF0\xF2 \xE8 \xE5\xF9\xB8 ?"), std::string::npos);
    Table t(path);
    t.open();
    Cursor c(t);
    ASSERT_TRUE(c.locate(4));
    // Read back through the table's code page, every character with a place in windows-1251
    // returns unchanged, and the one without comes back as the stored "?".
    EXPECT_EQ(c.text(1), "Спорт и ещё ?");
}

TEST(ForeignTable, OtherCodePagesByLanguageDriverAndSidecar) {
    struct Case {
        const char* file;
        const char* cpg;  // nullptr: none
        const char* codePage;
        const char* text;
    };
    // The first two cases are chosen by the language-driver byte alone; the third adds a sidecar.
    const Case cases[] = {
        {"cp866.dbf", nullptr, "cp866", "Привет"},
        {"latin1252.dbf", nullptr, "windows-1252", "Café crème"},
        // A sidecar overrides the driver byte; these bytes read as cp1251 give other letters.
        {"cp866.dbf", "1251", "windows-1251", "\xD0\x8F\xD0\xB0\xD0\x81\xD1\x9E\xD2\x90\xD0\xB2"},
    };
    for (const auto& k : cases) {
        test::TempDir dir;
        const auto path = copyFixture(dir, k.file);
        // The sidecar is written as cp866.CPG, with an upper-case extension, next to a lower-case
        // cp866.dbf.
        if (k.cpg) test::writeFile(fs::path(path).replace_extension(".CPG"), k.cpg);
        Table t(path);
        t.open();
        EXPECT_EQ(t.codePageName(), k.codePage) << k.file;
        Cursor c(t);
        ASSERT_TRUE(c.first());
        // The last field is the text column compared in each case.
        EXPECT_EQ(c.text(static_cast<int>(t.fields().size()) - 1), k.text) << k.file;
    }
}

TEST(ForeignTable, UnreadableUtf8BytesBecomeReplacementCharacters) {
    test::TempDir dir;
    const std::vector<test::RawField> fields = {{"NAME", 'C', 6}};
    // After the blank deletion flag, the 6-byte field is "ok", 0xFF (never valid in UTF-8), 0xC3
    // (a lead byte followed by a space) and two padding blanks.
    test::RawTable raw{fields, {" ok\xFF\xC3  "}};
    test::writeFile(dir / "t.dbf", raw.bytes());
    // The trailing newline in the sidecar must not stop "UTF-8" from being recognised.
    test::writeFile(dir / "t.cpg", "UTF-8\n");
    Table t(dir / "t.dbf");
    t.open();
    Cursor c(t);
    ASSERT_TRUE(c.first());
    // Each of the two invalid bytes becomes U+FFFD (EF BF BD), and the padding is trimmed.
    EXPECT_EQ(c.text(0), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ForeignTable, FieldNamesAreMatchedWhateverTheirCase) {
    test::TempDir dir;
    const std::vector<test::RawField> fields = {{"id", 'N', 4}, {"Title", 'C', 8}};
    test::RawTable raw{fields, {test::rawRecord(fields, {"9", "x"})}};
    test::writeFile(dir / "t.dbf", raw.bytes());
    Table t(dir / "t.dbf");
    t.open();
    // The stored name is "Title", yet the upper-case lookup finds column 1.
    EXPECT_EQ(t.fieldIndex("TITLE"), 1);
    Cursor c(t);
    // locate takes an ID value, here 9, which is found through the lower-case "id" field.
    ASSERT_TRUE(c.locate(9));
    c.edit();
    c.set("TITLE", "renamed");
    c.post();
    EXPECT_EQ(c.text(1), "renamed");
}

}  // namespace
}  // namespace rindle::dbf
