// rindlectl mkdir TITLE [--parent PATH]: a directory record by the rules of the "Create
// Directory" and "Create Subdirectory" commands. PATH is a directory path text (News\Tech).
#include <iostream>
#include <optional>

#include "commands.h"
#include "store/catalogue.h"
#include "store/directory_records.h"

namespace {

int usage() {
    std::cerr << "usage: rindlectl mkdir TITLE [--parent PATH]\n";
    return 2;
}

// Arguments are read in one pass: the first word that is not an option becomes TITLE, and
// "--parent" takes the word after it. A second TITLE, a repeated "--parent", or "--parent" as the
// last word gives the usage text and exit 2. For example, "mkdir News X" is rejected.
int runMkdir(const rindlectl::Invocation& inv) {
    std::optional<std::string> title, parent;
    for (std::size_t i = 0; i < inv.args.size(); ++i) {
        if (inv.args[i] == "--parent") {
            if (i + 1 >= inv.args.size() || parent) return usage();
            parent = inv.args[++i];
        } else if (!title) {
            title = inv.args[i];
        } else {
            return usage();
        }
    }
    if (!title) return usage();
    // An empty TITLE (for example "") passes the presence check above, so it is rejected here,
    // before the catalogue is opened.
    if (title->empty()) {
        std::cerr << "Input Name!!!\n";
        return 2;
    }

    rindle::store::Catalogue catalogue(inv.appDir);
    catalogue.open();
    auto& directories = catalogue.directories();
    rindle::store::DirectoryOutcome outcome;
    if (!parent) {
        outcome = rindle::store::createTopLevelDirectory(directories, *title);
    } else {
        const auto place = rindle::store::findDirectoryByPath(directories, *parent);
        // An id of 0 is how this code detects that PATH names no directory. Nothing is created in
        // that case, and the command exits with 1.
        if (place.id == 0) {
            std::cerr << "rindlectl mkdir: no directory " << *parent << "\n";
            return 1;
        }
        // The new subdirectory is placed using the parent's id, level and top-level id, all taken
        // from the path lookup.
        outcome = rindle::store::createSubdirectory(directories, *title, place.id, place.level,
                                                    place.topLevelId);
    }
    // Only a successful creation writes to stdout, and it writes just the new id, so scripts can
    // capture it.
    if (!outcome.created()) {
        std::cerr << rindle::store::kDirectoryExistsMessage << "\n";
        return 1;
    }
    std::cout << outcome.id << "\n";
    return 0;
}

const rindlectl::CommandRegistration registration(
    "mkdir", "mkdir TITLE [--parent PATH]  create a directory (PATH like News\\Tech)", runMkdir);

}  // namespace
