#pragma once
// A fresh directory under the system temp folder, removed with everything in it at scope end.
#include <filesystem>
#include <string>

namespace rindle::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes; throws when it cannot be read.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// tests/data/<relative>
std::filesystem::path testData(const std::string& relative);

}  // namespace rindle::test
