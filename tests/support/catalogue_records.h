#pragma once
// Writing catalogue records in tests, with the fields a test cares about named and the rest
// left blank.
#include <string>

#include "platform/dbf/table.h"

namespace rindle::test {

struct DirectoryRecord {
    int id = 0;
    std::string title;
    int level = 1;
    int parent = 0;  // ID_K: 0 for a top-level directory
    int top = 0;     // ID_OSN: 0 for a top-level directory
    int openClose = 0;
};

struct FeedRecord {
    int id = 0;
    std::string title;
    int directoryId = 0;
    std::string link;
    std::string fileName;  // empty: \Feeds\<id>.xml
    std::string updateTime;
};

// Appends and posts one record.
void appendDirectory(dbf::Table& directories, const DirectoryRecord& record);
void appendFeed(dbf::Table& feeds, const FeedRecord& record);

}  // namespace rindle::test
