/*
 * Tests AddressWatcher, which on each CheckBrowserAddress call may read the browser's address from
 * an AddressSource and offer, through the prompter, to add it as a feed, using an OfferHost for
 * application state and a BannedList for refused addresses. FakeSource and FakeHost count reads
 * and calls, and press drives one check with a scripted answer. As the tests show, busy workers
 * get a wait message first, an unchecked item does nothing, and only then must the address look
 * like a feed and be neither a known link nor banned. Cancel bans the address, and OK with no
 * directories asks for one instead of adding.
 */
#include "intercept/address_watcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "intercept/feed_address.h"
#include "support/scripted_prompter.h"

namespace rindle::intercept {
namespace {

struct FakeSource : AddressSource {
    std::string address;
    int reads = 0;
    // Reads are counted so tests can show when the watcher never looks at the address.
    std::string currentAddress() override {
        ++reads;
        return address;
    }
};

struct FakeHost : OfferHost {
    bool isBusy = false;
    bool checked = true;
    std::set<std::string> links;
    bool noDirectories = false;
    int forwards = 0;
    int directoryCommands = 0;
    std::vector<std::string> added;
    // Lets a test run code, or throw, while addFeed is in progress, in place of the add-feed
    // dialog.
    std::function<void()> duringAdd;

    bool busy() const override { return isBusy; }
    bool interceptionChecked() const override { return checked; }
    // Exact string match, so letter case and a trailing slash make a different address.
    bool feedLinkKnown(const std::string& a) override { return links.count(a) > 0; }
    bool directoryTableEmpty() override { return noDirectories; }
    void bringForward() override { ++forwards; }
    void createDirectory() override { ++directoryCommands; }
    void addFeed(const std::string& a) override {
        added.push_back(a);
        if (duringAdd) duringAdd();
    }
};

class AddressWatcherTest : public ::testing::Test {
protected:
    // One left press with `address` in the browser, answering the question with `ok`.
    void press(const std::string& address, bool ok = true) {
        source.address = address;
        prompter.answerNext(ok);
        watcher.CheckBrowserAddress();
    }
    // Only messages that start with "Add rss feeds " are the offer question; rfind from 0 is a
    // prefix test.
    std::vector<std::string> questions() const {
        std::vector<std::string> q;
        for (const auto& t : prompter.shown())
            if (t.rfind("Add rss feeds ", 0) == 0) q.push_back(t);
        return q;
    }

