#!/usr/bin/env bash
# End to end: in a copy of the application directory with fresh tables, create a directory
# and add a feed served on 127.0.0.1 through the real dialogs, driven by the keyboard and the
# mouse (xdotool), then check the tables with rindlectl and the stored copy on disk.
# Usage: add_feed.sh <path to build/app>; needs an X display (the suite runs it under Xvfb).
source "$(dirname "$0")/lib/common.sh" "$1"

# The feed, served by a small HTTP server on an ephemeral loopback port.
mkdir -p "$work/www"
cat >"$work/www/feed.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Served Title</title><link>http://127.0.0.1/</link>
<description>End to end</description><language>en</language>
<item><title>First item</title><link>http://127.0.0.1/1</link></item></channel></rss>
XML
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/http.log" 2>&1 &
pids+=($!)
poll grep -q "port [0-9]*" "$work/http.log"
port=$(grep -o "port [0-9]*" "$work/http.log" | head -1 | cut -d' ' -f2)
url="http://127.0.0.1:$port/feed.xml"

# The dialogs are the real ones.
"$app/rindle" 2>"$log" &
pids+=($!)
rindle_pid=$!

window_of() { xdotool search --all --onlyvisible --pid "$rindle_pid" --name "$1" 2>/dev/null | head -1; }
wait_window() {
  local id
  until id=$(window_of "$1") && [ -n "$id" ]; do
    ((SECONDS < deadline)) || fail "timed out waiting for the window $1"
    sleep 0.2
  done
  echo "$id"
}

main=$(wait_window "^Rindle")
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
sleep 0.5  # let the first tree load settle before the first command

# Tools menu by a right click on its button (the toolbar's first), then "Create Group".
tools_menu() {
  xdotool mousemove --window "$main" 24 16 click 3
  sleep 0.3
}
tools_menu
xdotool key Down Down Down Return
name_dialog=$(wait_window "^Create Directory$")
xdotool type --window "$name_dialog" --delay 20 "News"
xdotool key Return  # the dialog closes on the press, before the release
poll bash -c "'$app/rindlectl' --appdir '$app' list 2>/dev/null | grep -q News"

# Select the new directory: a click on empty tree space clears the selection, Down takes the
# first node.
xdotool mousemove --window "$main" 120 300 click 1
xdotool key Down
sleep 0.3

# "Add Rss/Atom" from the Tools menu; the name field has the focus.
tools_menu
xdotool key Down Return
add_dialog=$(wait_window "^Add Rss/Atom/Blog$")
xdotool type --window "$add_dialog" --delay 10 "My Feed"
xdotool key --window "$add_dialog" Tab Tab ctrl+a
xdotool type --window "$add_dialog" --delay 5 "$url"
xdotool key Return
poll grep -q "Ok" "$log"

listing=$(ctl list)
echo "$listing" | grep -q "My Feed" || fail "feed record missing: $listing"
echo "$listing" | grep -qF "$url" || fail "feed link missing: $listing"
copy="$app/Feeds/1.xml"
[ -f "$copy" ] || fail "stored copy $copy missing"
grep -q "feeds.xsl" "$copy" || fail "stored copy has no stylesheet instruction"
grep -q "First item" "$copy" || fail "stored copy is not the served feed"
echo "add_feed.sh: ok"
