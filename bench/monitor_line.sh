#!/usr/bin/env bash
# Runs the monitor's capture benchmarks N times (default 3) and prints the
# medians: kovra-tool monitor on a pseudo-terminal fed at 57600 baud (5,760
# bytes a second for 10 s) and with 1 MiB written at once; for each whether
# the printed lines were exactly the translation of the bytes sent, and the
# tool's processor time (getrusage of the child) against the wall time.
set -euo pipefail
bin=${1:-build/bench/monitor_capture_bench}
runs=${RUNS:-3}
json=${JSON_OUT:-$(mktemp)}
[ -n "${JSON_OUT:-}" ] || trap 'rm -f "$json"' EXIT
"$bin" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
med = {b["run_name"].split("/iterations")[0]: b for b in d["benchmarks"]
       if b.get("aggregate_name") == "median"}
# The mean of a 0/1 counter is 1 only when every run had it.
mean = {b["run_name"].split("/iterations")[0]: b for b in d["benchmarks"]
        if b.get("aggregate_name") == "mean"}
def get(name, key, src=med): return src[name][key] if name in src else float("nan")
p = "BM_monitor_paced_57600/10"
b = "BM_monitor_burst/1048576"
print(f"57600 baud, 10 s: every run's output the translation: {get(p, 'output_matches', mean) == 1},"
      f" exit 0: {get(p, 'exit_status', mean) == 0};"
      f" {get(p, 'cpu_s')*1000:.0f} ms of processor time in {get(p, 'wall_s'):.2f} s,"
      f" {get(p, 'cpu_share')*100:.2f}% of a core")
print(f"1 MiB at once: every run's output the translation: {get(b, 'output_matches', mean) == 1},"
      f" exit 0: {get(b, 'exit_status', mean) == 0};"
      f" {get(b, 'cpu_s')*1000:.0f} ms of processor time, drained in {get(b, 'wall_s')*1000:.0f} ms;"
      f" {get(b, 'cpu_share_of_57600_line')*100:.2f}% of a core over the time a 57600-baud"
      f" line takes to carry it")
t = get("BM_translate_and_build", "bytes_per_second")
print(f"translation and line building alone: {t/1e6:.1f} MB/s")
PY
