#!/usr/bin/env bash
# Refreshing many feeds served on 127.0.0.1 with a fixed latency per request: `rindlectl
# refresh` (8 connections) against newsboat's `newsboat -x reload` (reload-threads 8) with
# the same URLs, cold (first download) and warm (nothing changed, conditional requests answered
# 304), side by side in one run. The farm's counters after each run show what was asked.
#
#   bench/refresh_vs_newsboat.sh [BUILD_DIR]      (default: build)
#
# BUILD_DIR must hold app/rindlectl (a release build). COUNT (200) and LATENCY_MS (50) change the farm. The feed farm comes from
# ../shared/tools/feedfarm.py beside the project (FEEDFARM overrides the path).
#
# Warm runs: Rindle sends conditional requests from its second pass on, newsboat only from
# its third, so Rindle's warm figure is its second pass and newsboat's its third.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
count=${COUNT:-200}
latency=${LATENCY_MS:-50}
threads=8
farm=${FEEDFARM:-$root/../shared/tools/feedfarm.py}
rindlectl=$build/app/rindlectl

for f in "$rindlectl" "$farm"; do
  [ -e "$f" ] || { echo "missing: $f" >&2; exit 2; }
done
command -v newsboat >/dev/null || { echo "newsboat is not installed" >&2; exit 2; }

work=$(mktemp -d)
farm_pid=
cleanup() {
  if [ -n "$farm_pid" ]; then kill "$farm_pid" 2>/dev/null || true; wait "$farm_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$farm" serve --count "$count" --latency-ms "$latency" --urls-file "$work/urls.txt" \
  --port-file "$work/port" >/dev/null 2>"$work/farm.log" &
farm_pid=$!
for _ in $(seq 600); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the feed farm did not start" >&2; cat "$work/farm.log" >&2; exit 1; }
port=$(cat "$work/port")
stats() { python3 "$farm" stats --port "$port" --reset --kv; }
now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

echo "== catalogue of $count feeds (rindlectl add, sequential)"
app=$work/app
mkdir -p "$app"
"$rindlectl" --appdir "$app" init >/dev/null
"$rindlectl" --appdir "$app" mkdir Bench >/dev/null
while read -r url; do
  "$rindlectl" --appdir "$app" add "$url" --use-title >/dev/null ||
    { echo "rindlectl add failed for $url" >&2; exit 1; }
done <"$work/urls.txt"
stats >/dev/null

run_rindle() {
  local start end
  start=$(now)
  "$rindlectl" --appdir "$app" refresh >"$work/rindle.out" 2>"$work/rindle.err" || true
  end=$(now)
  seconds "$start" "$end"
}

nb_home=$work/newsboat
mkdir -p "$nb_home"
printf 'reload-threads %d\n' "$threads" >"$nb_home/config"
run_newsboat() {
  local start end
  start=$(now)
  HOME=$nb_home newsboat -u "$work/urls.txt" -c "$nb_home/cache.db" -C "$nb_home/config" \
    -x reload >"$work/newsboat.out" 2>&1 </dev/null || true
  end=$(now)
  seconds "$start" "$end"
}

echo "== rindle"
r_cold=$(run_rindle)
echo "cold  ${r_cold} s  $(cat "$work/rindle.out")  | farm: $(stats)"
r_warm=$(run_rindle)
echo "warm  ${r_warm} s  $(cat "$work/rindle.out")  | farm: $(stats)"

echo "== newsboat (reload-threads $threads)"
n_cold=$(run_newsboat)
echo "cold   ${n_cold} s  | farm: $(stats)"
n_second=$(run_newsboat)
echo "2nd    ${n_second} s  | farm: $(stats)"
n_warm=$(run_newsboat)
echo "warm   ${n_warm} s  | farm: $(stats)"
n_start=$( (start=$(now); HOME=$nb_home newsboat -u "$work/urls.txt" -c "$nb_home/cache.db" \
  -C "$nb_home/config" -x print-unread >/dev/null 2>&1 </dev/null || true; end=$(now);
  seconds "$start" "$end") )
echo "start-up alone (-x print-unread, no downloads)  ${n_start} s"

floor=$(awk -v n="$count" -v l="$latency" -v t="$threads" 'BEGIN { printf "%.2f", n * l / 1000 / t }')
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo
echo "== $count feeds, ${latency} ms latency; latency floor $count x ${latency} ms / $threads = ${floor} s"
printf '%-22s %8s %8s\n' "" cold warm
printf '%-22s %8s %8s\n' "rindle (s)" "$r_cold" "$r_warm"
printf '%-22s %8s %8s\n' "newsboat (s)" "$n_cold" "$n_warm"
printf '%-22s %8s %8s\n' "rindle / newsboat" "$(ratio "$r_cold" "$n_cold")" \
  "$(ratio "$r_warm" "$n_warm")"
printf '%-22s %8s %8s\n' "rindle / floor" "$(ratio "$r_cold" "$floor")" \
  "$(ratio "$r_warm" "$floor")"
