#!/usr/bin/env bash
# kovra-tool's XMODEM send against lrzsz's rx over a socat pseudo-terminal
# pair, repeated:
#  - RUNS sends (default 20) of a small file (SIZE bytes, default 3000): how
#    many the tool reported "Completed", how many it reported failed while rx
#    held the whole file (none should be), how many rx itself failed;
#  - CANCELS sends (default 9) of a 1 MiB file stopped with Ctrl+C (SIGINT to
#    the tool) after CANCEL_AFTER seconds (default 0.7): how long rx took to
#    stop after the signal (it should be under 2 s every time).
# usage: bench/xmodem_rx_repeat.sh [path/to/kovra-tool]
set -uo pipefail
tool=$(realpath "${1:-build/kovra-tool}")
runs=${RUNS:-20}
cancels=${CANCELS:-9}
size=${SIZE:-3000}
cancel_after=${CANCEL_AFTER:-0.7}
for p in socat rx; do
  command -v "$p" >/dev/null || { echo "$p is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
now_ms() { date +%s%3N; }

cable() { # starts socat; sets socat_pid
  rm -f "$work/ttyA" "$work/ttyB"
  socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>/dev/null &
  socat_pid=$!
  for _ in $(seq 200); do [ -e "$work/ttyA" ] && [ -e "$work/ttyB" ] && return; sleep 0.01; done
  echo "socat gave no pseudo-terminals" >&2; exit 1
}
start_rx() { # starts rx into $work/rx/got.bin; sets rx_pid
  rm -rf "$work/rx"; mkdir -p "$work/rx"
  (cd "$work/rx" && exec rx -q -b -c got.bin <"$work/ttyB" >"$work/ttyB" 2>/dev/null) &
  rx_pid=$!
}

head -c "$size" /dev/urandom >"$work/small.bin"
printf '\x7e' >>"$work/small.bin"
head -c 1048576 /dev/urandom >"$work/big.bin"

completed=0 failed_but_held=0 rx_failed=0 unconfirmed=0 other=0
for i in $(seq "$runs"); do
  cable; start_rx
  out=$("$tool" send "$work/small.bin" --device "$work/ttyA" --protocol xmodem --flow none 2>"$work/err")
  status=$?
  wait "$rx_pid"; rx_status=$?
  kill "$socat_pid" 2>/dev/null; wait "$socat_pid" 2>/dev/null
  held=no
  if [ -f "$work/rx/got.bin" ] && cmp -s -n "$(stat -c %s "$work/small.bin")" "$work/small.bin" "$work/rx/got.bin"; then
    held=yes
  fi
  [ "$rx_status" -eq 0 ] && [ "$held" = yes ] || rx_failed=$((rx_failed + 1))
  if [ "$status" -eq 0 ] && [ "$out" = Completed ]; then
    completed=$((completed + 1))
    grep -q "did not confirm" "$work/err" && unconfirmed=$((unconfirmed + 1))
  elif [ "$held" = yes ]; then
    failed_but_held=$((failed_but_held + 1))
    echo "  send $i: \"$out\" (exit $status) while rx holds the file" >&2
  else
    other=$((other + 1))
  fi
done
echo "sends to rx: $completed of $runs Completed ($unconfirmed with the end unconfirmed)," \
  "$failed_but_held reported failed while rx held the file, rx failed $rx_failed, other $other"

times=()
for i in $(seq "$cancels"); do
  cable; start_rx
  "$tool" send "$work/big.bin" --device "$work/ttyA" --protocol xmodem --flow none \
    >"$work/out" 2>/dev/null &
  tool_pid=$!
  sleep "$cancel_after"
  t0=$(now_ms)
  kill -INT "$tool_pid"
  # rx waits at most about a minute for a sender that went quiet.
  for _ in $(seq 7000); do kill -0 "$rx_pid" 2>/dev/null || break; sleep 0.01; done
  t1=$(now_ms)
  kill "$rx_pid" 2>/dev/null; wait "$rx_pid" 2>/dev/null
  wait "$tool_pid" 2>/dev/null
  kill "$socat_pid" 2>/dev/null; wait "$socat_pid" 2>/dev/null
  times+=($((t1 - t0)))
  echo "  cancel $i: rx stopped after $((t1 - t0)) ms, the tool said \"$(cat "$work/out")\"" >&2
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "Ctrl+C during a send: rx stopped after $(echo "$sorted" | head -1) to" \
  "$(echo "$sorted" | tail -1) ms (median $(echo "$sorted" | sed -n "$(( (cancels + 1) / 2 ))p") ms)," \
  "$(printf '%s\n' "${times[@]}" | awk '$1 <= 2000' | wc -l) of $cancels within 2 s"
