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

# The dialogs are the real ones. The viewer trace says when a tree load has ended.
export RINDLE_TRACE_VIEWER=1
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
tree_loads() { grep -c "^tree: loaded " "$log" || true; }
# With no dialog open, a second visible window of the program's class is its pop-up menu.
menu_open() {
  local n
  n=$(xdotool search --all --onlyvisible --pid "$rindle_pid" --classname '^rindle$' 2>/dev/null | wc -l)
  ((n >= 2))
}

# The Tools menu (a right click on the toolbar's first button), the item DOWNS steps down, and
# the dialog TITLE it opens. On a busy machine the menu may not be up when the keys come, so
# the whole choice is tried again until the dialog shows.
from_tools_menu() {
  local downs=$1 title=$2 id
  for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$main" 24 16 click 3
    for _ in $(seq 25); do menu_open && break; sleep 0.2; done
    if menu_open; then
      # shellcheck disable=SC2046
      xdotool key $(for _ in $(seq "$downs"); do echo Down; done) Return
      for _ in $(seq 50); do
        id=$(window_of "$title")
        if [ -n "$id" ]; then
          echo "$id"
          return
        fi
        sleep 0.2
      done
    fi
    xdotool key Escape
  done
  fail "the Tools menu did not open the window $title"
}

main=$(wait_window "^Rindle")
poll grep -q "^tree: loaded " "$log"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

# "Create Group": a directory named News, after which the tree is loaded again.
name_dialog=$(from_tools_menu 3 "^Create Directory$")
xdotool type --window "$name_dialog" --delay 20 "News"
xdotool key Return  # the dialog closes on the press, before the release
poll bash -c "'$app/rindlectl' --appdir '$app' list 2>/dev/null | grep -q News"
poll test "$(tree_loads)" -ge 2

# Select the new directory: a click on empty tree space clears the selection, Down takes the
# first node.
xdotool mousemove --window "$main" 120 300 click 1
xdotool key Down
sleep 0.3

# "Add Rss/Atom" from the Tools menu; the name field has the focus.
add_dialog=$(from_tools_menu 1 "^Add Rss/Atom/Blog$")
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
