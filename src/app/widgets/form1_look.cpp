// Skins: the stored skin applied at start-up and the skins dialog. The bodies come with the
// skins, which take this file over; until then every window keeps its unskinned look.
#include "app/widgets/form1.h"

namespace rindle::app {

void TForm1::ApplySkin(const std::string&) {}
void TForm1::Skins1Click() {}

}  // namespace rindle::app
