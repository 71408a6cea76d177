// rindlectl: the catalogue without a display, for scripts, benchmarks and headless users.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

#include "commands.h"

namespace rindlectl {
// The function-local static is built on first use, so it exists whenever the static
// CommandRegistration objects in other files push into it, whatever their initialisation order.
std::vector<Command>& commandRegistry() {
    static std::vector<Command> registry;
    return registry;
}
}  // namespace rindlectl

namespace {

std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    // On Linux this link gives the running executable's path. If reading it fails, argv[0] is made
    // absolute against the current directory instead.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0);
    return self.parent_path();
}

int usage(std::ostream& out, int status) {
    out << "usage: rindlectl [--appdir DIR] COMMAND [ARGS...]\n\ncommands:\n";
    // The registry is copied, so sorting for display does not reorder the shared vector.
    auto commands = rindlectl::commandRegistry();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands) out << "  " << c.usage << "\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    rindlectl::Invocation inv;
    inv.appDir = executableDir(argv[0]);
    int i = 1;
    // "--appdir" is recognised only as the very first argument.
    if (i < argc && std::strcmp(argv[i], "--appdir") == 0) {
        if (i + 1 >= argc) {
            std::cerr << "rindlectl: --appdir needs a directory\n";
            return 2;
        }
        inv.appDir = argv[i + 1];
        i += 2;
    }
    if (i >= argc) return usage(std::cerr, 2);
    const std::string name = argv[i++];
    // Help is handled before the registry lookup. It writes to stdout and exits with 0.
    if (name == "help" || name == "--help" || name == "-h") return usage(std::cout, 0);
    for (; i < argc; ++i) inv.args.emplace_back(argv[i]);

    for (const auto& c : rindlectl::commandRegistry()) {
        if (c.name != name) continue;
        // An exception thrown by a command becomes one message on stderr and exit 1.
        try {
            return c.run(inv);
        } catch (const std::exception& e) {
            std::cerr << "rindlectl " << name << ": " << e.what() << "\n";
            return 1;
        }
    }
    // An unknown name gives an error message, then the usage list, and exit 2.
    std::cerr << "rindlectl: unknown command '" << name << "'\n";
    return usage(std::cerr, 2);
}
