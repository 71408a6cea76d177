// main() of every GUI test: our URL scheme registered (it must precede the application
// object), then a QApplication on the offscreen platform unless the caller chose another, then
// the tests. Message boxes never appear: tests put a scripted prompter in their place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "tree/widgets/feed_view.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (getuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    rindle::tree::FeedView::registerUrlScheme();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
