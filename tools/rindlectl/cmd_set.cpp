// rindlectl set: the two user settings of the settings record, as the Tools menu sets them.
//   set interception on|off   INTRSSFEED 1 or 0 (watched from the next start of the program)
//   set skin NAME             SKIN, any name ("Off" for the plain look)
#include <iostream>

#include "commands.h"
#include "intercept/interception_switch.h"
#include "look/skins.h"
#include "store/catalogue.h"

namespace {

int runSet(const rindlectl::Invocation& inv) {
    const auto& a = inv.args;
    if (a.size() == 2 && a[0] == "interception" && (a[1] == "on" || a[1] == "off")) {
        rindle::store::Catalogue catalogue(inv.appDir);
        catalogue.open();
        rindle::intercept::storeInterception(catalogue.settings(), a[1] == "on");
        return 0;
    }
    if (a.size() == 2 && a[0] == "skin") {
        rindle::store::Catalogue catalogue(inv.appDir);
        catalogue.open();
        rindle::look::storeSkin(catalogue.settings(), a[1]);
        return 0;
    }
    std::cerr << "usage: rindlectl set interception on|off | set skin NAME\n";
    return 2;
}

const rindlectl::CommandRegistration kSet(
    "set", "set interception on|off | set skin NAME   store a setting of the settings record",
    runSet);

}  // namespace
