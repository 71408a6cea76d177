#!/usr/bin/env bash
# End to end: feed interception on the X11 desktop. In a copy of the application directory with
# fresh tables and interception switched on, the real program watches left presses (XInput2 raw
# events) and reads the primary selection: after a feed address was selected (xclip), a left
# click anywhere (xdotool) brings the offer "Add rss feeds <address> ?". Message boxes go to a log
# and are answered OK: with no directory in the catalogue OK leads to "Not found directory!!!",
# with one to the add-feed dialog, which adds the feed; an address in the catalogue is not
# offered again.
# Usage: intercept.sh <path to build/app>; needs an X display (the suite runs it under Xvfb).
source "$(dirname "$0")/lib/common.sh" "$1"
ctl set interception on

export QT_QPA_PLATFORM=xcb

# Starts the reader with its boxes going to the log and waits for its window.
start_reader() {
  : >"$log"
  "$app/rindle" 2>>"$log" &
  pids+=($!)
  rindle_pid=$!
  poll window_of "$rindle_pid" '^Rindle'
  if grep -q "cannot watch" "$log"; then fail "the program says it cannot watch this desktop"; fi
}
stop_reader() { kill "$rindle_pid" 2>/dev/null || true; wait "$rindle_pid" 2>/dev/null || true; }
window_of() { [ -n "$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null)" ]; }

# The address the user's browser shows, selected: xclip holds the primary selection.
select_address() {
  url=$1
  printf '%s' "$url" | xclip -quiet -selection primary 2>/dev/null &
  pids+=($!)
  poll selected
}
selected() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$url" ]; }

# Left clicks on the bare desktop, not on the program, until the offer shows. Presses while the
# tree loader still runs only say "Loading... Please wait...", so it may take more than one.
offered() { grep -qF "Add rss feeds $url ?" "$log"; }
click_until_offered() {
  until offered; do
    ((SECONDS < deadline)) || fail "no offer after left clicks with $url selected"
    kill -0 "$rindle_pid" 2>/dev/null || fail "the program ended"
    xdotool mousemove 1270 1000 click 1
    for _ in $(seq 10); do offered && break; sleep 0.1; done
  done
}

# 1. No directory in the catalogue: OK to the offer says so and asks for a directory.
start_reader
select_address "http://127.0.0.1:9/news/feed.rss?from=e2e"
click_until_offered
poll grep -qF "Not found directory!!!" "$log"
after=$(grep -nF "Add rss feeds $url ?" "$log" | head -1 | cut -d: -f1)
tail -n +"$after" "$log" | grep -qF "Not found directory!!!" ||
  fail "\"Not found directory!!!\" did not follow the offer"
echo "intercept.sh: offer seen for $url, then \"Not found directory!!!\""
stop_reader

# 2. With a directory: OK to the offer opens the add-feed dialog with the address filled in; a
# name and OK add the feed, which is served on an ephemeral loopback port.
mkdir -p "$work/www/blog"
cat >"$work/www/blog/atom.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<feed xmlns="http://www.w3.org/2005/Atom"><title>Caught Blog</title><subtitle>Offered</subtitle>
<entry><title>First post</title><link href="http://127.0.0.1/1"/></entry></feed>
XML
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/http.log" 2>&1 &
pids+=($!)
poll grep -q "port [0-9]*" "$work/http.log"
port=$(grep -o "port [0-9]*" "$work/http.log" | head -1 | cut -d' ' -f2)
"$app/rindlectl" --appdir "$app" mkdir News >/dev/null
start_reader
select_address "http://127.0.0.1:$port/blog/atom.xml"
caught=$url
click_until_offered
poll window_of "$rindle_pid" '^Add Rss/Atom/Blog$'
if grep -qF "Not found directory!!!" "$log"; then fail "a directory exists"; fi
add_dialog=$(xdotool search --all --onlyvisible --pid "$rindle_pid" --name '^Add Rss/Atom/Blog$' | head -1)
xdotool type --window "$add_dialog" --delay 10 "Caught"  # the name field has the focus
xdotool key Return
poll grep -qx "message \[.*\] Ok" "$log"
listing=$("$app/rindlectl" --appdir "$app" list)
echo "$listing" | grep -qF "$caught" || fail "the caught address was not added: $listing"
echo "$listing" | grep -q "News" || fail "the directory is gone: $listing"
echo "intercept.sh: offer seen for $caught, then the add-feed dialog added it"

# 3. The added address is known now: a further click offers nothing. A new address, offered
# afterwards, shows that the earlier click has been handled (presses are taken in order).
xdotool mousemove 1270 1000 click 1
sleep 1
select_address "http://127.0.0.1:9/other.rss"
click_until_offered
[ "$(grep -cF "Add rss feeds $caught ?" "$log")" -eq 1 ] ||
  fail "the address in the catalogue was offered again"
echo "intercept.sh: an address in the catalogue is not offered again"
