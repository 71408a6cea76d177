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

// Appends and posts one record.
void appendDirectory(dbf::Table& directories, const DirectoryRecord& record);
// An empty fileName stands for \Feeds\<id>.xml; an empty updateTime leaves the field blank.
void appendFeed(dbf::Table& feeds, int id, const std::string& title, int directoryId,
                const std::string& link, const std::string& fileName = {},
                const std::string& updateTime = {});

}  // namespace rindle::test
