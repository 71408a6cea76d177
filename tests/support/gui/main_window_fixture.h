#pragma once
// A main window over a fresh temporary application directory, with its boxes answered by a
// scripted prompter. "/bin/ls" stands for an executable without version information. The
// window is closed as the program closes it, after its start-up workers have ended.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "app/widgets/form1.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::test {

class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() {
        store::Catalogue::createEmpty(app.path());
        platform::setBoxPrompter(&prompter);
    }
    ~MainWindowFixture() override {
        closeWindow();
        platform::setBoxPrompter(nullptr);
    }

    // A field of the settings record, written before the window reads it.
    void setSetting(const char* field, const std::string& text) {
        store::Catalogue cat(app.path());
        cat.open();
        dbf::Cursor c(cat.settings());
        ASSERT_TRUE(c.first());
        c.edit();
        c.set(field, text);
        c.post();
    }
    // The settings record as another program would read it: from the file, afresh.
    std::string storedSetting(int column) {
        store::Catalogue cat(app.path());
        cat.open();
        dbf::Cursor c(cat.settings());
        return c.first() ? c.text(column) : std::string("(no record)");
    }

    // Opens the window and waits until the tree loader and the update check have ended; what
    // the boxes showed until then is kept in `prompter`.
    app::TForm1& open() {
        window = std::make_unique<app::TForm1>(app.path(), "/bin/ls");
        EXPECT_TRUE(waitIdle());
        return *window;
    }
    bool waitIdle() {
        return QTest::qWaitFor(
            [this] { return !window->TreeThread.isSet() && !window->UpdateThread.isSet(); }, 20000);
    }
    void closeWindow() {
        if (!window) return;
        waitIdle();
        window->FormClose();
        window.reset();
    }

    TempDir app;
    ScriptedPrompter prompter;
    std::unique_ptr<app::TForm1> window;
};

}  // namespace rindle::test
