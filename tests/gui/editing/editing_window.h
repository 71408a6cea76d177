#pragma once
// The real main window over a temporary application directory, with its message boxes
// answered by a scripted prompter and its modal dialogs and file-open dialog by a script.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/form1.h"
#include "editing/widgets/form2.h"
#include "editing/widgets/form3.h"
#include "editing/widgets/form4.h"
#include "editing/widgets/modal_runner.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::editing::test {

using Texts = std::vector<std::string>;

// Each modal dialog shown runs the next step of the script; a dialog nobody expected fails
// the test and is cancelled.
class ScriptedDialogs : public ModalRunner, public FilePicker {
public:
    using Step = std::function<void(QDialog&)>;
    void then(Step step) { steps_.push_back(std::move(step)); }
    void run(QDialog& dialog) override;
    std::optional<QString> pickOpenFile(QWidget*, const QString& filter) override {
        filters.push_back(filter);
        return file;
    }
    bool done() const { return steps_.empty(); }

    std::vector<QString> shown;  // window titles, in order
    std::optional<QString> file;
    std::vector<QString> filters;

private:
    std::deque<Step> steps_;
};

class EditingWindow : public ::testing::Test {
protected:
    EditingWindow();
    ~EditingWindow() override;

    // Records written before the window opens (the window packs the tables exclusively).
    void addDir(int id, const std::string& title, int level, int parent, int top);
    void addFeed(int id, const std::string& title, int dirId, const std::string& link);

    // Builds the window and its dialogs and waits for the first tree load.
    void open();
    // Polls until no tree loader, add-feed or refresh job is registered.
    bool waitIdle(int ms = 20000);
    // The node at a path of node texts ("News/Tech/LWN"), -1 when there is none.
    int nodeAt(const std::string& path) const;
    void select(const std::string& path);
    // The window's tree as "text" lines indented by two blanks a level.
    Texts treeLines() const;
    // A column of a table as texts, read from disk afresh.
    Texts column(bool feedsTable, int position) const;

    app::TForm1& w() { return *window_; }
    TForm2& form2() { return *Form2; }
    TForm3& form3() { return *Form3; }
    TForm4& form4() { return *Form4; }

    rindle::test::TempDir app_;
    rindle::test::ScriptedPrompter prompter;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<app::TForm1> window_;
};

// Script steps.
ScriptedDialogs::Step nameDialog(std::string name);  // types the name, presses Enter
ScriptedDialogs::Step cancelDialog();                // Escape
// Fills the add-feed dialog and presses OK.
ScriptedDialogs::Step addFeedDialog(std::string name, std::string url);

}  // namespace rindle::editing::test
