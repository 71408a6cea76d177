// rindlectl probe SOURCE: what the reader finds in a feed, as one line of UTF-8 JSON.
#include <iostream>
#include <string>

#include "commands.h"
#include "feeds/feed_reader.h"
#include "platform/http/fetch.h"

namespace {

// JSON string escaping; the text is UTF-8 already (libxml2 gives nothing else).
std::string jsonString(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    // Iterating as unsigned char keeps bytes of 0x80 and above, which are UTF-8 multibyte parts,
    // above the 0x20 test, so they are copied through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

int runProbe(const rindlectl::Invocation& inv) {
    if (inv.args.size() != 1) {
        std::cerr << "usage: rindlectl probe SOURCE\n";
        return 2;
    }
    // The HTTP layer is initialised first because SOURCE may be a URL as well as a path.
    rindle::platform::http::globalInit();
    const rindle::platform::xml::LoadResult loaded = rindle::feeds::LoadFeedDocument(inv.args[0]);
    // On a load failure nothing is written to stdout, so a caller never gets partial JSON.
    if (!loaded.ok()) {
        std::cerr << "Not loaded: " << loaded.error << "\n";
        return 1;
    }
    const rindle::feeds::ChannelInfo info = rindle::feeds::ReadChannelInfo(loaded.document);
    // All three keys are always printed. A field that is empty comes out as "".
    std::cout << "{\"title\":" << jsonString(info.title)
              << ",\"description\":" << jsonString(info.description)
              << ",\"language\":" << jsonString(info.language) << "}\n";
    return 0;
}

const rindlectl::CommandRegistration registration(
    "probe", "probe SOURCE   load a feed (URL or path) and print its title, description, language",
    runProbe);

}  // namespace
