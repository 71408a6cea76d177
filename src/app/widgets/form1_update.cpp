// The update checker's start into UpdateThread; the body comes with the update checker, which
// takes this file over. Until then no check is made and UpdateThread stays empty.
#include "app/widgets/form1.h"

namespace rindle::app {

void TForm1::StartUpdateChecker() {}

}  // namespace rindle::app
