#pragma once
// The dBase IV file header: 32 bytes, 32-byte field descriptors ended by 0x0D, then records
// (a deletion flag and the fields), then 0x1A.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/table.h"

namespace rindle::dbf {

inline constexpr unsigned char kVersion = 0x03;  // dBase III/IV without memo
inline constexpr unsigned char kDeletedFlag = '*';
inline constexpr unsigned char kLiveFlag = ' ';
inline constexpr unsigned char kEndOfFile = 0x1A;
inline constexpr std::size_t kHeaderPrefix = 32;
inline constexpr std::size_t kDescriptorSize = 32;

struct Layout {
    std::vector<FieldSpec> fields;
    std::vector<std::size_t> offsets;  // of each field inside a record (after the flag)
    std::size_t headerLength = 0;
    std::size_t recordLength = 0;
    std::uint32_t recordCount = 0;  // as the header says
    unsigned char languageDriver = 0;
};

// Checks and reads the header and descriptors of a file's bytes. `fileSize` is the size of the
// whole file; `name` goes into error messages. Record count checks are the caller's.
Layout parseHeader(std::string_view bytes, std::size_t fileSize, const std::string& name);

// Header plus descriptors plus 0x0D for these fields; offsets/lengths filled in `layout`.
std::string buildHeader(Layout& layout);

// Writes the record count and today's date into the first bytes of a header.
void stampHeader(unsigned char* header32, std::uint32_t recordCount);

// Checks a field list for a new table; TableError naming `name` when it cannot be stored.
void checkFieldSpecs(const std::vector<FieldSpec>& fields, const std::string& name);

}  // namespace rindle::dbf
