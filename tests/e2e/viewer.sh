#!/usr/bin/env bash
# End to end: the real program on a small catalogue (one directory, one feed added from a local
# file), under X: wait for the tree, open the directory, click the feed with xdotool and check
# that the pane shows the feed's page, transformed by feeds.xsl (its title is the channel's).
#
# Hook used: RINDLE_TRACE_VIEWER=1 makes rindle write to stderr
#   "tree: loaded nodes=N first=X,Y row=H"   at the end of every tree load (first row's point
#                                           in window coordinates, row height), and
#   "viewer: loaded ok=1 url=U title=T"      whenever the feed pane finished loading a page.
# Usage: viewer.sh <path to build/app>; needs an X display (the suite runs it under Xvfb).
source "$(dirname "$0")/lib/common.sh" "$1"
ctl mkdir "Reading" >/dev/null || fail "rindlectl mkdir failed"

cat >"$work/local.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Viewer Test Channel</title><link>http://127.0.0.1/</link>
<description>A feed read from a local file</description>
<item><title>Only item</title><link>http://127.0.0.1/item</link>
<description>&lt;p&gt;Hello from the &lt;b&gt;viewer&lt;/b&gt; test.&lt;/p&gt;</description></item>
</channel></rss>
XML
ctl add "$work/local.xml" --name "Local feed" --dir "Reading" >/dev/null || fail "rindlectl add failed"
[ -f "$app/Feeds/1.xml" ] || fail "no stored copy Feeds/1.xml"

export RINDLE_TRACE_VIEWER=1
"$app/rindle" 2>"$log" &
rindle_pid=$!
pids+=("$rindle_pid")

poll grep -q "^tree: loaded nodes=2 " "$log"
poll bash -c "xdotool search --all --onlyvisible --pid $rindle_pid --name '^Rindle' | grep -q ."
main=$(xdotool search --all --onlyvisible --pid "$rindle_pid" --name '^Rindle' | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" || true
poll grep -q "^viewer: loaded ok=1 url=rindle:/start.html" "$log"

line=$(grep "^tree: loaded nodes=2 " "$log" | tail -1)
point=${line#*first=}
point=${point%% *}
x=${point%,*}
y=${point#*,}
row=${line##*row=}
((row > 0)) || fail "no row height in: $line"

# The directory: selected by a click, opened with the Right key; the pane keeps its page.
xdotool mousemove --window "$main" "$x" "$y" click 1
xdotool key Right
sleep 0.5
if grep -q "url=rindle:/1.xml" "$log"; then fail "a directory click changed the pane"; fi

# The feed, one row below.
xdotool mousemove --window "$main" "$x" $((y + row)) click 1
poll grep -q "^viewer: loaded ok=1 url=rindle:/1.xml title=Viewer Test Channel$" "$log"
if grep -qE "^(message|confirm) " "$log"; then fail "a message box appeared"; fi

kill "$rindle_pid"
echo "viewer.sh: ok"
