/*
 * Tests the skins dialog and the applying of skins. The fixture makes two skin folders and one
 * plain file under the skin directory, and clears the application style sheet afterwards so a skin
 * never carries over into another test. runDialog shows the dialog modally and runs each test's
 * actions from a zero timer inside its event loop. The tests check the list and the Answer field,
 * that url(skin:...) pictures resolve in the skin's folder, that Off or unknown names clear the
 * sheet, and that the shipped skins parse without style warnings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "look/skins.h"
#include "look/widgets/form9.h"
#include "look/widgets/skin_apply.h"
#include "support/temp_dir.h"

namespace rindle::look {
namespace {

class SkinsDialogTest : public ::testing::Test {
protected:
    SkinsDialogTest() {
        for (const char* name : {"Blue", "Green"})
            std::filesystem::create_directories(skinDirectory(app.path()) / name);
        // A plain file beside the folders checks that only directories are listed.
        test::writeFile(skinDirectory(app.path()) / "notes.txt", "a plain file");
    }
    ~SkinsDialogTest() override { qApp->setStyleSheet(QString()); }

    // Gives every combo entry in order, Off included.
    QStringList listed(const TForm9& dialog) const {
        QStringList names;
        for (int i = 0; i < dialog.sComboBox1->count(); ++i)
            names << dialog.sComboBox1->itemText(i);
        return names;
    }
    // Opens the dialog as the "Skins" command does and lets `act` work on it while it is open.
    void runDialog(TForm9& dialog, const std::function<void()>& act) {
        // Answer is reset before each run, so a Yes afterwards can only come from this run.
        dialog.Answer = "No";
        QTimer::singleShot(0, &dialog, [&] {
            act();
            // Rejecting a dialog that is still open ends exec(), so the test cannot hang.
            if (dialog.isVisible()) dialog.reject();  // a test that left it open
        });
        dialog.exec();
    }

    test::TempDir app;
};

TEST_F(SkinsDialogTest, ListsTheSkinFoldersThenOffAndShowsTheFirst) {
    TForm9 dialog(nullptr, app.path());
    EXPECT_EQ(dialog.windowTitle(), "Skins");
    EXPECT_EQ(dialog.size(), QSize(264, 144));
    const QStringList names = listed(dialog);
    ASSERT_EQ(names.size(), 3) << "the plain file is not listed";
    EXPECT_EQ(names.last(), "Off");
    std::vector<std::string> expected = listSkins(app.path()).names;
    // The expected order comes from listSkins rather than being written out here.
    EXPECT_EQ(names.first().toStdString(), expected.front());
    EXPECT_EQ(dialog.sComboBox1->currentText(), names.first());

    // A missing folder lists only Off and leaves no current text.
    TForm9 none(nullptr, app / "nowhere");
    EXPECT_EQ(listed(none), QStringList{"Off"});
    EXPECT_EQ(none.sComboBox1->currentText(), "");
}

TEST_F(SkinsDialogTest, EnterInTheBoxAcceptsEscapeLeavesTheAnswerAndTheTextStays) {
    TForm9 dialog(nullptr, app.path());
    runDialog(dialog, [&] {
        dialog.sComboBox1->lineEdit()->selectAll();
        // A lowercase name that is not in the list, typed into the combo's editor.
        QTest::keyClicks(dialog.sComboBox1->lineEdit(), "off");
        QTest::keyClick(dialog.sComboBox1->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Answer, "Yes");
    EXPECT_EQ(dialog.sComboBox1->currentText(), "off");
    EXPECT_EQ(listed(dialog).size(), 3) << "a typed name is not added to the list";

    runDialog(dialog, [&] {
        // The combo keeps its text from one opening to the next.
        EXPECT_EQ(dialog.sComboBox1->currentText(), "off") << "kept from the last closing";
        QTest::keyClick(dialog.sComboBox1->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Answer, "No");

    // The OK button accepts just as Enter does.
    runDialog(dialog, [&] { QTest::mouseClick(dialog.sBitBtn1, Qt::LeftButton); });
    EXPECT_EQ(dialog.Answer, "Yes");
}

// Collects what Qt says about style sheets it cannot parse.
QStringList* gWarnings = nullptr;
void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Only warnings are kept; every other message is dropped and not passed to the previous
    // handler.
    if (gWarnings && type == QtWarningMsg) gWarnings->append(text);
}

TEST_F(SkinsDialogTest, AppliesASkinWithItsPicturesAndOffOrAnUnknownNameGivesThePlainLook) {
    const auto blue = skinDirectory(app.path()) / "Blue";
    QImage mark(8, 8, QImage::Format_ARGB32);
    mark.fill(QColor(0, 200, 0));
    ASSERT_TRUE(mark.save(QString::fromStdString((blue / "mark.png").string())));
    test::writeFile(blue / "skin.qss",
                    "QWidget#probe { background-color: #ff0000; }\n"
                    "QLabel#picture { image: url(skin:mark.png); }\n");

    QWidget probe;
    probe.setObjectName("probe");
    // A plain QWidget paints a style-sheet background only with this attribute.
    probe.setAttribute(Qt::WA_StyledBackground);
    probe.resize(20, 20);
    QLabel picture;
    picture.setObjectName("picture");
    picture.resize(8, 8);
    // grab() renders the widget without showing it; pixel (4, 4) lies inside both widgets.
    auto colourOf = [](QWidget& w) { return w.grab().toImage().pixelColor(4, 4); };

    EXPECT_TRUE(applySkin(app.path(), "Blue"));
    EXPECT_EQ(colourOf(probe), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(picture), QColor(0, 200, 0)) << "url(skin:...) found in the skin's folder";

    // A lowercase off, a folder with no skin.qss and a name with ../ must all fail and clear the
    // sheet.
    for (const char* plain : {"Off", "off", "Green", "../Blue"}) {
        // Blue is applied again each round, so the clearing is seen from a skinned state.
        applySkin(app.path(), "Blue");
        EXPECT_FALSE(applySkin(app.path(), plain)) << plain;
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << plain;
        EXPECT_NE(colourOf(probe), QColor(255, 0, 0)) << plain;
    }
}

TEST_F(SkinsDialogTest, SkinsCanBeSwitchedAfterOffWhileWidgetsComeAndGo) {
    for (const char* name : {"Blue", "Green"})
        test::writeFile(
            skinDirectory(app.path()) / name / "skin.qss",
            std::string("QPushButton { color: ") + (name[0] == 'B' ? "blue" : "green") + "; }\n");
    // A dialog made under one skin and never shown, as the program makes its dialogs at
    // start-up; Off, another skin, the dialog goes, and the skin changes once more.
    EXPECT_TRUE(applySkin(app.path(), "Blue"));
    // The button is a child of the dialog and is deleted with it.
    auto* hidden = new QDialog;
    new QPushButton(QStringLiteral("OK"), hidden);
    EXPECT_FALSE(applySkin(app.path(), "Off"));
    EXPECT_TRUE(applySkin(app.path(), "Green"));
    delete hidden;
    EXPECT_TRUE(applySkin(app.path(), "Blue"));
    EXPECT_FALSE(applySkin(app.path(), "Off"));
}

TEST_F(SkinsDialogTest, ShippedSkinsParseAndChangeTheLook) {
    const std::filesystem::path shipped = RINDLE_APP_DIR;
    const SkinList list = listSkins(shipped);
    ASSERT_GE(list.names.size(), 4u) << "three skins of our own and Off";
    QWidget window;
    window.resize(40, 40);
    // The colour without a skin, to compare each shipped skin against.
    const QColor plain = window.grab().toImage().pixelColor(20, 20);
    for (const auto& name : list.names) {
        if (name == kNoSkin) continue;
        QStringList warnings;
        gWarnings = &warnings;
        // The handler is installed only around applying and grabbing, so the warnings come from
        // this skin alone; it is restored before the checks.
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        EXPECT_TRUE(applySkin(shipped, name)) << name;
        window.ensurePolished();
        const QColor skinned = window.grab().toImage().pixelColor(20, 20);
        qInstallMessageHandler(previous);
        gWarnings = nullptr;
        EXPECT_TRUE(warnings.filter("style", Qt::CaseInsensitive).isEmpty())
            << name << ": " << warnings.join('\n').toStdString();
        // Each shipped skin must change the centre pixel of an otherwise plain window.
        EXPECT_NE(skinned, plain) << name;
    }
}

}  // namespace
}  // namespace rindle::look
