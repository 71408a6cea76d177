# Shared set-up of the end-to-end scripts; sourced, not run. After it:
#   $src_app  the application directory under test      $work  a scratch folder (removed at exit)
#   $app      a copy of it with fresh, empty tables       $log   where the program's stderr goes
#   pids+=()  processes killed at exit; fail MESSAGE; poll COMMAND... (until it succeeds)
# The program runs with its boxes written to $log and answered OK, and with a runtime directory
# of its own, so the one-instance lock of another run cannot refuse it.
# Usage (first lines of a script): source "$(dirname "$0")/lib/common.sh" "$1"
set -euo pipefail
e2e_name=$(basename "$0")
src_app=$(cd "${1:?usage: $e2e_name <build/app>}" && pwd)
work=$(mktemp -d)
log="$work/rindle.log"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
deadline=$((SECONDS + 120))

fail() {
  echo "$e2e_name: $*" >&2
  [ -f "$log" ] && cat "$log" >&2
  exit 1
}
# Runs "$@" until it succeeds or the overall time is up.
poll() { until "$@"; do ((SECONDS < deadline)) || fail "timed out waiting for: $*"; sleep 0.2; done; }

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export RINDLE_BOXES=stderr QT_LOGGING_RULES="qt.webenginecontext.info=false"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

app="$work/app"
cp -r "$src_app" "$app"
rm -f "$app"/Data/*.dbf "$app"/Data/*.DBF "$app"/Data/*.cpg "$app"/Feeds/[0-9]*.xml
ctl() { "$app/rindlectl" --appdir "$app" "$@"; }
ctl init >/dev/null || fail "rindlectl init failed"
