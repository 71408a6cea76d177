// rindlectl init, mkdir and list, run as the user runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_process.h"
#include "store/catalogue.h"
#include "support/temp_dir.h"

namespace rindle {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a fresh temporary application directory and runs every command as a
// separate rindlectl process, so exit status, stdout and stderr are what a user would see.
class Ctl : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops every test at once with a build hint when the binary is absent, instead of letting
        // each command fail at exec with status 127.
        ASSERT_TRUE(fs::exists(test::rindlectlPath()))
            << test::rindlectlPath() << " missing: build the rindlectl target first";
    }
    test::ProcessResult ctl(std::vector<std::string> args) {
        // Prepends --appdir so each command works on this test's temporary folder; args arrive by
        // value, so the caller's vector is left as it was.
        args.insert(args.begin(), {"--appdir", app_.path().string()});
        return test::runProcess(test::rindlectlPath(), args);
    }
    test::TempDir app_;
};

TEST_F(Ctl, InitCreatesTheCatalogueOnceAndNeverOverwrites) {
    auto r = ctl({"init"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* p : {"Data/db1.DBF", "Data/db2.dbf", "Data/db3.dbf", "Feeds", "Images/Skins"})
        EXPECT_TRUE(fs::exists(app_ / p)) << p;
    // The mkdir changes db2.dbf before the second init, so the byte comparison below proves init
    // left the existing table alone rather than writing an identical empty one.
    ASSERT_EQ(ctl({"mkdir", "Keep"}).status, 0);
    const std::string before = test::readFile(app_ / "Data" / "db2.dbf");

    r = ctl({"init"});
    // A second init must refuse with a nonzero status and an "already exists" message on stderr.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
    EXPECT_EQ(test::readFile(app_ / "Data" / "db2.dbf"), before);

    test::TempDir other;
    // Here the target folder is a positional argument to init instead of --appdir; the new folder
    // gets its own tables even though the fixture's folder already holds a catalogue.
    r = test::runProcess(test::rindlectlPath(), {"init", other.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(other / "Data" / "db3.dbf"));
}

TEST_F(Ctl, MkdirFollowsTheDirectoryRulesAndListShowsThem) {
    ASSERT_EQ(ctl({"init"}).status, 0);
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    // Steps run in order and depend on each other: IDs 1 to 5 go only to successful creations, and
    // the duplicate rows rely on earlier ones. A rule refusal exits with 1 and a usage error with
    // 2. "News\\Tech" names a path with a backslash separator, and lowercase "news" is a new title
    // because titles compare exactly.
    const Step steps[] = {
        {{"mkdir", "News"}, 0, "1\n", ""},
        {{"mkdir", "Tech", "--parent", "News"}, 0, "2\n", ""},
        {{"mkdir", "--parent", "News\\Tech", "Linux"}, 0, "3\n", ""},
        {{"mkdir", "News"}, 1, "", "Directory already exist\n"},
        {{"mkdir", "Tech", "--parent", "News"}, 1, "", "Directory already exist\n"},
        {{"mkdir", "news"}, 0, "4\n", ""},
        {{"mkdir", "Tech", "--parent", "news"}, 0, "5\n", ""},
        {{"mkdir", "X", "--parent", "News\\Nowhere"},
         1,
         "",
         "rindlectl mkdir: no directory News\\Nowhere\n"},
        {{"mkdir", ""}, 2, "", "Input Name!!!\n"},
        {{"mkdir"}, 2, "", "usage: rindlectl mkdir TITLE [--parent PATH]\n"},
    };
    for (const auto& s : steps) {
        const auto r = ctl(s.args);
        EXPECT_EQ(r.status, s.status) << s.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, s.out) << s.args[1];
        EXPECT_EQ(r.err, s.err) << s.args[1];
    }
    // In list output COUNT is the depth (1 for top level), ID_K the parent's ID and ID_OSN the
    // top-level ancestor's ID; top-level rows carry 0 in both. Linux, for example, is COUNT 3,
    // parent 2 (Tech) and top 1 (News).
    const auto r = ctl({"list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"directories\":["
              "{\"ID\":1,\"TITLE\":\"News\",\"COUNT\":1,\"ID_K\":0,\"ID_OSN\":0,\"OPENCLOSE\":0},"
              "{\"ID\":2,\"TITLE\":\"Tech\",\"COUNT\":2,\"ID_K\":1,\"ID_OSN\":1,\"OPENCLOSE\":0},"
              "{\"ID\":3,\"TITLE\":\"Linux\",\"COUNT\":3,\"ID_K\":2,\"ID_OSN\":1,\"OPENCLOSE\":0},"
              "{\"ID\":4,\"TITLE\":\"news\",\"COUNT\":1,\"ID_K\":0,\"ID_OSN\":0,\"OPENCLOSE\":0},"
              "{\"ID\":5,\"TITLE\":\"Tech\",\"COUNT\":2,\"ID_K\":4,\"ID_OSN\":4,\"OPENCLOSE\":0}],"
              "\"feeds\":[],\"settings\":{\"INTRSSFEED\":0,\"SKIN\":\"Off\"}}\n");
}

TEST_F(Ctl, ListShowsEveryFeedColumnAndLeavesDeletedRecordsOut) {
    ASSERT_EQ(ctl({"init"}).status, 0);
    {
        // The catalogue is opened directly inside a block so that its tables are closed before
        // rindlectl reads the files.
        store::Catalogue cat(app_.path());
        cat.open();
        dbf::Cursor c(cat.feeds());
        for (int id : {1, 2}) {
            c.append();
            c.set("ID", id);
            // The second title holds Cyrillic, double quotes and a trailing backslash; list must
            // pass the UTF-8 through unchanged and escape only the quotes and the backslash.
            c.set("TITLE", id == 1 ? "Gone" : "Мир \"в\" кавычках\\");
            c.set("DESC", "line\tend");
            c.set("FILENAME", "\\Feeds\\" + std::to_string(id) + ".xml");
            c.set("CHECKED", true);
            c.set("ID_DIR", 3);
            c.set("LINK", "http://127.0.0.1/f");
            c.post();
        }
        // Record 1 is marked deleted, so list must leave it out and show only ID 2.
        ASSERT_TRUE(c.locate(1));
        c.markDeleted();
        dbf::Cursor s(cat.settings());
        ASSERT_TRUE(s.first());
        s.edit();
        // INTRSSFEED is stored from the text "1" but must come out of list as the JSON number 1.
        s.set("INTRSSFEED", "1");
        s.set("SKIN", "Blue");
        s.post();
    }
    const auto r = ctl({"list"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Columns never set (LBDATE, LANGUAGE, UPDATETIME) appear as empty strings, and CHECKED
    // appears as a JSON boolean.
    EXPECT_EQ(r.out,
              "{\"directories\":[],\"feeds\":[{\"ID\":2,"
              "\"TITLE\":\"Мир \\\"в\\\" кавычках\\\\\",\"DESC\":\"line\\tend\",\"LBDATE\":\"\","
              "\"FILENAME\":\"\\\\Feeds\\\\2.xml\",\"LANGUAGE\":\"\",\"UPDATETIME\":\"\","
              "\"CHECKED\":true,\"ID_DIR\":3,\"LINK\":\"http://127.0.0.1/f\"}],"
              "\"settings\":{\"INTRSSFEED\":1,\"SKIN\":\"Blue\"}}\n");
}

TEST_F(Ctl, CommandsOnAMissingOrBrokenCatalogueFailOnStderr) {
    // Before init there is no catalogue: list must fail with empty stdout and a "not found"
    // message.
    auto r = ctl({"list"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("not found"), std::string::npos) << r.err;

    ASSERT_EQ(ctl({"init"}).status, 0);
    // db2.dbf is overwritten with bytes that are no dBase table; the error must name that file.
    test::writeFile(app_ / "Data" / "db2.dbf", "garbage");
    r = ctl({"mkdir", "News"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("db2.dbf"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace rindle
