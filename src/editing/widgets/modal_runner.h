#pragma once
// How the editing dialogs and the file-open dialog are shown. The program runs them modally;
// GUI tests put a script in their place, so no test ever waits on a real modal loop.
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace rindle::editing {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows `dialog` modally and returns when it was closed.
    virtual void run(QDialog& dialog) = 0;
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // Asks for one existing file; its path, or nothing when the user cancelled.
    virtual std::optional<QString> pickOpenFile(QWidget* parent, const QString& filter) = 0;
};

// Substitutes (nullptr restores the real dialogs). Not owned.
void setModalRunner(ModalRunner* runner);
void setFilePicker(FilePicker* picker);

// Shows `dialog` modally through the runner in force.
void runModal(QDialog& dialog);
// The file-open dialog through the picker in force; `filter` in Qt's form.
std::optional<QString> pickOpenFile(QWidget* parent, const QString& filter);

// Converts a filter list written as "Label|patterns|Label|patterns" into Qt's
// "Label;;Label" form. Qt puts the patterns in brackets itself, so a label that already shows
// its patterns is kept as it is, and "*.*" becomes "*" (every file, with or without a dot).
QString qtFileFilter(const char* pairs);

}  // namespace rindle::editing
