#pragma once
// State shared by Table and its cursors. Every member below `mutex` is guarded by it.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dbf/codepage.h"
#include "platform/dbf/header.h"
#include "platform/dbf/table.h"

namespace rindle::dbf {

struct Table::Impl {
    std::filesystem::path given;   // the name the catalogue knows
    std::filesystem::path actual;  // the file found on open
    std::string displayName;       // for messages

    mutable std::mutex mutex;
    int fd = -1;
    Access access = Access::Shared;
    Layout layout;
    CodePage codePage = CodePage::Cp1252;
    std::string header;        // the header bytes as on disk (first 32 kept current)
    std::vector<char> data;    // physical records, layout.recordLength bytes each
    std::size_t physical = 0;  // records in `data`
    int visible = 0;           // records not marked deleted
    std::uint64_t fileSize = 0;

    const char* record(std::size_t i) const { return data.data() + i * layout.recordLength; }
    bool deleted(std::size_t i) const {
        return static_cast<unsigned char>(data[i * layout.recordLength]) == kDeletedFlag;
    }
    std::uint64_t recordOffset(std::size_t i) const {
        return layout.headerLength + std::uint64_t(i) * layout.recordLength;
    }

    std::int64_t firstLiveFrom(std::int64_t from) const {
        for (auto i = static_cast<std::size_t>(from); i < physical; ++i)
            if (!deleted(i)) return static_cast<std::int64_t>(i);
        return -1;
    }
    // Runs fn(field, bytes of that field inside `record`) for the field called `name`.
    template <typename Fn>
    void withField(std::string& record, std::string_view name, Fn&& fn) const {
        requireOpen();
        const int i = fieldIndexLocked(name);
        if (i < 0) fail("no field named " + std::string(name));
        const auto p = static_cast<std::size_t>(i);
        fn(layout.fields[p], record.data() + offsets()[p]);
    }
    const std::vector<std::size_t>& offsets() const { return layout.offsets; }

    void requireOpen() const;
    [[noreturn]] void fail(const std::string& what) const;
    int fieldIndexLocked(std::string_view name) const;

    // Write-through of one record, an appended record and the header's count and date.
    void writeRecord(std::size_t i, const char* bytes);
    void appendRecord(const char* bytes);
    void writeDeletionFlag(std::size_t i);
    void writeHeaderStamp();
};

}  // namespace rindle::dbf
