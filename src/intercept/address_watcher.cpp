#include "intercept/address_watcher.h"

#include "intercept/feed_address.h"

namespace rindle::intercept {

std::string offerText(const std::string& address) { return "Add rss feeds " + address + " ?"; }

AddressWatcher::AddressWatcher(OfferHost& host, AddressSource& source, AddressList& banned,
                               platform::Prompter& prompter, bool& offerFlag)
    : host_(host), source_(source), banned_(banned), prompter_(prompter), offerOpen_(offerFlag) {}

void AddressWatcher::CheckBrowserAddress() {
    // The busy check comes before everything, the offer flag included: every press while a
    // worker runs says so.
    if (host_.busy()) {
        prompter_.message(kBusyText);
        return;
    }
    if (!host_.interceptionChecked() || offerOpen_) return;

    const std::string address = source_.currentAddress();
    if (!looksLikeFeed(address)) return;
    // Both lists are always looked through; either one knowing the address ends the look.
    const bool inFeeds = host_.feedLinkKnown(address);
    const bool inBanned = banned_.contains(address);
    if (inFeeds || inBanned) return;
    offer(address);
}

void AddressWatcher::offer(const std::string& address) {
    // The flag is cleared on every way out, an exception from the add-feed path included, so a
    // failure can never stop all later offers.
    struct FlagGuard {
        bool& flag;
        explicit FlagGuard(bool& f) : flag(f) { flag = true; }
        ~FlagGuard() { flag = false; }
    } guard(offerOpen_);

    host_.bringForward();
    if (!prompter_.confirm(offerText(address))) {
        banned_.append(address);
        return;
    }
    if (host_.directoryTableEmpty()) {
        // Neither added nor banned: a later press offers it again.
        prompter_.message(kNoDirectoryText);
        host_.createDirectory();
        return;
    }
    host_.addFeed(address);
}

}  // namespace rindle::intercept
