// libFuzzer target for the feed reader: any bytes are written to a file, loaded with
// LoadFeedDocument as a local feed source, read as a feed and stored as a windows-1251 copy
// with the stylesheet instruction, as the add-feed job does. The stored copy must load again
// and give the same channel information as the original.
#include "feeds/feed_reader.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "feeds/stored_copy.h"
#include "platform/prompter.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class SilentPrompter : public rindle::platform::Prompter {
public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
};

// One application directory for the whole run.
const fs::path& appDir() {
    static const fs::path dir = [] {
        static const rindle::fuzz::ScratchFolder scratch("rindle-fuzz");
        fs::create_directories(scratch.path() / "Feeds");
        return scratch.path();
    }();
    return dir;
}

// A broken promise of the reader or the stored copy: said, then the scratch folder goes (an
// abort skips the destructors) and the run stops.
[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::error_code ec;
    fs::remove_all(appDir(), ec);
    abort();
}

void compare(const char* what, const std::string& before, const std::string& after) {
    if (before != after)
        finding(std::string("stored copy changes the ") + what + ": \"" + before + "\" became \"" +
                after + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path source = appDir() / "download.xml";
    rindle::fuzz::writeInput(source, data, size);
    rindle::platform::xml::LoadResult loaded = rindle::feeds::LoadFeedDocument(source.string());
    if (!loaded.ok()) return 0;
    const rindle::feeds::ChannelInfo info = rindle::feeds::ReadChannelInfo(loaded.document);
    if (info.description.empty() && !info.title.empty())
        finding("a description that does not fall back to the title");

    SilentPrompter prompter;
    const auto stored =
        rindle::feeds::StoreFeedCopy(loaded.document, appDir(), "\\Feeds\\1.xml", prompter);
    if (!stored.ok) return 0;  // a document the encoder cannot write is refused, not stored
    const auto again = rindle::feeds::LoadFeedDocument((appDir() / "Feeds" / "1.xml").string());
    if (!again.ok()) finding("stored copy does not load: " + again.error);
    const rindle::feeds::ChannelInfo reread = rindle::feeds::ReadChannelInfo(again.document);
    compare("title", info.title, reread.title);
    compare("description", info.description, reread.description);
    compare("language", info.language, reread.language);
    return 0;
}
