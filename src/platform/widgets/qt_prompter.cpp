#include "platform/widgets/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

namespace rindle::platform {
namespace {

std::mutex gMutex;
std::string gTitle;
std::atomic<Prompter*> gSubstitute{nullptr};

// Runs `show` on the user-interface thread and returns its answer.
template <typename Fn>
auto onUiThread(Fn show) -> decltype(show()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return show();
    decltype(show()) answer{};
    QMetaObject::invokeMethod(
        app, [&] { answer = show(); }, Qt::BlockingQueuedConnection);
    return answer;
}

int showBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
            QMessageBox::StandardButtons buttons, bool topMost, bool withOwner) {
    QWidget* owner = withOwner ? QApplication::activeWindow() : nullptr;
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons,
                    owner);
    if (topMost) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setDefaultButton(QMessageBox::Ok);
    if (buttons & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
    return box.exec();
}

void toStderr(const char* kind, const std::string& caption, const std::string& text) {
    std::lock_guard lock(gMutex);
    std::cerr << kind << " [" << caption << "] " << text << std::endl;
}

}  // namespace

bool boxesToStderr() {
    const char* mode = std::getenv("RINDLE_BOXES");
    return mode && std::strcmp(mode, "stderr") == 0;
}

void setApplicationTitle(const std::string& title) {
    std::lock_guard lock(gMutex);
    gTitle = title;
}

std::string applicationTitle() {
    std::lock_guard lock(gMutex);
    return gTitle;
}

void QtPrompter::message(const std::string& text) {
    onUiThread([&] {
        return showBox(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, false,
                       true);
    });
}

bool QtPrompter::confirm(const std::string& text) {
    return onUiThread([&] {
               return showBox(QMessageBox::Information, applicationTitle(), text,
                              QMessageBox::Ok | QMessageBox::Cancel, false, true);
           }) == QMessageBox::Ok;
}

void StderrPrompter::message(const std::string& text) {
    toStderr("message", applicationTitle(), text);
}

bool StderrPrompter::confirm(const std::string& text) {
    toStderr("confirm", applicationTitle(), text);
    return true;
}

Prompter& boxPrompter() {
    if (Prompter* substitute = gSubstitute.load()) return *substitute;
    if (boxesToStderr()) {
        static StderrPrompter toStderrPrompter;
        return toStderrPrompter;
    }
    static QtPrompter real;
    return real;
}

void setBoxPrompter(Prompter* prompter) { gSubstitute.store(prompter); }

void showErrorBox(const std::string& text) {
    if (Prompter* substitute = gSubstitute.load()) return substitute->message(text);
    if (boxesToStderr()) return toStderr("error", applicationTitle(), text);
    onUiThread([&] {
        return showBox(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, false,
                       true);
    });
}

void showStandaloneError(const std::string& caption, const std::string& text) {
    if (boxesToStderr()) return toStderr("error", caption, text);
    onUiThread([&] {
        return showBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, true, false);
    });
}

}  // namespace rindle::platform
