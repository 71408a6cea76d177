#pragma once
// Whole-buffer positional reads and writes that survive short transfers and EINTR.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rindle::dbf {

bool writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset);
bool readAllAt(int fd, void* data, std::size_t size, std::uint64_t offset);
std::string errnoText();

}  // namespace rindle::dbf
