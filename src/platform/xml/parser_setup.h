#pragma once
// The one place that decides how libxml2 is set up and how documents are parsed.
//
// Thread safety: libxml2 2.9 keeps its error handlers and parser defaults per thread once
// xmlInitParser has run; documents are independent of each other, so any thread may load,
// read and save its own documents. A single document must not be used by two threads at once.

namespace rindle::platform::xml {

// Parser options for every document the program reads: no network access, no DTD loading,
// no entity substitution (external entities are never read), CDATA merged into text (so
// saving in a single-byte encoding keeps its characters). White-space-only text is kept by
// the parser; the loaders remove it afterwards (detail::sanitize).
int parseOptions();

// Initialises libxml2 once for the process and silences its generic error printing for the
// calling thread (errors are reported as values instead). Idempotent and cheap; every load
// calls it, and worker threads may call it at their start.
void prepareThread();

}  // namespace rindle::platform::xml
