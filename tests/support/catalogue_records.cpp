/*
 * Writes single directory and feed records into open catalogue tables through a cursor: append,
 * set the named fields, then post.
 */
#include "support/catalogue_records.h"

namespace rindle::test {

void appendDirectory(dbf::Table& directories, const DirectoryRecord& record) {
    dbf::Cursor c(directories);
    c.append();
    c.set("ID", record.id);
    c.set("TITLE", record.title);
    // The level goes into COUNT, the parent id into ID_K and the top-level id into ID_OSN.
    c.set("COUNT", record.level);
    c.set("ID_K", record.parent);
    c.set("ID_OSN", record.top);
    c.set("OPENCLOSE", record.openClose);
    c.post();
}

void appendFeed(dbf::Table& feeds, int id, const std::string& title, int directoryId,
                const std::string& link, const std::string& fileName,
                const std::string& updateTime) {
    dbf::Cursor c(feeds);
    c.append();
    c.set("ID", id);
    c.set("TITLE", title);
    // An empty fileName becomes \Feeds\<id>.xml, so feed 7 names \Feeds\7.xml.
    c.set("FILENAME", fileName.empty() ? "\\Feeds\\" + std::to_string(id) + ".xml" : fileName);
    if (!updateTime.empty()) c.set("UPDATETIME", updateTime);
    c.set("ID_DIR", directoryId);
    c.set("LINK", link);
    c.post();
}

}  // namespace rindle::test
