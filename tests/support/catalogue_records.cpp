#include "support/catalogue_records.h"

namespace rindle::test {

void appendDirectory(dbf::Table& directories, const DirectoryRecord& record) {
    dbf::Cursor c(directories);
    c.append();
    c.set("ID", record.id);
    c.set("TITLE", record.title);
    c.set("COUNT", record.level);
    c.set("ID_K", record.parent);
    c.set("ID_OSN", record.top);
    c.set("OPENCLOSE", record.openClose);
    c.post();
}

void appendFeed(dbf::Table& feeds, const FeedRecord& record) {
    dbf::Cursor c(feeds);
    c.append();
    c.set("ID", record.id);
    c.set("TITLE", record.title);
    c.set("FILENAME", record.fileName.empty() ? "\\Feeds\\" + std::to_string(record.id) + ".xml"
                                              : record.fileName);
    if (!record.updateTime.empty()) c.set("UPDATETIME", record.updateTime);
    c.set("ID_DIR", record.directoryId);
    c.set("LINK", record.link);
    c.post();
}

}  // namespace rindle::test
