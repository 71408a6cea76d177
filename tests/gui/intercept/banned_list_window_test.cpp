/*
 * Tests the banned-list window's exact-match list of refused addresses, the global press watcher's
 * refusal to install off X11, and the primary-selection filter that decides whether selected text
 * may be an address.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "intercept/widgets/form7.h"
#include "platform/x11/global_press.h"
#include "platform/x11/primary_selection.h"

namespace rindle::intercept {
namespace {

TEST(BannedListWindow, KeepsRefusedAddressesInItsListBox) {
    TForm7 window;
    EXPECT_EQ(window.windowTitle(), "Banned List");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.contains("http://example.org/a.rss"));
    window.append("http://example.org/a.rss");
    window.append("http://example.org/Ünïcode.xml");
    EXPECT_TRUE(window.contains("http://example.org/a.rss"));
    EXPECT_TRUE(window.contains("http://example.org/Ünïcode.xml"));
    // contains compares exactly: a change of case or a trailing blank makes a different address.
    EXPECT_FALSE(window.contains("http://example.org/A.rss"));
    EXPECT_FALSE(window.contains("http://example.org/a.rss "));
    ASSERT_EQ(window.ListBox1->count(), 2);
    EXPECT_EQ(window.ListBox1->item(0)->text(), "http://example.org/a.rss");
}

TEST(GlobalPress, CannotWatchOffX11AndSaysWhy) {
    // Needs a non-X11 platform such as offscreen; under xcb the assertion stops the test.
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    platform::x11::GlobalPress press;
    EXPECT_FALSE(press.install());
    EXPECT_FALSE(press.install()) << "asked again, still no";
    EXPECT_FALSE(press.everInstalled());
    EXPECT_FALSE(press.watching());
    EXPECT_TRUE(press.unavailableReason().contains("not an X11"));
    press.remove();  // harmless
}

TEST(PrimarySelection, OnlyASingleLineOfReasonableLengthCanBeAnAddress) {
    using platform::x11::addressFromSelection;
    EXPECT_EQ(addressFromSelection("http://example.org/a.rss"), "http://example.org/a.rss");
    // Surrounding blanks are kept, not trimmed.
    EXPECT_EQ(addressFromSelection(" http://example.org/a.rss "), " http://example.org/a.rss ");
    EXPECT_EQ(addressFromSelection("first line\nhttp://example.org/a.rss"), "");
    // A carriage return is refused just like a newline.
    EXPECT_EQ(addressFromSelection("http://example.org/a.rss\r"), "");
    // 8193 letters plus .rss make 8197 characters, which is refused for its length.
    EXPECT_EQ(addressFromSelection(std::string(8193, 'a') + ".rss"), "");
}

}  // namespace
}  // namespace rindle::intercept
