#pragma once
// Defusing a freshly parsed document before anyone reads it.

struct _xmlDoc;

namespace rindle::platform::xml::detail {

// Removes every entity reference node (in content and in attribute values) and the internal
// and external DTD subsets, and drops text nodes that hold only white space outside
// xml:space="preserve". libxml2 keeps references to internal entities as nodes and expands
// them later without its amplification checks (a 100 KB entity referenced thousands of
// times becomes gigabytes when the text is read, saved or transformed); without the nodes
// and the declarations there is nothing left to expand.
void sanitize(_xmlDoc* doc);

}  // namespace rindle::platform::xml::detail
