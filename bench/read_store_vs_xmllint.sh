#!/usr/bin/env bash
# Reading feeds, and reading plus storing them, against `xmllint --noout` (parse only) and
# `xmllint --encode windows-1251` (parse, then write as windows-1251) on the same files, side
# by side in one run. The feeds come from feedfarm (RSS 2.0, Atom, RDF; 20-200 KB each).
#
#   bench/read_store_vs_xmllint.sh [BUILD_DIR]      (default: build)
#
# BUILD_DIR must hold bin/bench_read_store (a release build with benchmarks). COUNT (200) sets
# the number of feeds, REPS (5) the repetitions of each side; medians are compared. The feed
# farm comes from ../shared/tools/feedfarm.py beside the project (FEEDFARM overrides the path).
#
# One pass is every file once: for Rindle one benchmark iteration in-process (BM_Read:
# LoadFeedDocument + ReadChannelInfo; BM_ReadStore: the same plus StoreFeedCopy; BM_Serialize:
# only the writer, over documents loaded beforehand, in windows-1251 and in UTF-8), for xmllint
# one process given all the files, its output to /dev/null.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
count=${COUNT:-200}
reps=${REPS:-5}
farm=${FEEDFARM:-$root/../shared/tools/feedfarm.py}
bench=$build/bin/bench_read_store

for f in "$bench" "$farm"; do
  [ -e "$f" ] || { echo "missing: $f" >&2; exit 2; }
done
command -v xmllint >/dev/null || { echo "xmllint is not installed (libxml2-utils)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$farm" generate --count "$count" --out "$work/feeds" >"$work/totals.json" 2>/dev/null
mapfile -t files < <(find "$work/feeds" -name '*.xml' | sort)
bytes=$(cat "${files[@]}" | wc -c)
echo "== $count feeds, $((bytes / 1024)) KiB ($(cat "$work/totals.json"))"

# xmllint: every file must be well-formed, or the comparison means nothing.
xmllint --noout "${files[@]}"

# One pass in milliseconds. xmllint's second side writes every file as windows-1251, the work
# of the stored copy without the stylesheet rewrite.
time_ms() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) * 1000 }'
}
noout_times=()
encode_times=()
for _ in $(seq "$reps"); do
  noout_times+=("$(time_ms xmllint --noout "${files[@]}")")
  encode_times+=("$(time_ms xmllint --encode windows-1251 "${files[@]}")")
done

"$bench" "$work/feeds" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/rindle.json"

python3 - "$work/rindle.json" "$bytes" "$(IFS=,; echo "${noout_times[*]}")" \
  "$(IFS=,; echo "${encode_times[*]}")" <<'EOF'
import json, statistics, sys
report = json.load(open(sys.argv[1]))
size = int(sys.argv[2])
noout = statistics.median(float(t) for t in sys.argv[3].split(","))
encode = statistics.median(float(t) for t in sys.argv[4].split(","))
def name(b):
    return b["run_name"].replace("/real_time", "")
med = {name(b): b["real_time"] for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
unit = {name(b): b["time_unit"] for b in report["benchmarks"]}
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
mb = size / 1e6
rows = [("xmllint --noout", noout, "1.00", "%.2f" % (noout / encode)),
        ("xmllint --encode windows-1251", encode, "%.2f" % (encode / noout), "1.00")]
for key, label in (("BM_Read", "rindle read (load + channel info)"),
                   ("BM_ReadStore", "rindle read + stored copy"),
                   ("BM_Serialize/windows1251", "rindle serialise only, windows-1251"),
                   ("BM_Serialize/utf8", "rindle serialise only, UTF-8")):
    ms = med[key] * scale[unit[key]]
    rows.append((label, ms, "%.2f" % (ms / noout), "%.2f" % (ms / encode)))
print("%-36s %9s %8s %11s %11s" % ("one pass over every file (median)", "ms", "MB/s",
                                    "x --noout", "x --encode"))
for label, ms, r1, r2 in rows:
    print("%-36s %9.1f %8.1f %11s %11s" % (label, ms, mb / ms * 1e3, r1, r2))
EOF
