#include "store/catalogue.h"

namespace rindle::store {

void SaveExpansionState(dbf::Table& directories, const ExpansionTree& tree) {
    dbf::Cursor c(directories);
    if (!c.first()) return;
    for (int i = 0; i < tree.nodeCount(); ++i) {
        if (!tree.isDirectory(i)) continue;
        // A node that knows its record needs no lookup by titles, which cannot tell apart two
        // directories of one title and level under one top-level directory.
        int id;
        if (auto known = tree.directoryId(i))
            id = *known;
        else
            id = FindDirectoryId(directories, tree.topLevelText(i), tree.text(i), tree.level(i));
        if (id == 0 || !c.locate(id)) continue;
        c.edit();
        c.set("OPENCLOSE", tree.isExpanded(i) ? "1" : "0");
        c.post();
    }
}

}  // namespace rindle::store
