#pragma once
// Unicode code points of bytes 0x80..0xFF in each single-byte code page we read.
namespace rindle::dbf::tables {
extern const char16_t kCp437[128];
extern const char16_t kCp850[128];
extern const char16_t kCp852[128];
extern const char16_t kCp866[128];
extern const char16_t kCp1250[128];
extern const char16_t kCp1251[128];
extern const char16_t kCp1252[128];
}  // namespace rindle::dbf::tables
