#include "platform/x11/primary_selection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace rindle::platform::x11 {

namespace {
constexpr std::size_t kLongestAddress = 8192;
}

std::string addressFromSelection(const std::string& text) {
    if (text.size() > kLongestAddress || text.find_first_of("\r\n") != std::string::npos) return {};
    return text;
}

std::string PrimarySelection::currentAddress() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection()) return {};
    return addressFromSelection(clipboard->text(QClipboard::Selection).toStdString());
}

}  // namespace rindle::platform::x11
