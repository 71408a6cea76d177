// Tables we create: written, closed, opened again, then checked, down to the header bytes.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace rindle::dbf {
namespace {

namespace fs = std::filesystem;

// Record length is 1 + 6 + 50 + 8 + 1 + 5 = 71, and the header length is 32 + 5*32 + 1 = 193.
const std::vector<FieldSpec> kFields = {
    {"ID", FieldKind::Numeric, 6, 0},     {"TITLE", FieldKind::Character, 50, 0},
    {"RATE", FieldKind::Float, 8, 2},     {"SEEN", FieldKind::Logical, 1, 0},
    {"NOTE", FieldKind::Character, 5, 0},
};

// Bytes 4 to 7 hold the record count little-endian; for example, 03 00 00 00 reads as 3.
std::uint32_t headerCount(const std::string& bytes) {
    return std::uint32_t(static_cast<unsigned char>(bytes[4])) |
           std::uint32_t(static_cast<unsigned char>(bytes[5])) << 8 |
           std::uint32_t(static_cast<unsigned char>(bytes[6])) << 16 |
           std::uint32_t(static_cast<unsigned char>(bytes[7])) << 24;
}

class Storage : public ::testing::Test {
protected:
    // Each test starts with a newly created, empty db2.dbf.
    void SetUp() override { Table::create(path_, kFields); }
    // RATE is given as text and SEEN as a bool, so every record also exercises conversion on set.
    void addRecord(Table& t, int id, const std::string& title) {
        Cursor c(t);
        c.append();
        c.set("ID", id);
        c.set("TITLE", title);
        c.set("RATE", "2.5");
        c.set("SEEN", true);
        c.post();
    }
    test::TempDir dir_;
    // Members initialise in declaration order, so dir_ already exists when path_ is built from it.
    fs::path path_ = dir_ / "db2.dbf";
};

TEST_F(Storage, NewTableHasExactNameUtf8SidecarAndEmptyBody) {
    EXPECT_TRUE(fs::exists(dir_ / "db2.dbf"));
    EXPECT_EQ(test::readFile(dir_ / "db2.cpg"), "UTF-8");
    const std::string bytes = test::readFile(path_);
    // 193 header bytes plus a single 0x1A end mark: 194 bytes and no records.
    ASSERT_EQ(bytes.size(), 32u + 32u * kFields.size() + 1u + 1u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03);
    EXPECT_EQ(headerCount(bytes), 0u);
    EXPECT_EQ(bytes[32 + 32 * kFields.size()], '\r');
    EXPECT_EQ(bytes.back(), '\x1a');
    // Refused because the table already exists under a name that differs only in case.
    EXPECT_THROW(Table::create(dir_ / "DB2.DBF", kFields), TableError);
}

TEST_F(Storage, RecordsSurviveCloseAndReopenWithHeaderKeptCurrent) {
    {
        Table t(path_);
        t.open();
        EXPECT_EQ(t.codePageName(), "UTF-8");
        addRecord(t, 1, "Новости");
        addRecord(t, 2, "Tech");
        addRecord(t, 3, "日本語のニュース");
        Cursor c(t);
        ASSERT_TRUE(c.locate(2));
        c.markDeleted();
        ASSERT_TRUE(c.locate(3));
        c.edit();
        c.set("NOTE", "ab");
        c.set("SEEN", "F");
        c.post();
    }
    const std::string bytes = test::readFile(path_);
    const std::size_t headerLength = 32 + 32 * kFields.size() + 1;
    const std::size_t recordLength = 1 + 6 + 50 + 8 + 1 + 5;
    EXPECT_EQ(headerCount(bytes), 3u) << "the header counts deleted records too";
    ASSERT_EQ(bytes.size(), headerLength + 3 * recordLength + 1);
    EXPECT_EQ(bytes.back(), '\x1a');
    // The second record starts at 193 + 71, and its deletion flag is '*'.
    EXPECT_EQ(bytes[headerLength + recordLength], '*');
    EXPECT_EQ(bytes.substr(headerLength + 1, 6), "     1");
    // RATE starts 1 + 6 + 50 = 57 bytes into the record; "2.5" is stored right-aligned with its 2
    // decimals.
    EXPECT_EQ(bytes.substr(headerLength + 1 + 6 + 50, 8), "    2.50");
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_year counts years since 1900, and byte 1 holds that count modulo 256. The month is stored
    // 1-based and the day as is.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), today.tm_year % 256);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), today.tm_mon + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), today.tm_mday);

    Table t(path_);
    t.open();
    // Only live records are counted here, although the header holds 3.
    EXPECT_EQ(t.recordCount(), 2);
    Cursor c(t);
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.text(1), "Новости");
    // The 2-decimal stored value "2.50" reads back as "2.5".
    EXPECT_EQ(c.text(2), "2.5");
    EXPECT_EQ(c.text(3), "True");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.text(0), "3");
    EXPECT_EQ(c.text(1), "日本語のニュース");
    EXPECT_EQ(c.text(3), "False");
    EXPECT_EQ(c.text(4), "ab");
    EXPECT_FALSE(c.next());
}

