// Feed interception: the bodies come with the address watcher, which takes this file over.
// Until then the stored interception setting only checks or unchecks the menu item; the
// address watcher's hook is installed in ApplyInterceptionSetting and removed in
// RemoveMouseHook.
#include "app/widgets/form1.h"

namespace rindle::app {

void TForm1::ApplyInterceptionSetting(bool on) { InterceptionRssFeeds1->setChecked(on); }
void TForm1::RemoveMouseHook() {}
void TForm1::InterceptionRssFeeds1Click() {}

}  // namespace rindle::app
