/*
 * Answers the offer's table questions by walking a cursor from the first visible record.
 */
#include "intercept/catalogue_lookup.h"

#include "store/catalogue.h"

namespace rindle::intercept {

bool feedLinkKnown(dbf::Table& feeds, const std::string& address) {
    dbf::Cursor c(feeds);
    bool found = false;
    for (bool more = c.first(); more; more = c.next())
        if (c.text(store::feed_col::LINK) == address) found = true;
    return found;
}

bool tableEmpty(dbf::Table& table) {
    dbf::Cursor c(table);
    return !c.first();
}

}  // namespace rindle::intercept
