#pragma once
// Whether a document's markup can be written in a given encoding. A character the encoding
// lacks is written as a character reference; in text and attribute values that is the same
// character, in a name or a processing instruction's target it makes the written document not
// well-formed. (In comments and instruction data it stays literal text: harmless.)
#include <string>

struct _xmlDoc;

namespace rindle::platform::xml::detail {

// True when every element and attribute name, namespace prefix and processing instruction
// target of `doc` can be written in `encoding`. Otherwise false, with the offending name in
// *error. An encoding the system does not know is left to the writer to refuse.
bool markupFitsEncoding(_xmlDoc* doc, const std::string& encoding, std::string* error);

}  // namespace rindle::platform::xml::detail
