#pragma once
// Sub-command registry of rindlectl. Each cmd_*.cpp registers itself with a static
// CommandRegistration, so adding a command never touches main.cpp.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rindlectl {

struct Invocation {
    std::filesystem::path appDir;   // --appdir, or the directory of the executable
    std::vector<std::string> args;  // arguments after the command name
};

using CommandFn = std::function<int(const Invocation&)>;

struct Command {
    std::string name;
    std::string usage;  // one line, shown by `rindlectl help`
    CommandFn run;
};

std::vector<Command>& commandRegistry();

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage, CommandFn run) {
        commandRegistry().push_back({std::move(name), std::move(usage), std::move(run)});
    }
};

}  // namespace rindlectl
