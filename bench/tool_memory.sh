#!/usr/bin/env bash
# The peak memory (maximum resident set size, from /usr/bin/time -v) and the
# time of kovra-tool's file commands on large files: a 300 MB file of zeros,
# a 2 GiB sparse file, a lookup file of about 48 MB and a library of two of
# them (about 96 MB). Prints one line a command:
#   command file size_mb max_rss_mb seconds exit_status
# Usage: bench/tool_memory.sh [build/kovra-tool]   (SCRATCH=DIR to keep the files)
set -euo pipefail
tool=$(realpath "${1:-build/kovra-tool}")
scratch=${SCRATCH:-$(mktemp -d)}
[ -n "${SCRATCH:-}" ] || trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The inputs, made once.
[ -f zeros.bin ] || head -c 300000000 /dev/zero > zeros.bin
[ -f sparse.lkk ] || truncate -s 2G sparse.lkk
if [ ! -f BIG.LKK ]; then
  # 2.4 million records of 16 characters: a lookup file of about 48 MB.
  awk 'BEGIN { for (i = 0; i < 1200000; i++) printf "%016d,%016d\r\n", i, 2 * i }' > big.txt
  "$tool" convert big.txt BIG.LKK
  cp BIG.LKK TWIN.LKK
  "$tool" convert BIG.LKK TWIN.LKK >/dev/null
  "$tool" library create BIG.LBK BIG.LKK TWIN.LKK
fi

measure() {
  local what=$1 file=$2
  shift 2
  local log status=0
  log=$(mktemp)
  /usr/bin/time -v -o "$log" "$tool" "$@" >/dev/null 2>&1 || status=$?
  local rss secs size
  rss=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$log")
  secs=$(sed -n 's/^\tElapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
  size=$(stat -c %s "$file")
  rm -f "$log"
  printf '%-14s %-11s %6d MB  max_rss %6d MB  %8s s  exit %d\n' "$what" "$file" \
    $((size / 1000000)) $((rss / 1024)) "$secs" "$status"
}

for f in zeros.bin sparse.lkk BIG.LKK big.txt; do
  measure info "$f" info "$f"
  measure dump "$f" dump "$f"
  measure check "$f" check "$f"
done
measure convert BIG.LKK convert BIG.LKK OUT.LKK
measure convert big.txt convert big.txt OUT.LKK
measure "convert sparse" sparse.lkk convert sparse.lkk OUT.LKK
for f in BIG.LBK sparse.lkk; do
  measure info "$f" info "$f"
  measure dump "$f" dump "$f"
  measure "library list" "$f" library list "$f"
done
