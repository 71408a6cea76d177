// rindlectl refresh [--title TITLE] [--verbose]: one refresh pass over the catalogue.
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "commands.h"
#include "feeds/refresh_job.h"
#include "platform/prompter.h"
#include "store/catalogue.h"

namespace {

// Shows the pass as one line on a terminal, rewritten at each record; silent otherwise.
class ProgressLine : public rindle::app::UiCommandSink {
public:
    // Whether stderr is a terminal is decided once, here. When it is not, send ignores every
    // command, so redirected output carries no progress text.
    ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

    // State is kept across commands. "Progress1" sets the counter and "Progress3" sets the title.
    // "Progress2" carries the percent and redraws using the latest counter and title. "close"
    // erases the line.
    void send(const rindle::app::UiCommand& command) override {
        if (!terminal_ || !command.command) return;
        const std::string& name = *command.command;
        if (name == "Progress1") {
            // Only the text before the first newline is kept. If there is no newline, find returns
            // npos and the whole argument is kept.
            counter_ = command.argument.substr(0, command.argument.find('\n'));
        } else if (name == "Progress3") {
            title_ = command.argument;
        } else if (name == "Progress2") {
            draw("[" + command.argument + "%] " + counter_ + "  " + title_);
        } else if (name == "close") {
            std::cerr << "\r\033[K" << std::flush;
        }
    }

private:
    void draw(std::string line) {
        winsize size{};
        std::size_t width = 80;
        // If the ioctl fails or reports one column or fewer, the width stays at 80.
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) width = size.ws_col;
        // The line is cut to width - 1 bytes, for example 79 for an 80-column terminal, so it does
        // not reach the last column. The cut counts bytes, not displayed characters.
        if (line.size() >= width) line.resize(width - 1);
        // Do not leave half a UTF-8 sequence at the cut.
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
            line.pop_back();
        // Once trailing continuation bytes are gone, a lead byte of 0xC0 or above left at the end
        // starts an incomplete sequence, so it is dropped too.
        if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xC0) line.pop_back();
        // "\r" returns to column 0 and "\033[K" erases to the end of the line, so a shorter line
        // leaves no leftover text from the previous one.
        std::cerr << "\r\033[K" << line << std::flush;
    }

    bool terminal_;
    std::string counter_;
    std::string title_;
};

class StderrPrompter : public rindle::platform::Prompter {
public:
    void message(const std::string& text) override { std::cerr << "\n" << text << "\n"; }
    bool confirm(const std::string& text) override {
        std::cerr << "\n" << text << "\n";
        // Every confirmation is answered no, without reading any input.
        return false;
    }
};

int runRefresh(const rindlectl::Invocation& inv) {
    std::string target(rindle::feeds::kRefreshAll);
    bool verbose = false;
    for (std::size_t i = 0; i < inv.args.size(); ++i) {
        // A "--title" with no word after it falls through to the usage error.
        if (inv.args[i] == "--title" && i + 1 < inv.args.size()) {
            target = inv.args[++i];
        } else if (inv.args[i] == "--verbose") {
            verbose = true;
        } else {
            std::cerr << "usage: rindlectl refresh [--title TITLE] [--verbose]\n";
            return 2;
        }
    }

    rindle::store::Catalogue catalogue(inv.appDir);
    catalogue.open();
    ProgressLine progress;
    StderrPrompter prompter;
    rindle::feeds::RefreshEnvironment env{catalogue, progress, prompter};
    const rindle::feeds::RefreshSummary summary = rindle::feeds::runRefreshJob(target, env);

    if (verbose)
        for (const std::string& failure : summary.failures) std::cerr << failure << "\n";
    std::cout << "refreshed " << summary.refreshed << " of " << summary.selected << " feeds, "
              << summary.failed << " failed\n";
    // The exit status is 1 if any feed failed, even when others were refreshed.
    return summary.failed == 0 ? 0 : 1;
}

const rindlectl::CommandRegistration registration(
    "refresh",
    "refresh [--title TITLE] [--verbose]   download the feeds again (all, or those titled TITLE)",
    runRefresh);

}  // namespace
