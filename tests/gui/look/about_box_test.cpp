/*
 * Tests the About dialog: the version line built from the executable's version digits, the update
 * links that open through a replaceable URL opener, and closing by key. The fixture sends
 * WebLink's opener into a list so no browser starts, and clears it afterwards so no later test
 * calls into a destroyed fixture.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "look/widgets/form8.h"
#include "look/widgets/web_link.h"
#include "rindle_version.h"
#include "support/temp_dir.h"

namespace rindle::look {
namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest() {
        WebLink::setOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
    }
    ~AboutBoxTest() override { WebLink::setOpener(nullptr); }

    test::TempDir app;
    std::vector<QString> opened;
};

TEST_F(AboutBoxTest, VersionLineComesFromTheExecutablesVersionDigits) {
    const std::filesystem::path program = std::filesystem::path(RINDLE_APP_DIR) / "rindle";
    TForm8 about(nullptr, program, app.path());
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.sLabel1->text(), "Rindle");
    // Single characters of the digits: the first, the second and the fourth.
    const std::string digits =
        std::to_string(RINDLE_VERSION_MAJOR) + std::to_string(RINDLE_VERSION_MINOR) +
        std::to_string(RINDLE_VERSION_RELEASE) + std::to_string(RINDLE_VERSION_BUILD);
    const std::string expected = std::string("Version ") + digits[0] + "." + digits[1] + " build " +
                                 (digits.size() > 3 ? std::string(1, digits[3]) : "");
    EXPECT_EQ(about.sLabel2->text().toStdString(), expected);

    // A program that does not exist gives all zeros.
    TForm8 unversioned(nullptr, app / "no-such-program", app.path());
    EXPECT_EQ(unversioned.sLabel2->text(), "Version 0.0 build 0");
}

TEST_F(AboutBoxTest, UpdatesOpensTheProductPageOfTheConfiguredHost) {
    test::writeFile(app / "rindle.conf", "update_host=updates.example.org\n");
    TForm8 about(nullptr, app / "none", app.path());
    about.show();
    QTest::mouseClick(about.sWebLabel2, Qt::RightButton);
    EXPECT_TRUE(opened.empty()) << "only the left button opens";
    // A press alone is enough: the assertion below counts the open without any release.
    QTest::mousePress(about.sWebLabel2, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://updates.example.org/products/rindle/");
    EXPECT_EQ(about.sWebLabel1->text(), "http://updates.example.org/");
    EXPECT_TRUE(about.sWebLabel1->isVisible());

    // An empty host disables the link and hides the address label.
    test::writeFile(app / "rindle.conf", "update_host=\n");
    TForm8 noHost(nullptr, app / "none", app.path());
    noHost.show();
    QTest::mousePress(noHost.sWebLabel2, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1u) << "no host, no page";
    EXPECT_FALSE(noHost.sWebLabel1->isVisible()) << "no host, no address shown";
}

TEST_F(AboutBoxTest, EnterOrEscapeOnOkClosesTheBox) {
    TForm8 about(nullptr, app / "none", app.path());
    // Return, Escape and keypad Enter are each tried on the same dialog.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
        bool wasOpen = false;
        // The zero timer fires inside exec()'s event loop, so the check and the key press happen
        // while the dialog is modal, and exec returns once the key closes it.
        QTimer::singleShot(0, &about, [&] {
            wasOpen = about.isVisible();
            about.sBitBtn1->setFocus();
            QTest::keyClick(about.sBitBtn1, key);
        });
        about.exec();
        EXPECT_TRUE(wasOpen);
        EXPECT_FALSE(about.isVisible()) << key;
    }
}

}  // namespace
}  // namespace rindle::look
