#pragma once
// The UI command channel as the workers see it: a command and an argument, delivered
// synchronously to the user-interface thread. Workers hold a UiCommandSink and never touch
// widgets; the main window implements it, tests use a recording sink.
#include <optional>
#include <string>

namespace rindle::app {

struct UiCommand {
    // Empty optional = the "null" command of the two commands identified by their argument
    // ("UpdateZorvex", "start_refresh"). An empty argument reads as "".
    std::optional<std::string> command;
    std::string argument;

    static UiCommand byArgument(std::string argument) {
        return {std::nullopt, std::move(argument)};
    }
    static UiCommand make(std::string command, std::string argument = {}) {
        return {std::move(command), std::move(argument)};
    }
    bool operator==(const UiCommand&) const = default;
};

class UiCommandSink {
public:
    virtual ~UiCommandSink() = default;
    // Returns only after the command was carried out (or failed and was reported) on the
    // user-interface thread.
    virtual void send(const UiCommand& command) = 0;
};

}  // namespace rindle::app
