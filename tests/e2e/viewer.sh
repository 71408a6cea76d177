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
set -euo pipefail
src_app=$(cd "${1:?usage: viewer.sh <build/app>}" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
deadline=$((SECONDS + 120))
log="$work/rindle.log"

fail() { echo "viewer.sh: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
# Runs "$@" until it succeeds or the overall time is up.
poll() { until "$@"; do ((SECONDS < deadline)) || fail "timed out waiting for: $*"; sleep 0.2; done; }

# A runtime directory of our own: the one-instance lock of another run must not stop ours.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

app="$work/app"
cp -r "$src_app" "$app"
rm -f "$app"/Data/*.dbf "$app"/Data/*.DBF "$app"/Data/*.cpg "$app"/Feeds/[0-9]*.xml
ctl() { "$app/rindlectl" --appdir "$app" "$@"; }
ctl init >/dev/null || fail "rindlectl init failed"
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

export RINDLE_BOXES=stderr RINDLE_TRACE_VIEWER=1
export QT_LOGGING_RULES="qt.webenginecontext.info=false"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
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
