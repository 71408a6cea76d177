/*
 * Checks the properties dialogs: a directory listing of the feeds filed directly under it, loading
 * a feed's fields by its title within its directory path, and saving a new title and link only
 * when no other feed already uses them.
 */
#include "editing/properties.h"

#include "catalogue_fixture.h"

namespace rindle::editing::test {
namespace {

namespace col = store::feed_col;

class PropertiesTest : public CatalogueFixture {
protected:
    PropertiesTest() {
        addDir(1, "News", 1, 0, 0);
        addDir(2, "Tech", 2, 1, 1);
        addDir(3, "Sport", 1, 0, 0);
        addFeed(1, "A", 2, "http://a");
        addFeed(2, "Other", 3, "http://other");
        addFeed(3, "B", 2, "http://b");
    }

    SelectedNode feedA() const {
        SelectedNode n;
        n.kind = SelectedNode::Kind::Feed;
        n.title = "A";
        n.directoryTitles = {"News", "Tech"};
        return n;
    }
};

TEST_F(PropertiesTest, DirectoryListingNamesTheFeedsInTableOrder) {
    // Only feeds whose directory ID matches are listed, so News shows none even though its
    // subdirectory Tech holds two.
    EXPECT_EQ(directoryListing(feeds(), "Tech", 2), "Dir: Tech\nFeeds in dir:\nA\nB\n");
    EXPECT_EQ(directoryListing(feeds(), "News", 1), "Dir: News\nFeeds in dir:\n");
}

TEST_F(PropertiesTest, LoadFillsTheDialogFromTheFeedsRecord) {
    auto p = loadFeedProperties(dirs(), feeds(), feedA());
    EXPECT_EQ(p.title, "A");
    EXPECT_EQ(p.link, "http://a");
    EXPECT_EQ(p.storedLink, "http://a");
    EXPECT_EQ(p.idText, "1");
    EXPECT_EQ(p.updateLabel, "Update: 01.02.2026 10:00:00");
    EXPECT_EQ(p.directoryPath, "News\\Tech\\");

    auto missing = feedA();
    missing.title = "Nope";
    // A feed that is not found leaves every field empty, so the label is just its prefix.
    auto none = loadFeedProperties(dirs(), feeds(), missing);
    EXPECT_EQ(none.title, "");
    EXPECT_EQ(none.idText, "");
    EXPECT_EQ(none.updateLabel, "Update: ");
}

TEST_F(PropertiesTest, SavingUnchangedValuesDoesNotClashWithItself) {
    // The arguments are the ID text and stored link of the feed being edited, then the new title
    // and link. The feed's own record does not count as a clash.
    EXPECT_EQ(saveFeedProperties(feeds(), "1", "http://a", "A", "http://a"), PropertiesSave::Saved);
}

TEST_F(PropertiesTest, TitleOrLinkOfAnotherFeedClashesAndNothingIsWritten) {
    // "Other" lives in another directory: titles clash catalogue-wide.
    EXPECT_EQ(saveFeedProperties(feeds(), "1", "http://a", "Other", "http://a"),
              PropertiesSave::Clash);
    EXPECT_EQ(saveFeedProperties(feeds(), "1", "http://a", "A2", "http://b"),
              PropertiesSave::Clash);
    reopen();
    EXPECT_EQ(column(feeds(), col::TITLE), (Titles{"A", "Other", "B"}));
    EXPECT_EQ(column(feeds(), col::LINK), (Titles{"http://a", "http://other", "http://b"}));
}

TEST_F(PropertiesTest, ARecordHoldingTheStoredLinkNeverClashesOnTheLink) {
    addFeed(4, "Twin", 3, "http://a");  // a second record with A's link
    EXPECT_EQ(saveFeedProperties(feeds(), "1", "http://a", "A", "http://a"), PropertiesSave::Saved);
}

TEST_F(PropertiesTest, SaveWritesTitleAndLinkOfTheFeedOnly) {
    ASSERT_EQ(saveFeedProperties(feeds(), "1", "http://a", "A renamed", "http://a2"),
              PropertiesSave::Saved);
    reopen();
    EXPECT_EQ(column(feeds(), col::TITLE), (Titles{"A renamed", "Other", "B"}));
    EXPECT_EQ(column(feeds(), col::LINK), (Titles{"http://a2", "http://other", "http://b"}));
    // The stored copy's file name is left as it was.
    EXPECT_EQ(column(feeds(), col::FILENAME)[0], "\\Feeds\\1.xml");
}

}  // namespace
}  // namespace rindle::editing::test
