/*
 * Each refresh test starts from an empty catalogue and adds feed records, each with a placeholder
 * stored copy, then runs the job through refresh(). refresh() reads now, maxConnections and
 * maxBodyBytes when it is called, so a test can change them between passes or before the only
 * pass. Fields are read back through fresh cursors, so each check sees what the job posted.
 */
#pragma once
// A catalogue in a temporary application directory with feeds served by the test server,
// and the refresh job run over it with a recording sink and a fixed clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "feeds/refresh_job.h"
#include "platform/dbf/table.h"
#include "store/catalogue.h"
#include "support/http_server.h"
#include "support/recording_sink.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::test {

// A minimal RSS 2.0 document declared as utf-8, whose item title holds non-ASCII text in two
// scripts.
inline std::string rssFeed(const std::string& title) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>" +
           title + "</title><description>d</description><item><title>Ж 新闻</title></item>" +
           "</channel></rss>";
}

class RefreshFixture : public ::testing::Test {
protected:
    // Two distinct times let a test tell an untouched UPDATETIME or LBDATE from one the job wrote.
    static constexpr const char* kOldTime = "01.01.2020 10:00:00";
    static constexpr const char* kAddTime = "01.01.2019 09:00:00";

    RefreshFixture() {
        store::Catalogue::createEmpty(dir.path());
        catalogue = std::make_unique<store::Catalogue>(dir.path());
        catalogue->open();
    }

    std::filesystem::path copyPath(int id) const {
        return dir.path() / "Feeds" / (std::to_string(id) + ".xml");
    }

    // A feed record as the add-feed job writes it, and an earlier stored copy.
    void addFeed(int id, const std::string& title, const std::string& link,
                 const std::string& filename = {}) {
        dbf::Cursor cursor(catalogue->feeds());
        cursor.append();
        cursor.set("ID", id);
        cursor.set("TITLE", title);
        cursor.set("DESC", "desc " + title);
        cursor.set("LBDATE", kAddTime);
        // An empty filename gives the usual backslash path under Feeds. Tests pass another name to
        // try paths outside that folder.
        cursor.set("FILENAME",
                   filename.empty() ? "\\Feeds\\" + std::to_string(id) + ".xml" : filename);
        cursor.set("LANGUAGE", "ru");
        cursor.set("UPDATETIME", kOldTime);
        cursor.set("CHECKED", true);
        cursor.set("ID_DIR", 1);
        cursor.set("LINK", link);
        cursor.post();
        // The old copy lets a test check whether the job replaced it or left it alone.
        writeFile(copyPath(id), oldCopy(id));
    }

    static std::string oldCopy(int id) { return "OLD COPY " + std::to_string(id) + "\r\n"; }

    // Field `column` of the record with this ID, read through a fresh cursor.
    std::string field(int id, int column) {
        dbf::Cursor cursor(catalogue->feeds());
        // A missing ID returns a marker string instead of failing, so the comparison that follows
        // shows the cause.
        if (!cursor.locate(id)) return "<no record>";
        return cursor.text(column);
    }

    // Going by the tests, the default target selects every feed, while any other text selects
    // feeds whose TITLE equals it.
    feeds::RefreshSummary refresh(const std::string& target = "neskolko") {
        feeds::RefreshEnvironment env(*catalogue, sink, prompter);
        env.clock = [this] { return now; };
        env.onUpdateLabel = [this](const std::string& text) { labels.push_back(text); };
        env.maxConnections = maxConnections;
        // A one-second stall limit keeps the stalled-server cases short.
        env.fetchOptions.stallTimeout = std::chrono::seconds(1);
        env.fetchOptions.maxBodyBytes = maxBodyBytes;
        return feeds::runRefreshJob(target, env);
    }

    std::string timeText() const { return platform::dateTimeText(now); }

    TempDir dir;
    std::unique_ptr<store::Catalogue> catalogue;
    HttpServer server;
    RecordingSink sink;
    ScriptedPrompter prompter;
    // A fixed clock makes timeText equal what the job writes. Tests move it forward by hand
    // between passes.
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 54);
    std::vector<std::string> labels;
    int maxConnections = 8;
    // 32 shifted left by 20 is 32 MiB, the default cap that one test lowers.
    std::size_t maxBodyBytes = std::size_t{32} << 20;
};

}  // namespace rindle::test
