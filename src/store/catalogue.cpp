/*
 * Opens, closes, packs and creates the three catalogue tables kept under Data in an application
 * directory. The constructor only builds the paths. open attaches each table shared and checks its
 * column layout. PackTables cycles the tables through exclusive access. createEmpty writes fresh
 * tables and folders for a new directory.
 */
#include "store/catalogue.h"

#include "platform/dbf/file_lookup.h"
#include "store/table_layouts.h"

namespace rindle::store {
namespace {

const char* const kFeedFile = "db1.DBF";
const char* const kDirectoryFile = "db2.dbf";
const char* const kSettingsFile = "db3.dbf";

}  // namespace

Catalogue::Catalogue(std::filesystem::path appDir)
    : appDir_(std::move(appDir)),
      feeds_(appDir_ / "Data" / kFeedFile),
      directories_(appDir_ / "Data" / kDirectoryFile),
      settings_(appDir_ / "Data" / kSettingsFile) {}

void Catalogue::open() {
    // Opening all three or none keeps a half-open catalogue from holding locks after a failure.
    try {
        // A table that is already open is left as it is, so calling open again only opens what is
        // still closed. Each table is checked right after it opens, so a wrong layout fails before
        // later tables are touched.
        if (!feeds_.isOpen()) {
            feeds_.open(dbf::Access::Shared);
            checkFeedTable(feeds_);
        }
        if (!directories_.isOpen()) {
            directories_.open(dbf::Access::Shared);
            checkDirectoryTable(directories_);
        }
        if (!settings_.isOpen()) {
            settings_.open(dbf::Access::Shared);
            checkSettingsTable(settings_);
        }
    } catch (...) {
        close();
        throw;
    }
}

void Catalogue::close() {
    feeds_.close();
    directories_.close();
    settings_.close();
}

void Catalogue::PackTables() {
    // Shared handles are released first so the exclusive opens can succeed. Every layout is
    // checked before any table is packed, and a failure leaves all three tables closed rather than
    // reopened.
    close();
    try {
        for (dbf::Table* t : {&feeds_, &directories_, &settings_}) t->open(dbf::Access::Exclusive);
        checkFeedTable(feeds_);
        checkDirectoryTable(directories_);
        checkSettingsTable(settings_);
        feeds_.pack();
        directories_.pack();
        settings_.pack();
    } catch (...) {
        close();
        throw;
    }
    close();
    open();
}

void Catalogue::createEmpty(const std::filesystem::path& appDir) {
    const auto data = appDir / "Data";
    std::filesystem::create_directories(data);
    // Check all three first: a refused init must leave the directory as it found it.
    for (const char* name : {kFeedFile, kDirectoryFile, kSettingsFile}) {
        // File names are matched ignoring case, so an existing DB1.dbf also refuses the init.
        if (auto existing = dbf::findIgnoringCase(data / name))
            throw dbf::TableError(existing->string() +
                                  ": a catalogue table already exists; not overwriting it");
    }
    dbf::Table::create(data / kFeedFile, feedTableFields());
    dbf::Table::create(data / kDirectoryFile, directoryTableFields());
    dbf::Table::create(data / kSettingsFile, settingsTableFields());

    // The settings table is opened exclusive to write its one starting record by column name.
    dbf::Table settings(data / kSettingsFile);
    settings.open(dbf::Access::Exclusive);
    dbf::Cursor c(settings);
    c.append();
    c.set("INTRSSFEED", 0);
    c.set("SKIN", "Off");
    c.post();
    settings.close();

    for (const char* folder : {"Feeds", "Images", "Images/Skins"})
        std::filesystem::create_directories(appDir / folder);
}

}  // namespace rindle::store