    FakeHost host;
    FakeSource source;
    BannedList banned;
    test::ScriptedPrompter prompter;
    bool offerFlag = false;
    // offerFlag is passed in and, as shown below, is true while an offer is open.
    AddressWatcher watcher{host, source, banned, prompter, offerFlag};
};

// ".rss", ".xml", ".pdf" and "rss/" match anywhere in lower case only; "rss" or "feed" alone, or
// upper-case marks, do not.
TEST(FeedAddress, MarksAreLowerCaseSubstringsAnywhere) {
    const struct {
        const char* address;
        bool feed;
    } cases[] = {
        {"http://example.org/news.rss", true},   {"http://example.org/feed.xml?x=1", true},
        {"http://example.org/paper.pdf", true},  {"http://example.org/rss/", true},
        {"http://example.org/a.rssfoo/b", true}, {"http://example.org/FEED.XML", false},
        {"http://example.org/RSS/", false},      {"http://example.org/rss", false},
        {"http://example.org/feed", false},      {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looksLikeFeed(c.address), c.feed) << c.address;
}

TEST_F(AddressWatcherTest, OffersANewFeedAddressAndHandsItToTheAddFeedDialog) {
    press("http://example.org/news.rss");
    // The window is brought forward once before the question, and an OK hands the address
    // unchanged to addFeed.
    EXPECT_EQ(host.forwards, 1);
    EXPECT_EQ(questions(), std::vector<std::string>{"Add rss feeds http://example.org/news.rss ?"});
    EXPECT_EQ(host.added, std::vector<std::string>{"http://example.org/news.rss"});
    EXPECT_TRUE(banned.entries().empty());
    EXPECT_FALSE(watcher.offerOpen());
}

TEST_F(AddressWatcherTest, OnlyFeedAddressesThatAreNeitherCataloguedNorBannedAreOffered) {
    host.links = {"http://example.org/known.rss"};
    banned.append("http://example.org/refused.xml");
    const struct {
        const char* address;
        bool offered;
    } cases[] = {
        {"http://example.org/known.rss", false},
        {"http://example.org/known.rss/", true},  // a trailing slash makes it another address
        {"http://EXAMPLE.org/known.rss", true},   // so does letter case
        {"http://example.org/refused.xml", false},
        {"http://example.org/paper.pdf", true},
        {"http://example.org/FEED.XML", false},
        {"http://example.org/page.html", false},
        {"", false},
        {" http://example.org/spaced.rss ", true},  // taken as it is, untrimmed
    };
    for (const auto& c : cases) {
        prompter.clear();
        host.added.clear();
        // Each press starts from an empty prompter and addFeed list, so each case counts only its
        // own question and add.
        press(c.address);
        EXPECT_EQ(questions().size(), c.offered ? 1u : 0u) << c.address;
        EXPECT_EQ(host.added.size(), c.offered ? 1u : 0u) << c.address;
        if (c.offered) {
            EXPECT_EQ(host.added[0], c.address);
        }
    }
}

TEST_F(AddressWatcherTest, CancelBansTheAddressForTheRestOfTheRun) {
    // Cancel appends the address once; later presses of it skip the question, so the list keeps
    // one entry.
    press("http://example.org/a.rss", false);
    EXPECT_EQ(banned.entries(), std::vector<std::string>{"http://example.org/a.rss"});
    EXPECT_TRUE(host.added.empty());
    press("http://example.org/a.rss");
    press("http://example.org/a.rss");
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_EQ(banned.entries().size(), 1u) << "refused once, listed once";
}

TEST_F(AddressWatcherTest, OkWithoutDirectoriesAsksForOneAndOffersAgainLater) {
    // With no directories, OK shows "Not found directory!!!" and asks for a directory, adding and
    // banning nothing, so the next press asks again.
    host.noDirectories = true;
    press("http://example.org/a.rss");
    EXPECT_EQ(prompter.shown(),
              (std::vector<std::string>{"Add rss feeds http://example.org/a.rss ?",
                                        "Not found directory!!!"}));
    EXPECT_EQ(host.directoryCommands, 1);
    EXPECT_TRUE(host.added.empty());
    EXPECT_TRUE(banned.entries().empty());
    press("http://example.org/a.rss");
    EXPECT_EQ(questions().size(), 2u);
}

TEST_F(AddressWatcherTest, BusyWorkersAnswerEveryPressBeforeAnythingElse) {
    // While busy, every press gets "Loading... Please wait..." even with the item unchecked, and
    // neither the address nor the window is touched.
    host.isBusy = true;
    press("http://example.org/a.rss");
    press("http://example.org/page.html");
    host.checked = false;
    press("http://example.org/a.rss");
    EXPECT_EQ(prompter.shown(), std::vector<std::string>(3, "Loading... Please wait..."));
    EXPECT_EQ(source.reads, 0) << "no address is read while busy";
    EXPECT_EQ(host.forwards, 0);
}

TEST_F(AddressWatcherTest, NothingHappensWhenTheItemIsUnchecked) {
    // Unchecked and not busy: no message, and the address is never read.
    host.checked = false;
    press("http://example.org/a.rss");
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(source.reads, 0);
}

TEST_F(AddressWatcherTest, PressesDuringAnOpenOfferAreTurnedAway) {
    // The add-feed dialog pumps events, so presses reach the watcher while the offer is open.
    host.duringAdd = [&] {
        EXPECT_TRUE(watcher.offerOpen());
        EXPECT_TRUE(offerFlag);
        // Turned away without a question, since an offer is already open.
        press("http://example.org/other.rss");
        host.isBusy = true;  // the add-feed worker has started
        press("http://example.org/other.rss");
        host.isBusy = false;
    };
    press("http://example.org/a.rss");
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_EQ(host.added, std::vector<std::string>{"http://example.org/a.rss"});
    EXPECT_EQ(prompter.shown().back(), "Loading... Please wait...");
    EXPECT_FALSE(watcher.offerOpen());
    // After the offer closes, the same address is looked at afresh; it was never refused, so it is
    // offered.
    press("http://example.org/other.rss");
    EXPECT_EQ(questions().size(), 2u) << "the next press after the offer is looked at again";
}

TEST_F(AddressWatcherTest, AFailureInTheAddFeedPathStillClosesTheOffer) {
    // offerOpen is false again after the exception leaves press, so a failed add does not block
    // later offers.
    host.duringAdd = [] { throw std::runtime_error("dialog failed"); };
    EXPECT_THROW(press("http://example.org/a.rss"), std::runtime_error);
    EXPECT_FALSE(watcher.offerOpen());
}

}  // namespace
}  // namespace rindle::intercept
