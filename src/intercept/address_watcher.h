#pragma once
// The look made at every left press while interception is on (CheckBrowserAddress): the busy
// check, the check mark and the offer flag, the feed test, the known test against the feed
// table and the banned list, and the offer with what follows OK and Cancel. Everything runs on
// the user-interface thread; the window provides what the look needs through OfferHost.
#include <string>

#include "intercept/address_source.h"
#include "intercept/banned_list.h"
#include "platform/prompter.h"

namespace rindle::intercept {

inline constexpr const char* kBusyText = "Loading... Please wait...";
inline constexpr const char* kNoDirectoryText = "Not found directory!!!";

// "Add rss feeds <address> ?"
std::string offerText(const std::string& address);

class OfferHost {
public:
    virtual ~OfferHost() = default;
    // The tree loader, the add-feed worker or the refresh worker is running.
    virtual bool busy() const = 0;
    // The check mark of "Interception Rss Feeds".
    virtual bool interceptionChecked() const = 0;
    // Some record of the feed table has exactly this LINK.
    virtual bool feedLinkKnown(const std::string& address) = 0;
    virtual bool directoryTableEmpty() = 0;
    // Restore from the tray and bring the main window to the foreground, active.
    virtual void bringForward() = 0;
    // The command "Create Directory", run with no sender.
    virtual void createDirectory() = 0;
    // Fill the add-feed dialog's directory box with the top-level directories and enable it,
    // put the address into its address box and run the add-feed starter.
    virtual void addFeed(const std::string& address) = 0;
};

class AddressWatcher {
public:
    // `offerFlag` is the main window's offer flag; the watcher sets and clears it.
    AddressWatcher(OfferHost& host, AddressSource& source, AddressList& banned,
                   platform::Prompter& prompter, bool& offerFlag);

    void CheckBrowserAddress();
    // The offer flag: an offer is open (from its question to the end of what follows it).
    bool offerOpen() const { return offerOpen_; }

private:
    void offer(const std::string& address);

    OfferHost& host_;
    AddressSource& source_;
    AddressList& banned_;
    platform::Prompter& prompter_;
    bool& offerOpen_;
};

}  // namespace rindle::intercept
