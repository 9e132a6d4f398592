#!/usr/bin/env bash
# Runs the fuzz targets for a while, a few at a time, one worker each, and
# prints a table of what each one reached: libFuzzer's coverage (cov: the
# code points reached, ft: the features), the inputs run and the inputs a
# second, and whether the run ended clean. Each target starts from a copy
# of its seeds (or from nothing with --empty) in a scratch folder; the
# saved seeds are never changed. A crash, leak or slow input is kept under
# the output folder with libFuzzer's log.
#
# usage: fuzz/campaign.sh [-t SECONDS] [-j JOBS] [-b BUILD_DIR] [-o OUT_DIR]
#                         [--empty] [TARGET...]
#   -t  seconds per target (300)          -j  targets at once (6)
#   -b  the fuzz build (build-fuzz)       -o  logs and findings (a new
#                                             folder under /tmp)
# Build the targets first:
#   CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ \
#     -DKOVRA_FUZZ=ON -DKOVRA_GUI=OFF -DKOVRA_BENCH=OFF -DBUILD_TESTING=OFF
# Exit status: 0 when every run ended clean, 1 when one found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=300
jobs=6
build=build-fuzz
out=""
empty=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -b) build=$2; shift 2 ;;
    -o) out=$2; shift 2 ;;
    --empty) empty=1; shift ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$build" in /*) ;; *) build=$root/$build ;; esac
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/*_fuzz; do
    [ -x "$t" ] && targets+=("$(basename "$t")")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz: build them first (see --help)" >&2
  exit 2
fi
[ -n "$out" ] || out=$(mktemp -d /tmp/kovra-fuzz.XXXXXX)
mkdir -p "$out"
out=$(cd "$out" && pwd)

run_one() {
  local name=$1 corpus
  corpus=$(mktemp -d)
  if [ "$empty" = 0 ] && [ -d "$root/fuzz/corpus/$name" ]; then
    cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  mkdir -p "$out/$name"
  local rc=0
  (cd "$out/$name" &&
    "$build/fuzz/$name" -max_total_time="$seconds" -max_len=4096 -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$out/$name/" "$corpus" >"$out/$name/log" 2>&1) ||
    rc=$?
  echo "$rc" >"$out/$name/rc"
  rm -rf "$corpus"
}
export -f run_one
export root build out seconds empty

echo "running ${#targets[@]} targets, ${seconds}s each, $jobs at a time; logs in $out" >&2
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

# libFuzzer's figures from a log: the last status line's cov: and ft:, and
# the final stats; points are the coverage counters the target holds.
figure() { grep -o -E "$1" "$2" | tail -n 1 | grep -o -E '[0-9]+$' || echo "-"; }
status=0
printf '| %-22s | %6s | %6s | %6s | %10s | %8s | %s |\n' target points cov ft inputs inputs/s result
printf '|%s|\n' "------------------------|--------|--------|--------|------------|----------|--------"
for name in "${targets[@]}"; do
  log=$out/$name/log
  rc=$(cat "$out/$name/rc" 2>/dev/null || echo "?")
  points=$(sed -n -E 's/.*\(([0-9]+) inline 8-bit counters.*/\1/p' "$log" | head -n 1)
  cov=$(figure 'cov: [0-9]+' "$log")
  ft=$(figure 'ft: [0-9]+' "$log")
  runs=$(figure 'stat::number_of_executed_units: +[0-9]+' "$log")
  rate=$(figure 'stat::average_exec_per_sec: +[0-9]+' "$log")
  if [ "$rc" = 0 ]; then
    result=clean
  else
    status=1
    found=$(grep -o -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer): [a-z-]+( signal)?|runtime error: .*' "$log" | head -n 1 || true)
    artifact=$(ls "$out/$name" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | head -n 1 || true)
    result="FOUND ${found:-exit $rc} ${artifact:+($out/$name/$artifact)}"
  fi
  printf '| %-22s | %6s | %6s | %6s | %10s | %8s | %s |\n' "$name" "${points:--}" "$cov" "$ft" "$runs" "$rate" "$result"
done
exit $status
