#pragma once
// Message boxes of the desktop program. Real boxes are modal QMessageBoxes shown on the
// user-interface thread: a call from a worker is marshalled there and returns once the user
// closed the box. Every box is captioned with the application title.
//
// One process-wide prompter serves the whole program (boxPrompter()); GUI tests put a scripted
// one in its place with setBoxPrompter(), so no test ever waits on a real box. With the
// environment variable RINDLE_BOXES=stderr the program writes every box to stderr instead and
// answers OK, which is how the process tests watch start-up without a user.
#include <string>

#include "platform/prompter.h"

namespace rindle::platform {

class QtPrompter : public Prompter {
public:
    void message(const std::string& text) override;
    bool confirm(const std::string& text) override;
};

// Writes "<kind> [<caption>] <text>" lines to stderr and answers OK.
class StderrPrompter : public Prompter {
public:
    void message(const std::string& text) override;
    bool confirm(const std::string& text) override;
};

// The application title: the caption of boxes (set at start-up, then to the versioned title).
void setApplicationTitle(const std::string& title);
std::string applicationTitle();

// The prompter in force: the substitute when one is set, the stderr prompter under
// RINDLE_BOXES=stderr, otherwise the real boxes.
Prompter& boxPrompter();
// Asks whichever prompter is in force at each box, not the one in force when it was made: for
// objects that outlive a test's substitute prompter (a worker given up at closing).
class BoxesInForce : public Prompter {
public:
    void message(const std::string& text) override { boxPrompter().message(text); }
    bool confirm(const std::string& text) override { return boxPrompter().confirm(text); }
};

// Puts `prompter` in place of the real boxes (nullptr restores them). Not owned.
void setBoxPrompter(Prompter* prompter);

// The framework's error box (critical icon, OK, application title as caption) for an error
// that escaped a handler or start-up. A substitute prompter receives it as a message.
void showErrorBox(const std::string& text);

// A top-most error box without owner and with its own caption, for the one message shown
// before the application's windows exist ("The program is already started.").
void showStandaloneError(const std::string& caption, const std::string& text);

// True when boxes go to stderr (RINDLE_BOXES=stderr).
bool boxesToStderr();

}  // namespace rindle::platform
