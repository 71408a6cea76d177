// main() of every GUI test: our URL scheme registered (it must precede the application
// object), then a QApplication on the offscreen platform unless the caller chose another, then
// the tests. Message boxes never appear: tests put a scripted prompter in their place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "tree/widgets/feed_view.h"

// Read by AddressSanitizer before main() when the tests are built with it (ASAN_OPTIONS from
// the environment still wins key by key). Qt WebEngine 6.4 frees part of a page's state with a
// size other than the one it was allocated with, inside the engine at page teardown; that one
// check is off for the GUI tests, every other stays on.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
    setenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (getuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    rindle::tree::FeedView::registerUrlScheme();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
