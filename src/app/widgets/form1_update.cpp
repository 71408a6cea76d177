// The update check's start into UpdateThread, and the address behind the notice panel's link
// "download new version". The check itself (download, comparison, notice) is in src/update;
// the notice arrives as the nameless UI command "UpdateZorvex" (form1_commands.cpp).
#include <QUrl>

#include "app/widgets/form1.h"
#include "look/widgets/web_link.h"
#include "platform/widgets/qt_prompter.h"
#include "update/update_checker.h"
#include "update/update_config.h"

namespace rindle::app {

void TForm1::StartUpdateChecker() {
    const std::string host = update::readUpdateHost(appDir_);
    if (!sWebLabel1->findChild<look::WebLink*>())
        new look::WebLink(sWebLabel1, QUrl(QString::fromStdString(update::productPageUrl(host))));

    // The worker gets copies of what it needs; the channel outlives the window, so a check
    // given up at closing can still finish harmlessly.
    const update::UpdateCheckRequest request{appDir_, host, {}};
    UiCommandSink* sink = &uiCommands();
    UpdateThread.start([request, sink](const WorkerSlot::Ticket& ticket) {
        platform::BoxesInForce boxes;
        update::runUpdateCheck(request, *sink, boxes);
        ticket.finish();
    });
}

}  // namespace rindle::app
