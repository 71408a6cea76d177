/*
 * Keeps the interception flag in the first settings record and drives the press watch from it. The
 * click handler stores the new state before it installs or removes the watch. Every install goes
 * through install(), which reports an unusable desktop only once.
 */
#include "intercept/interception_switch.h"

#include "store/catalogue.h"

namespace rindle::intercept {

bool interceptionStored(dbf::Table& settings) {
    dbf::Cursor c(settings);
    return c.first() && dbf::valueEquals(c.field(store::settings_col::INTRSSFEED), 1);
}

void storeInterception(dbf::Table& settings, bool on) {
    dbf::Cursor c(settings);
    if (c.first())
        c.edit();
    else
        c.append();
    c.set("INTRSSFEED", on ? 1 : 0);
    c.post();
}

InterceptionSwitch::InterceptionSwitch(PressHook& hook, std::function<void()> unavailable)
    : hook_(hook), unavailable_(std::move(unavailable)) {}

void InterceptionSwitch::install() {
    // A successful install returns at once. After the first failure toldUnavailable_ stays true,
    // so later failures call nothing.
    if (hook_.install() || toldUnavailable_) return;
    toldUnavailable_ = true;
    if (unavailable_) unavailable_();
}

bool InterceptionSwitch::applyAtStartup(dbf::Table& settings) {
    return applyStored(interceptionStored(settings));
}

bool InterceptionSwitch::applyStored(bool on) {
    if (on) install();
    return on;
}

bool InterceptionSwitch::InterceptionRssFeeds1Click(bool checked, dbf::Table& settings) {
    // checked is the mark before the click: a checked item turns interception off and an unchecked
    // one turns it on.
    if (checked) {
        storeInterception(settings, false);
        hook_.remove();
        return false;
    }
    storeInterception(settings, true);
    install();
    return true;
}

void InterceptionSwitch::suspend(bool checked) {
    if (checked) hook_.remove();
}

void InterceptionSwitch::resume(bool checked) {
    if (checked) install();
}

void InterceptionSwitch::shutdown() {
    // remove() is skipped when no install ever succeeded.
    if (hook_.everInstalled()) hook_.remove();
}

}  // namespace rindle::intercept
