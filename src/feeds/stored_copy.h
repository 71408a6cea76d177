#pragma once
// Stored copies of feeds: Feeds/<ID>.xml below the application directory, the downloaded
// document re-encoded as windows-1251 with the stylesheet instruction at the start of its
// second line and CR LF line breaks.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prompter.h"
#include "platform/xml/document.h"

namespace rindle::feeds {

inline constexpr std::string_view kStylesheetInstruction =
    "<?xml-stylesheet type='text/xsl' href='feeds.xsl'?>";
inline constexpr const char* kStoredCopyEncoding = "windows-1251";
inline constexpr const char* kFeedsFolder = "Feeds";
inline constexpr const char* kRewriteTempName = "temp.bak";
inline constexpr std::size_t kRewritePieceLength = 254;

// The FILENAME text of the feed with this ID: "\Feeds\12.xml" for 12.
std::string StoredCopyFileName(long long id);

// Where a FILENAME text (backslashes or slashes) leads below appDir; empty when it would lead
// anywhere but a file inside appDir/Feeds.
std::filesystem::path ResolveStoredCopy(const std::filesystem::path& appDir,
                                        std::string_view filename);

struct StoreResult {
    bool ok = false;
    std::string error;  // on failure, for people
};

// Saves the loaded document as windows-1251 (declaration keeps version and standalone) to
// the stored copy named by `filename`, then adds the stylesheet instruction with
// InsertStylesheet. A name outside Feeds/ is refused like a file that cannot be written.
StoreResult StoreFeedCopy(const platform::xml::Document& document,
                          const std::filesystem::path& appDir, std::string_view filename,
                          platform::Prompter& prompter);

// Rewrites the stored copy through Feeds/temp.bak: the instruction goes directly behind the
// first piece (a line, read in pieces of at most 254 characters) that contains "?xml", or at
// the very start when none does; every line break becomes CR LF. Shows "Cannot open input
// file." / "Cannot open output file." when a file cannot be opened. False on failure.
bool InsertStylesheet(const std::filesystem::path& appDir, std::string_view filename,
                      platform::Prompter& prompter);

}  // namespace rindle::feeds
