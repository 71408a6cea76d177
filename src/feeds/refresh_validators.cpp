/*
 * Keeps a feed's HTTP validators in a small line-based file whose lines are "url ", "etag " or
 * "last-modified " followed by a value. readValidators refuses the whole file on any other line,
 * on a missing url, or on an unsendable value. writeValidators writes path plus ".new" and renames
 * it over the file, or removes the file when there is nothing fit to keep.
 */
#include "feeds/refresh_validators.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace rindle::feeds {

namespace {

constexpr std::string_view kUrl = "url ";
constexpr std::string_view kEtag = "etag ";
constexpr std::string_view kLastModified = "last-modified ";
// Values longer than this are refused by sendable.
constexpr std::size_t kMaxValue = 8192;

// A value we are willing to put back into a request header.
bool sendable(std::string_view value) {
    // This rejects C0 control bytes and DEL; bytes of 0x80 and above pass.
    if (value.size() > kMaxValue) return false;
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::filesystem::path validatorsPathFor(const std::filesystem::path& storedCopy) {
    // A copy already named .validators gets no validators path, so the copy and its validators
    // file can never be the same file.
    if (storedCopy.empty() || storedCopy.extension() == ".validators") return {};
    std::filesystem::path path = storedCopy;
    path.replace_extension(".validators");
    return path;
}

std::optional<StoredValidators> readValidators(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    StoredValidators v;
    bool haveUrl = false;
    std::string line;
    // getline strips only the LF. A CR left before it stays in the value, and sendable then
    // rejects etag and lastModified values that carry it.
    while (std::getline(in, line)) {
        std::string_view l = line;
        auto take = [&](std::string_view key, std::string& out) {
            if (!l.starts_with(key)) return false;
            out = std::string(l.substr(key.size()));
            return true;
        };
        // When a key repeats, the later line wins. An empty line matches no key and makes the file
        // unreadable.
        if (take(kUrl, v.url)) {
            haveUrl = true;
        } else if (!take(kEtag, v.etag) && !take(kLastModified, v.lastModified)) {
            return std::nullopt;
        }
    }
    if (!haveUrl || !sendable(v.etag) || !sendable(v.lastModified)) return std::nullopt;
    return v;
}

bool writeValidators(const std::filesystem::path& path, const StoredValidators& validators) {
    if (path.empty()) return false;
    if (validators.empty() || !sendable(validators.etag) || !sendable(validators.lastModified) ||
        validators.url.find_first_of("\r\n") != std::string::npos) {
        removeValidators(path);
        return true;
    }
    std::ostringstream text;
    text << kUrl << validators.url << '\n';
    if (!validators.etag.empty()) text << kEtag << validators.etag << '\n';
    if (!validators.lastModified.empty()) text << kLastModified << validators.lastModified << '\n';

    // The temporary file sits in the same directory, so the rename below replaces the file in one
    // step.
    std::filesystem::path temp = path;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text.str()) || !out.flush()) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void removeValidators(const std::filesystem::path& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace rindle::feeds
