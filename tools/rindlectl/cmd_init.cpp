// rindlectl init [DIR]: the empty catalogue tables and folders of an application directory.
#include <iostream>

#include "commands.h"
#include "store/catalogue.h"

namespace {

int runInit(const rindlectl::Invocation& inv) {
    if (inv.args.size() > 1) {
        std::cerr << "usage: rindlectl init [DIR]\n";
        return 2;
    }
    const std::filesystem::path dir =
        inv.args.empty() ? inv.appDir : std::filesystem::path(inv.args[0]);
    rindle::store::Catalogue::createEmpty(dir);
    std::cout << "created the catalogue tables in " << (dir / "Data").string() << "\n";
    return 0;
}

const rindlectl::CommandRegistration registration(
    "init", "init [DIR]                  create the empty catalogue tables (never overwrites)",
    runInit);

}  // namespace
