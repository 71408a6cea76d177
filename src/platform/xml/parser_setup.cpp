#include "platform/xml/parser_setup.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace rindle::platform::xml {

namespace {

// libxml2 reports some problems (encoding conversion while saving, for instance) through the
// generic handler, which prints to stderr; the caller sees the failed result instead.
void silentGeneric(void*, const char*, ...) {}
void silentStructured(void*, xmlErrorPtr) {}

}  // namespace

int parseOptions() {
    // Never XML_PARSE_NOENT or XML_PARSE_DTDLOAD: either makes libxml2 read external entities
    // or expand internal ones while building the tree. Nor XML_PARSE_NOBLANKS: it also drops
    // the blanks in front of a CR LF at the start of a text (" \r\nx" reads "\nx"), so a feed
    // with CR LF line breaks, and every stored copy, would lose them; the loaders drop
    // white-space-only text nodes after parsing instead.
    return XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
}

void prepareThread() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    thread_local bool ready = false;
    if (ready) return;
    xmlSetGenericErrorFunc(nullptr, silentGeneric);
    xmlSetStructuredErrorFunc(nullptr, silentStructured);
    ready = true;
}

}  // namespace rindle::platform::xml
