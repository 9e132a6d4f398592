#!/usr/bin/env bash
# Runs the serial-line benchmarks N times (default 5) and prints the medians:
# XMODEM-CRC of 1 MiB over a pseudo-terminal pair, ours at both ends against
# lrzsz sx to rx; ours over a simulated 57600-baud cable against what the
# cable alone carries; the processor share of a receive waiting in silence.
set -euo pipefail
bin=${1:-build/bench/xmodem_line_bench}
runs=${RUNS:-5}
json=${JSON_OUT:-$(mktemp)}
[ -n "${JSON_OUT:-}" ] || trap 'rm -f "$json"' EXIT
"$bin" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
med = {b["run_name"].split("/iterations")[0]: b for b in d["benchmarks"]
       if b.get("aggregate_name") == "median"}
def get(name, key): return med[name][key] if name in med else float("nan")
ours = get("BM_xmodem_crc_pty_ours", "bytes_per_second")
lrz = get("BM_xmodem_crc_pty_lrzsz", "bytes_per_second")
print(f"pty 1 MiB: ours {ours/1024:.0f} KiB/s, lrzsz sx->rx {lrz/1024:.0f} KiB/s, ratio {ours/lrz:.2f}")
stream = get("BM_relay_alone_57600", "of_line_rate")
relay = get("BM_relay_alone_57600_packets", "of_protocol_limit")
proto = get("BM_xmodem_crc_relay_57600_ours", "of_protocol_limit")
print(f"57600 relay: a byte stream {stream*100:.2f}% of the line rate; instant endpoints"
      f" {relay*100:.2f}% of the protocol limit; ours {proto*100:.2f}% of it,"
      f" {proto/relay*100:.2f}% of what the relay allows")
for arg, name in (("0", "plain"), ("1", "xmodem")):
    share = get(f"BM_idle_receive_cpu/{arg}", "cpu_share")
    print(f"idle {name} receive: {share*100:.3f}% of a core")
PY
