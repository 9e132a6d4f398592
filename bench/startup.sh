#!/usr/bin/env bash
# Time from process start to the main window shown, and the resident memory
# of the idle program, each the median of N runs (default 15), under Xvfb
# (or the display in $DISPLAY when KOVRA_BENCH_USE_DISPLAY=1).
set -euo pipefail
bin=${1:-build/kovra-programmer}
runs=${RUNS:-15}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
export XDG_CONFIG_HOME=$scratch/config HOME=$scratch XDG_RUNTIME_DIR=$scratch
mkdir -p "$XDG_CONFIG_HOME"
if [ "${KOVRA_BENCH_USE_DISPLAY:-0}" != 1 ]; then
  Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:97
  sleep 1
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  shown=$(KOVRA_STARTUP_PROBE=exit "$bin" 2>/dev/null | sed -n 's/^shown_ns=//p')
  echo $(( (shown - start) / 1000000 ))
done | median | sed 's/^/startup_ms_median=/'

for _ in $(seq "$runs"); do
  "$bin" >/dev/null 2>&1 &
  pid=$!
  sleep 1.5
  awk '/VmRSS/ {print $2}' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done | median | awk '{printf "idle_rss_mb_median=%.1f\n", $1/1024}'
