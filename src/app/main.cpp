// Process entry: the single-instance lock, the application object, the windows in their
// order, the icon, the event loop. An error escaping start-up is shown in the error box and
// the program ends with status 0 without showing its window.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "app/startup_trace.h"
#include "app/version_note.h"
#include "app/widgets/form1.h"
#include "editing/widgets/form2.h"
#include "editing/widgets/form3.h"
#include "editing/widgets/form4.h"
#include "intercept/widgets/form7.h"
#include "look/widgets/form8.h"
#include "look/widgets/form9.h"
#include "platform/app_paths.h"
#include "platform/single_instance.h"
#include "platform/widgets/qt_prompter.h"
#include "tree/widgets/feed_view.h"

namespace {

constexpr char kMutexName[] = "MsokVviai: Zh Lmdcizwg Zojo Jom";

template <typename T>
T* keep(std::unique_ptr<T>& owner, T* window) {
    owner.reset(window);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rindle;
    app::traceStartup("main");
    // Held until the process ends; the kernel releases it however the process ends.
    static platform::SingleInstanceLock instanceLock;
    if (instanceLock.acquire(platform::lockFilePath(kMutexName)) ==
        platform::SingleInstanceLock::Result::HeldElsewhere) {
        std::unique_ptr<QApplication> app;
        if (!platform::boxesToStderr()) app = std::make_unique<QApplication>(argc, argv);
        platform::showStandaloneError("Ruz Idedav a1.0", "The program is already started.");
        return 1;
    }
    // A lock file that cannot be opened at all leaves no way to tell; the program starts.

    tree::FeedView::registerUrlScheme();
    QApplication application(argc, argv);
    app::traceStartup("application");
    std::unique_ptr<app::TForm1> form1;
    std::unique_ptr<editing::TForm2> form2;
    std::unique_ptr<editing::TForm3> form3;
    std::unique_ptr<editing::TForm4> form4;
    std::unique_ptr<intercept::TForm7> form7;
    std::unique_ptr<look::TForm8> form8;
    std::unique_ptr<look::TForm9> form9;
    try {
        platform::setApplicationTitle("Rindle v1.0");
        const std::filesystem::path appDir = platform::executableDirectory();

        keep(form1, new app::TForm1(appDir));
        app::traceStartup("main-window-built");
        editing::Form2 = keep(form2, new editing::TForm2(form1.get()));
        editing::Form3 = keep(form3, new editing::TForm3(form1.get()));
        editing::Form4 = keep(form4, new editing::TForm4(form1.get()));
        intercept::Form7 = keep(form7, new intercept::TForm7(form1.get()));
        look::Form8 = keep(form8, new look::TForm8(form1.get(), {}, appDir));
        look::Form9 = keep(form9, new look::TForm9(form1.get(), appDir));

        const QString iconPath = QString::fromStdString((appDir / "Images" / "new1.ico").string());
        QImageReader icon(iconPath);
        if (!icon.canRead())
            throw std::runtime_error("Cannot open the application icon " + iconPath.toStdString() +
                                     ": " + icon.errorString().toStdString());
        QApplication::setWindowIcon(QIcon(iconPath));

        form1->show();
        app::traceStartup("window-shown");
        application.exec();
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    } catch (...) {
        platform::showErrorBox("");
    }
    // A worker still running (given up at closing, or cut short by a start-up error) works for
    // the windows; they must outlive it, so the process ends here without taking them down.
    if (form1 && !form1->EndWorkers()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    // The dialogs are children of the main window; they go with it.
    editing::Form2 = nullptr;
    editing::Form3 = nullptr;
    editing::Form4 = nullptr;
    intercept::Form7 = nullptr;
    look::Form8 = nullptr;
    look::Form9 = nullptr;
    for (QObject* child :
         std::initializer_list<QObject*>{form9.release(), form8.release(), form7.release(),
                                         form4.release(), form3.release(), form2.release()})
        delete child;
    form1.reset();
    return 0;
}
