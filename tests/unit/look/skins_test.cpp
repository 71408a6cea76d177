/*
 * Tests the skin helpers: listing the folders under the skin directory, mapping a chosen name to
 * its style sheet, and storing the name in the settings table. A last test checks the version line
 * built from a string of digits. The expected listing order is read with readdir rather than
 * sorted, because listSkins must keep the file system's own order.
 */
#include "look/skins.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include "look/version_line.h"
#include "store/catalogue.h"
#include "support/temp_dir.h"

namespace rindle::look {
namespace {

// The directory's own order, as readdir gives it.
std::vector<std::string> readdirOrder(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Dot entries and plain files are dropped, so only folders remain, matching what listSkins
        // should list.
        if (name != "." && name != ".." && std::filesystem::is_directory(dir / name))
            names.push_back(name);
    }
    closedir(d);
    return names;
}

TEST(SkinList, ListsSkinFoldersInFileSystemOrderThenOff) {
    test::TempDir app;
    const auto skins = skinDirectory(app.path());
    // Mixed letter case and a folder literally named Off, five folders in all.
    for (const char* name : {"Blue", "Green", "aqua", "Zinc", "Off"})
        std::filesystem::create_directories(skins / name);
    test::writeFile(skins / "readme.txt", "not a skin");
    test::writeFile(skins / "Blue" / "skin.qss", "QWidget {}");

    const SkinList list = listSkins(app.path());
    std::vector<std::string> expected = readdirOrder(skins);
    ASSERT_EQ(expected.size(), 5u) << "plain files are not skins";
    // text is the first folder in directory order, whether or not that folder holds skin.qss.
    EXPECT_EQ(list.text, expected.front());
    // Off is appended after the folders even though a folder named Off is already among them, so
    // it appears twice.
    expected.push_back("Off");
    EXPECT_EQ(list.names, expected);
}

TEST(SkinList, WithoutSkinFoldersOnlyOffIsListedAndTheTextIsEmpty) {
    // There is no skin directory at first, then an empty one. Both list just Off with empty text.
    test::TempDir app;
    SkinList list = listSkins(app.path());
    EXPECT_EQ(list.names, std::vector<std::string>{"Off"});
    EXPECT_EQ(list.text, "");
    std::filesystem::create_directories(skinDirectory(app.path()));
    list = listSkins(app.path());
    EXPECT_EQ(list.names, std::vector<std::string>{"Off"});
    EXPECT_EQ(list.text, "");
}

TEST(SkinList, OnlyAnExistingSingleFolderNameGivesAStyleSheet) {
    test::TempDir app;
    const auto skins = skinDirectory(app.path());
    std::filesystem::create_directories(skins / "Dark");
    std::filesystem::create_directories(skins / "Empty");
    std::filesystem::create_directories(skins / "Off");
    test::writeFile(skins / "Dark" / "skin.qss", "QWidget {}");
    test::writeFile(skins / "Off" / "skin.qss", "QWidget {}");
    test::writeFile(app / "skin.qss", "QWidget {}");

    EXPECT_EQ(styleSheetOf(app.path(), "Dark"), skins / "Dark" / "skin.qss");
    // Off never gives a style sheet, even with a file inside. Empty has no skin.qss, and dark
    // differs from Dark in case. The rest are empty, dot or path-like names, all refused,
    // including ones that lead back to Dark. The app/skin.qss file exists so that names climbing
    // out of the skin directory would find a file.
    for (const char* none : {"Off", "Empty", "dark", "Missing", "", "..", ".", "../..", "Dark/",
                             "Dark/../Dark", "../../"})
        EXPECT_EQ(styleSheetOf(app.path(), none), std::nullopt) << none;
    // Only "Off" itself means no skin; the lower-case name is looked for like any other.
    std::filesystem::create_directories(skins / "off");
    test::writeFile(skins / "off" / "skin.qss", "QWidget {}");
    EXPECT_EQ(styleSheetOf(app.path(), "off"), skins / "off" / "skin.qss");
}

TEST(SkinSetting, StoresAnyNameAndReadsItBackAfterReopening) {
    test::TempDir app;
    store::Catalogue::createEmpty(app.path());
    {
        store::Catalogue catalogue(app.path());
        catalogue.open();
        // A new catalogue reads back Off.
        EXPECT_EQ(storedSkin(catalogue.settings()), "Off");
        storeSkin(catalogue.settings(), "Midnight");
    }
    store::Catalogue catalogue(app.path());
    catalogue.open();
    EXPECT_EQ(storedSkin(catalogue.settings()), "Midnight");
    // Names are stored as given, so the lower-case off is kept unchanged.
    storeSkin(catalogue.settings(), "off");
    EXPECT_EQ(storedSkin(catalogue.settings()), "off");
}

TEST(VersionLine, TakesTheFirstSecondAndFourthDigit) {
    const struct {
        const char* digits;
        const char* line;
    } cases[] = {
        {"1104", "Version 1.1 build 4"}, {"11004", "Version 1.1 build 0"},
        {"1001", "Version 1.0 build 1"}, {"110", "Version 1.1 build "},
        {"", "Version . build "},
    };
    // Digits 1, 2 and 4 become major, minor and build, and the third is skipped: 11004 gives build
    // 0. Missing positions become empty text, as 110 and the empty string show.
    for (const auto& c : cases) EXPECT_EQ(versionLine(c.digits), c.line) << c.digits;
}

}  // namespace
}  // namespace rindle::look
