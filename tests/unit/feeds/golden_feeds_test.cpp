// One test row per sample feed in tests/data/feeds/golden: NAME.xml is read and stored, and
// what comes out must equal NAME.info (the channel information) and NAME.stored (the stored
// copy's bytes). RINDLE_UPDATE_GOLDEN=1 rewrites the expected files from the current output
// instead; review the diff before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "feeds/feed_reader.h"
#include "feeds/stored_copy.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::feeds {
namespace {

namespace fs = std::filesystem;

// Every .xml file in this folder is one test row, with its .info and .stored files beside it.
fs::path goldenDir() { return test::testData("feeds/golden"); }

// Sorted so rows keep a stable order; a missing folder sets ec and yields an empty list, which
// HoldsTheSamples then reports instead of the suite quietly running no rows.
std::vector<std::string> goldenNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(goldenDir(), ec))
        if (entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each character is handled once, so a literal backslash-n in a field becomes "\\n" while a real
// newline becomes "\n"; every field stays on one line of the .info file and the two cannot be
// confused.
std::string escaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string infoText(const ChannelInfo& info) {
    return "title=" + escaped(info.title) + "\ndescription=" + escaped(info.description) +
           "\nlanguage=" + escaped(info.language) + "\n";
}

// Any non-empty value other than "0" turns on update mode; unset, empty or "0" means compare.
bool updating() {
    const char* v = std::getenv("RINDLE_UPDATE_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// In update mode the file is written and nothing is compared, so such a run passes whatever the
// output is.
void expectFile(const fs::path& expectedPath, const std::string& actual) {
    if (updating()) {
        test::writeFile(expectedPath, actual);
        return;
    }
    // ASSERT returns from this helper only, so a missing expected file is reported without trying
    // to read it.
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing";
    EXPECT_EQ(test::readFile(expectedPath), actual) << "differs from " << expectedPath;
}

class GoldenFeed : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenFeed, ReadsAndStoresAsExpected) {
    const fs::path source = goldenDir() / (GetParam() + ".xml");
    platform::xml::LoadResult loaded = LoadFeedDocument(source.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    expectFile(goldenDir() / (GetParam() + ".info"), infoText(ReadChannelInfo(loaded.document)));

    test::TempDir app;
    fs::create_directories(app / "Feeds");
    test::ScriptedPrompter prompter;
    // Stored under a fixed id 7 in a fresh folder; a sample must store without any message and
    // leave no temp.bak behind.
    StoreResult stored = StoreFeedCopy(loaded.document, app.path(), "\\Feeds\\7.xml", prompter);
    ASSERT_TRUE(stored.ok) << stored.error;
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_FALSE(fs::exists(app / "Feeds" / "temp.bak"));
    expectFile(goldenDir() / (GetParam() + ".stored"), test::readFile(app / "Feeds" / "7.xml"));
}

// Test names may hold only letters, digits and underscores, so any other character in a file stem
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Samples, GoldenFeed, ::testing::ValuesIn(goldenNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(GoldenFeedFolder, HoldsTheSamples) { EXPECT_FALSE(goldenNames().empty()) << goldenDir(); }

}  // namespace
}  // namespace rindle::feeds