// TITLE is 50 bytes wide. Text is cut to whole UTF-8 characters that fit, then trailing blanks are
// dropped.
TEST_F(Storage, TextIsCutAtTheColumnWidthInBytesWithoutSplittingACharacter) {
    struct Case {
        std::string in;
        std::string stored;
    };
    const std::string ascii60(60, 'x');
    std::string cyr30;
    for (int i = 0; i < 30; ++i) cyr30 += "Ж";  // 60 bytes
    std::string cyr25;
    for (int i = 0; i < 25; ++i) cyr25 += "Ж";
    const Case cases[] = {
        {ascii60, std::string(50, 'x')},
        {cyr30, cyr25},
        {std::string(49, 'a') + "Ж", std::string(49, 'a')},  // the 2-byte letter would straddle
        {std::string(47, 'a') + "日本", std::string(47, 'a') + "日"},
        {" ", ""},  // trailing blanks are padding, as in every dBase reader
        {"  lead", "  lead"},
    };
    Table t(path_);
    t.open();
    for (const auto& k : cases) {
        Cursor c(t);
        c.append();
        c.set("TITLE", k.in);
        c.post();
        // storedText must give the same text that is read back from disk below.
        EXPECT_EQ(t.storedText("TITLE", k.in), k.stored);
        // Closing and reopening makes the read come from the file, not from anything kept in
        // memory.
        t.close();
        t.open();
        Cursor r(t);
        ASSERT_TRUE(r.last());
        EXPECT_EQ(r.text(1), k.stored) << k.in;
    }
}

TEST_F(Storage, SettingFieldsConvertsOrRefusesClearly) {
    Table t(path_);
    t.open();
    Cursor c(t);
    EXPECT_THROW(c.set("ID", 1), TableError) << "set outside append/edit";
    c.append();
    // The double 1/3 reads back as 0.33 with RATE's 2 decimals, and 7.25 goes into the character
    // field as "7.25".
    c.set("ID", "1");  // a text holding a number goes into a numeric field
    c.set("RATE", 1.0 / 3);
    c.set("TITLE", 7.25);
    // "yes" is accepted as true, while "maybe" further down is refused.
    c.set("SEEN", "yes");
    EXPECT_THROW(c.set("ID", "abc"), TableError);
    EXPECT_THROW(c.set("ID", 1234567.0), TableError) << "7 digits in a 6-wide field";
    EXPECT_THROW(c.set("NOPE", 1), TableError);
    EXPECT_THROW(c.set("SEEN", "maybe"), TableError);
    c.post();
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.text(0), "1");
    EXPECT_EQ(c.text(1), "7.25");
    EXPECT_EQ(c.text(2), "0.33");
    EXPECT_EQ(c.text(3), "True");
    c.edit();
    c.set("RATE", "");  // an empty text blanks a numeric field
    c.post();
    EXPECT_TRUE(c.field(2).isNull());
    // Only indexes 0 to 4 exist.
    EXPECT_THROW(c.field(9), TableError);
}

TEST_F(Storage, PackRemovesDeletedRecordsByReplacingTheFile) {
    {
        Table t(path_);
        t.open();
        for (int id = 1; id <= 5; ++id) addRecord(t, id, "r" + std::to_string(id));
        Cursor c(t);
        for (int id : {2, 4}) {
            ASSERT_TRUE(c.locate(id));
            c.markDeleted();
        }
        EXPECT_THROW(t.pack(), TableError) << "pack needs exclusive access";
    }
    const std::string before = test::readFile(path_);
    // The hard link keeps the old inode reachable after pack renames a new file over the path, so
    // its contents can be compared.
    fs::create_hard_link(path_, dir_ / "old-inode");
    Table t(path_);
    t.open(Access::Exclusive);
    t.pack();
    EXPECT_EQ(t.recordCount(), 3);
    // The old file was left whole and a new one renamed over it.
    EXPECT_EQ(test::readFile(dir_ / "old-inode"), before);
    // Counts temporary files that carry ".pack" in their names.
    int leftovers = 0;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        leftovers += e.path().filename().string().find(".pack") != std::string::npos;
    EXPECT_EQ(leftovers, 0);
    addRecord(t, 6, "after pack");  // writes go to the new file
    t.close();

    const std::string bytes = test::readFile(path_);
    // Records 1, 3 and 5 survived the pack, and 6 was added after it, which gives a header count
    // of 4.
    EXPECT_EQ(headerCount(bytes), 4u);
    // The search starts at the 0x0D terminator, so any deletion flag in the records would be
    // found.
    EXPECT_EQ(bytes.find('*', 32 + 32 * kFields.size()), std::string::npos);
    t.open();
    std::vector<std::string> ids;
    Cursor c(t);
    for (bool ok = c.first(); ok; ok = c.next()) ids.push_back(c.text(0));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "3", "5", "6"}));
}

TEST(TableCreate, RefusesFieldListsItCannotStore) {
    // The lists are: no fields, an empty name, a 14-character name, and widths of 255, 21
    // (numeric) and 2 (logical), then a name used twice.
    const std::vector<std::vector<FieldSpec>> bad = {
        {},
        {{"", FieldKind::Character, 5}},
        {{"WAYTOOLONGNAME", FieldKind::Character, 5}},
        {{"A", FieldKind::Character, 255}},
        {{"A", FieldKind::Numeric, 21}},
        {{"A", FieldKind::Logical, 2}},
        {{"A", FieldKind::Character, 5}, {"A", FieldKind::Numeric, 5}},
    };
    test::TempDir dir;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const auto path = dir / ("t" + std::to_string(i) + ".dbf");
        EXPECT_THROW(Table::create(path, bad[i]), TableError) << i;
        // A refused create must leave no file behind.
        EXPECT_FALSE(fs::exists(path)) << i;
    }
}

}  // namespace
}  // namespace rindle::dbf
