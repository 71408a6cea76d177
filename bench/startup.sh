#!/usr/bin/env bash
# Start-up of the desktop program: time from launch to the mapped main window (seen from
# outside with xdotool, as a user sees it), to the filled tree of a catalogue of N feeds, and
# the idle memory of the whole process tree (proportional set size summed over rindle and the
# browser helpers it starts, read from /proc/<pid>/smaps_rollup five seconds after the tree
# was filled).
#
# Usage: bench/startup.sh [build/app] [feeds, default 1000] [runs, default 5]
# Needs an X display; run it as: xvfb-run -a dbus-run-session -- bench/startup.sh build/app
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src_app=$(cd "${1:-$root/build/app}" && pwd)
feeds=${2:-1000}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime directory of our own: the one-instance lock of another run must not stop ours.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

make_app() {  # make_app DIR FEEDS: a copy of the application directory with FEEDS feeds
    local app=$1 count=$2
    cp -r "$src_app" "$app"
    rm -f "$app"/Data/*.dbf "$app"/Data/*.DBF "$app"/Data/*.cpg "$app"/Feeds/[0-9]*.xml
    "$app/rindlectl" --appdir "$app" init >/dev/null
    ((count == 0)) && return
    local dirs=$(((count + 9) / 10))
    for ((d = 1; d <= dirs; d++)); do "$app/rindlectl" --appdir "$app" mkdir "Dir $d" >/dev/null; done
    mkdir -p "$work/src"
    for ((i = 1; i <= count; i++)); do
        printf '<?xml version="1.0"?><rss version="2.0"><channel><title>Feed %d</title><link>http://127.0.0.1/%d</link><description>d</description><item><title>i</title></item></channel></rss>\n' "$i" "$i" >"$work/src/$i.xml"
        "$app/rindlectl" --appdir "$app" add "$work/src/$i.xml" --name "Feed $i" --dir "Dir $(((i - 1) / 10 + 1))" >/dev/null
    done
}

# Sum of Pss over a process and all its descendants, in KiB.
pss_tree() {
    local pids=("$1") all=() p
    while ((${#pids[@]})); do
        p=${pids[0]}
        pids=("${pids[@]:1}")
        all+=("$p")
        for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do pids+=("$c"); done
    done
    local sum=0 v
    for p in "${all[@]}"; do
        v=$(awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null || echo 0)
        sum=$((sum + ${v:-0}))
    done
    echo "$sum"
}

now() { date +%s.%N; }

measure() {  # measure APP LABEL
    local app=$1 label=$2 log="$work/log" t0 pid mapped filled
    export RINDLE_BOXES=stderr RINDLE_TRACE_VIEWER=1 QT_LOGGING_RULES="qt.webenginecontext.info=false"
    if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
    t0=$(now)
    "$app/rindle" 2>"$log" &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" --name '^Rindle' >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "rindle ended before its window showed:" >&2; cat "$log" >&2; exit 1; }
        sleep 0.005
    done
    mapped=$(now)
    until grep -q "^tree: loaded" "$log"; do
        kill -0 "$pid" 2>/dev/null || { echo "rindle ended before its tree was filled:" >&2; cat "$log" >&2; exit 1; }
        sleep 0.005
    done
    filled=$(now)
    sleep 5
    local pss
    pss=$(pss_tree "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v l="$label" -v a="$t0" -v m="$mapped" -v f="$filled" -v p="$pss" \
        'BEGIN { printf "%-12s window %.3f s  tree %.3f s  idle PSS %.0f MiB\n", l, m - a, f - a, p / 1024 }'
}

make_app "$work/empty" 0
make_app "$work/full" "$feeds"
for ((r = 1; r <= runs; r++)); do
    measure "$work/empty" "empty"
    measure "$work/full" "$feeds feeds"
done
