// Skins and About through the main window: the stored skin applied at start-up, the command
// "Skins" applying and storing the chosen name, and "About" from both menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "look/skins.h"
#include "look/widgets/form8.h"
#include "look/widgets/form9.h"
#include "support/gui/main_window_fixture.h"

namespace rindle::app {
namespace {

using rindle::test::MainWindowFixture;

constexpr const char* kBlueSheet = "QWidget#probe { background-color: #0000ff; }\n";

class WindowLook : public MainWindowFixture {
protected:
    WindowLook() {
        for (const char* name : {"Blue", "Green"})
            std::filesystem::create_directories(look::skinDirectory(app.path()) / name);
        test::writeFile(look::skinDirectory(app.path()) / "Blue" / "skin.qss", kBlueSheet);
    }
    ~WindowLook() override {
        look::Form8 = nullptr;
        look::Form9 = nullptr;
        closeWindow();
        qApp->setStyleSheet(QString());
    }

    // The dialogs as start-up creates them, after the main window.
    void createDialogs() {
        about = std::make_unique<look::TForm8>(nullptr, "/bin/ls", app.path());
        skins = std::make_unique<look::TForm9>(nullptr, app.path());
        look::Form8 = about.get();
        look::Form9 = skins.get();
    }

    // Runs the command while `act` works on the modal dialog it opens; `act` gets the dialog
    // that was open (null when none was).
    void whileModal(const std::function<void()>& command,
                    const std::function<void(QWidget*)>& act) {
        QTimer::singleShot(0, window.get(), [&] {
            QWidget* open = QApplication::activeModalWidget();
            act(open);
            if (open && open->isVisible()) open->close();  // a test that left it open
        });
        command();
        QTest::qWait(1);  // the timer has fired even when no dialog opened
    }
    // The "Skins" command, choosing `name` in the dialog and accepting with Enter.
    void chooseSkin(const QString& name) {
        whileModal([this] { window->Skins1->trigger(); },
                   [&](QWidget*) {
                       QLineEdit* edit = skins->sComboBox1->lineEdit();
                       edit->selectAll();
                       QTest::keyClicks(edit, name);
                       QTest::keyClick(edit, Qt::Key_Return);
                   });
    }
    std::string storedSkin() { return storedSetting(store::settings_col::SKIN); }

    std::unique_ptr<look::TForm8> about;
    std::unique_ptr<look::TForm9> skins;
};

TEST_F(WindowLook, StartUpAppliesTheStoredSkinAndOffOrAnUnknownNameLeavesThePlainLook) {
    const struct {
        const char* stored;
        const char* sheet;
    } cases[] = {{"Blue", kBlueSheet}, {"Off", ""}, {"off", ""}, {"Green", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        qApp->setStyleSheet(QStringLiteral("QWidget { color: red; }"));  // a skin of before
        setSetting("SKIN", c.stored);
        open();
        EXPECT_EQ(qApp->styleSheet().toStdString(), c.sheet);
        closeWindow();
    }
}

TEST_F(WindowLook, SkinsCommandAppliesAndStoresTheNameInTheBox) {
    open();
    createDialogs();
    EXPECT_EQ(storedSkin(), "Off");

    chooseSkin("Blue");
    EXPECT_EQ(qApp->styleSheet().toStdString(), kBlueSheet);
    EXPECT_EQ(storedSkin(), "Blue");

    // Escape: nothing changes, and the box keeps the name for the next opening.
    QString shown;
    whileModal([this] { window->Skins1Click(); },
               [&](QWidget*) {
                   shown = skins->sComboBox1->currentText();
                   QTest::keyClick(skins->sComboBox1->lineEdit(), Qt::Key_Escape);
               });
    EXPECT_EQ(shown, "Blue");
    EXPECT_EQ(qApp->styleSheet().toStdString(), kBlueSheet);
    EXPECT_EQ(storedSkin(), "Blue");

    // A name without a skin folder is stored all the same; the windows lose their skin.
    for (const char* name : {"off", "Off"}) {
        chooseSkin(name);
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << name;
        EXPECT_EQ(storedSkin(), name);
    }
}

TEST_F(WindowLook, SkinsCommandWaitsForTheTreeLoader) {
    window = std::make_unique<TForm1>(app.path(), "/bin/ls");
    createDialogs();
    ASSERT_TRUE(window->TreeThread.isSet());
    QWidget* opened = nullptr;
    whileModal([this] { window->Skins1Click(); }, [&](QWidget* open) { opened = open; });
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(prompter.shown(), std::vector<std::string>{"Loading... Please wait..."});
    EXPECT_EQ(storedSkin(), "Off");
}

TEST_F(WindowLook, AboutFromTheHelpAndTheTrayMenuOpensTheSameBox) {
    TForm1& w = open();
    createDialogs();
    for (QAction* item : {w.About1, w.About2}) {
        QWidget* opened = nullptr;
        whileModal([item] { item->trigger(); },
                   [&](QWidget* open) {
                       opened = open;
                       if (open) QTest::keyClick(about->sBitBtn1, Qt::Key_Return);
                   });
        EXPECT_EQ(opened, about.get()) << item->objectName().toStdString();
        EXPECT_FALSE(about->isVisible());
    }
    EXPECT_EQ(about->sLabel2->text(), "Version 0.0 build 0");
}

}  // namespace
}  // namespace rindle::app
