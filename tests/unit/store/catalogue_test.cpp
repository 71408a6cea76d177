// The three catalogue tables: creating them, opening them, packing them.
#include "store/catalogue.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/table_layouts.h"
#include "support/temp_dir.h"

namespace rindle::store {
namespace {

namespace fs = std::filesystem;

// Appends one live feed whose FILENAME and LINK are built from its ID, e.g. id 3 gives
// \Feeds\3.xml.
void addFeed(dbf::Table& t, int id, const std::string& title, int dir) {
    dbf::Cursor c(t);
    c.append();
    c.set("ID", id);
    c.set("TITLE", title);
    c.set("FILENAME", "\\Feeds\\" + std::to_string(id) + ".xml");
    c.set("CHECKED", true);
    c.set("ID_DIR", dir);
    c.set("LINK", "http://127.0.0.1/" + std::to_string(id));
    c.post();
}

TEST(Catalogue, CreateEmptyMakesTablesFoldersAndTheSettingsRecord) {
    test::TempDir app;
    // createEmpty makes the folders, the three tables, the db1.cpg encoding file and the single
    // settings record.
    Catalogue::createEmpty(app.path());
    for (const char* p : {"Data/db1.DBF", "Data/db2.dbf", "Data/db3.dbf", "Data/db1.cpg", "Feeds",
                          "Images", "Images/Skins"})
        EXPECT_TRUE(fs::exists(app / p)) << p;

    Catalogue cat(app.path());
    cat.open();
    EXPECT_EQ(cat.feeds().recordCount(), 0);
    EXPECT_EQ(cat.directories().recordCount(), 0);
    ASSERT_EQ(cat.settings().recordCount(), 1);
    dbf::Cursor s(cat.settings());
    ASSERT_TRUE(s.first());
    EXPECT_TRUE(dbf::valueEquals(s.field(settings_col::INTRSSFEED), 0));
    EXPECT_EQ(s.text(settings_col::SKIN), "Off");
    // TITLE is 50 characters wide, which is why longer directory titles are stored cut.
    EXPECT_EQ(cat.directories().fields()[dir_col::TITLE].length, 50);

    // A second createEmpty over an existing catalogue throws instead of overwriting.
    EXPECT_THROW(Catalogue::createEmpty(app.path()), dbf::TableError);
}

TEST(Catalogue, CreateEmptyRefusesWhenAnyTableExistsInAnySpelling) {
    test::TempDir app;
    fs::create_directories(app / "Data");
    // An upper-case DB3.DBF is enough to block creation; the refusal comes before anything is
    // written, so db1.DBF never appears.
    test::writeFile(app / "Data" / "DB3.DBF", "keep me");
    EXPECT_THROW(Catalogue::createEmpty(app.path()), dbf::TableError);
    EXPECT_EQ(test::readFile(app / "Data" / "DB3.DBF"), "keep me");
    EXPECT_FALSE(fs::exists(app / "Data" / "db1.DBF")) << "nothing created when refused";
}

TEST(Catalogue, OpenRefusesTablesWhoseColumnsAreNotWhereTheProgramReadsThem) {
    test::TempDir app;
    Catalogue::createEmpty(app.path());
    fs::remove(app / "Data" / "db2.dbf");
    auto swapped = directoryTableFields();
    // Swapping descriptors 2 and 3 keeps a valid table file but moves ID_K to COUNT's position;
    // open checks each column's position by name and names the column expected there.
    std::swap(swapped[2], swapped[3]);  // ID_K where COUNT belongs
    dbf::Table::create(app / "Data" / "db2.dbf", swapped);
    Catalogue cat(app.path());
    try {
        cat.open();
        FAIL() << "opened";
    } catch (const dbf::TableError& e) {
        EXPECT_NE(std::string(e.what()).find("should be COUNT"), std::string::npos) << e.what();
    }
    // db1 is valid, yet after the failed open it must not stay open either.
    EXPECT_FALSE(cat.feeds().isOpen()) << "a failed open leaves nothing open";
}

TEST(Catalogue, MissingTableFailsTheOpen) {
    test::TempDir app;
    Catalogue::createEmpty(app.path());
    fs::remove(app / "Data" / "db3.dbf");
    Catalogue cat(app.path());
    // PackTables on a catalogue that was never opened opens the tables itself, so the missing db3
    // makes it throw.
    EXPECT_THROW(cat.PackTables(), dbf::TableError);
}

TEST(Catalogue, PackTablesDropsDeletedRecordsAndReopensShared) {
    test::TempDir app;
    Catalogue::createEmpty(app.path());
    Catalogue cat(app.path());
    cat.open();
    for (int id = 1; id <= 4; ++id) addFeed(cat.feeds(), id, "feed " + std::to_string(id), 1);
    {
        dbf::Cursor c(cat.feeds());
        ASSERT_TRUE(c.locate(2));
        c.markDeleted();
    }
    const auto sizeBefore = fs::file_size(app / "Data" / "db1.DBF");
    // Packing rewrites db1 without the deleted record 2, shrinking the file, and reopens the
    // tables with shared access.
    cat.PackTables();
    EXPECT_EQ(cat.feeds().access(), dbf::Access::Shared);
    EXPECT_EQ(cat.feeds().recordCount(), 3);
    EXPECT_LT(fs::file_size(app / "Data" / "db1.DBF"), sizeBefore);
    cat.close();
    Catalogue again(app.path());
    again.open();
    dbf::Cursor c(again.feeds());
    std::vector<std::string> titles;
    for (bool ok = c.first(); ok; ok = c.next()) titles.push_back(c.text(feed_col::TITLE));
    EXPECT_EQ(titles, (std::vector<std::string>{"feed 1", "feed 3", "feed 4"}));
    // After packing, the physically last live record has ID 4, so the next ID is 5.
    EXPECT_EQ(nextId(again.feeds()), 5);
}

TEST(Catalogue, PackTablesFailsWhileAnotherProcessHoldsATable) {
    test::TempDir app;
    Catalogue::createEmpty(app.path());
    // ready tells the parent that the child has the tables open; release keeps the child holding
    // them until the parent closes its write end.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(release[1]);
        Catalogue other(app.path());
        other.open();
        (void)!::write(ready[1], "1", 1);
        char c;
        (void)!::read(release[0], &c, 1);
        _exit(0);
    }
    ::close(release[0]);
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child has opened the catalogue.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    Catalogue cat(app.path());
    try {
        // Packing needs the tables to itself, so it must fail with a message naming another
        // process while the child holds them.
        cat.PackTables();
        ADD_FAILURE() << "packed under another process";
    } catch (const dbf::TableError& e) {
        EXPECT_NE(std::string(e.what()).find("another process"), std::string::npos) << e.what();
    }
    // The failed pack must leave nothing open in this process.
    EXPECT_FALSE(cat.feeds().isOpen());
    ::close(release[1]);
    int status;
    waitpid(child, &status, 0);
    // Once the child has exited and released the tables, the same catalogue packs without error.
    EXPECT_NO_THROW(cat.PackTables());
}

}  // namespace
}  // namespace rindle::store
