#pragma once
// The key convention of the editing dialogs: Enter in a text field, list, drop-down or check
// box acts as OK; Enter on a focused button presses that button; Escape anywhere acts as
// Cancel. Installed once per dialog after its controls exist.
#include <functional>

class QDialog;

namespace rindle::editing {

void installDialogKeys(QDialog& dialog, std::function<void()> ok, std::function<void()> cancel);

}  // namespace rindle::editing
