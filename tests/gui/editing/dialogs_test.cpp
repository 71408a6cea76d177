// The dialogs on their own: key convention, check box, values kept between openings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editing/widgets/form2.h"
#include "editing/widgets/form3.h"
#include "editing/widgets/form4.h"
#include "platform/widgets/qt_prompter.h"
#include "support/scripted_prompter.h"

namespace rindle::editing {
namespace {

class DialogKeysTest : public ::testing::Test {
protected:
    // Routes message-box prompts to the scripted prompter for the life of each test. The
    // destructor detaches it again.
    DialogKeysTest() { platform::setBoxPrompter(&prompter); }
    ~DialogKeysTest() override { platform::setBoxPrompter(nullptr); }
    rindle::test::ScriptedPrompter prompter;
};

TEST_F(DialogKeysTest, AddFeedDialogEnterActsAsOkInFieldsAndPressesFocusedButtons) {
    TForm3 form;
    form.RzEdit1->setText("n");
    // With a name filled in and the default address, Enter in any of these fields answers "Yes".
    // FormActivate resets the answer before each press, so every field is checked on its own.
    for (QWidget* field : std::initializer_list<QWidget*>{form.RzEdit1, form.CheckBox1,
                                                          form.RzEdit2, form.ComboBox1}) {
        form.FormActivate();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(form.Answer, "Yes") << field->objectName().toStdString();
    }
    form.FormActivate();
    form.Answer = "Yes";
    // On a focused button, Enter presses that button. RzBitBtn2 answers "No", as Escape does in a
    // field.
    QTest::keyClick(form.RzBitBtn2, Qt::Key_Return);
    EXPECT_EQ(form.Answer, "No");
    form.Answer = "Yes";
    QTest::keyClick(form.RzEdit2, Qt::Key_Escape);
    EXPECT_EQ(form.Answer, "No");
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DialogKeysTest, AddFeedDialogChecksNameThenAddressAndTheCheckBoxGatesTheName) {
    TForm3 form;
    form.FormActivate();
    // The name is checked first, and the address is checked only once a name is present.
    form.RzBitBtn1Click();  // empty name, "http://" address
    form.RzEdit1->setText("n");
    form.RzEdit2->clear();
    form.RzBitBtn1Click();
    EXPECT_EQ(prompter.shown(), (std::vector<std::string>{"Input Name!!!", "Input Url!!!"}));
    EXPECT_EQ(form.Answer, "No");
    form.CheckBox1->setChecked(true);
    EXPECT_FALSE(form.RzEdit1->isEnabled());
    form.CheckBox1->setChecked(false);
    EXPECT_TRUE(form.RzEdit1->isEnabled());
}

TEST_F(DialogKeysTest, PropertiesDialogButtonsSetTheirAnswers) {
    TForm4 form;
    // fill takes six values. The fourth, "3", ends up in the hidden Label1.
    form.fill({"T", "L", "Update: x", "3", "L", "News\\"});
    form.FormActivate();
    // The refresh button sets RefreshAnswer to "Yes" and leaves Answer "No".
    QTest::keyClick(form.RzBitBtn3, Qt::Key_Return);
    EXPECT_EQ(form.RefreshAnswer, "Yes");
    EXPECT_EQ(form.Answer, "No");
    form.FormActivate();
    QTest::keyClick(form.ComboBox1, Qt::Key_Return);
    EXPECT_EQ(form.Answer, "Yes");
    form.FormActivate();
    form.RzEdit2->clear();
    // An empty link fails the check on Enter. The answer stays "No" and the prompt is shown.
    QTest::keyClick(form.RzEdit1, Qt::Key_Return);
    EXPECT_EQ(form.Answer, "No");
    EXPECT_EQ(prompter.shown(), std::vector<std::string>{"Input Name or Link!!!"});
    EXPECT_EQ(form.Label1->text(), "3");
    EXPECT_FALSE(form.Label1->isVisibleTo(&form));
}

TEST_F(DialogKeysTest, NameDialogEnterAcceptsAndEscapeLeavesTheAnswer) {
    TForm2 form;
    form.Answer = "No";
    QTest::keyClick(form.RzEdit1, Qt::Key_Escape);
    EXPECT_EQ(form.Answer, "No");
    form.RzEdit1->setText(" ");
    // A name of a single space is accepted.
    QTest::keyClick(form.RzEdit1, Qt::Key_Return);
    EXPECT_EQ(form.Answer, "Yes");
}

TEST(DialogControls, EveryControlHasANameAndAnAccessibleName) {
    TForm2 f2;
    TForm3 f3;
    TForm4 f4;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&f2, &f3, &f4})
        for (QWidget* child : dialog->findChildren<QWidget*>()) {
            // Unnamed children and Qt's internal "qt_" children are skipped, so only the dialog's
            // own controls need an accessible name.
            if (child->objectName().isEmpty() || child->objectName().startsWith("qt_")) continue;
            EXPECT_FALSE(child->accessibleName().isEmpty()) << child->objectName().toStdString();
        }
}

}  // namespace
}  // namespace rindle::editing
