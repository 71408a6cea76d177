// Skins: the stored skin applied at start-up, and the command "Skins" with its dialog. The
// listing and the SKIN setting are in src/look; drawing after a skin in look/widgets.
#include <exception>

#include "app/widgets/form1.h"
#include "look/skins.h"
#include "look/widgets/form9.h"
#include "look/widgets/skin_apply.h"
#include "platform/widgets/qt_prompter.h"

namespace rindle::app {

void TForm1::ApplySkin(const std::string& skinName) {
    // "Off", and a name without a skin folder, leave every window with the plain look.
    look::applySkin(appDir_, skinName);
}

void TForm1::Skins1Click() {
    if (BusyCheck()) return;
    if (!look::Form9) return;
    look::TForm9& dialog = *look::Form9;
    dialog.Answer = "No";
    dialog.exec();
    if (dialog.Answer != "Yes") return;
    // The name is applied and stored as it stands in the box, typed or listed, letter case
    // and all.
    const std::string name = dialog.sComboBox1->currentText().toStdString();
    ApplySkin(name);
    try {
        look::storeSkin(Dbf3, name);
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    }
}

}  // namespace rindle::app
