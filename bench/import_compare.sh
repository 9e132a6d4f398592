#!/bin/sh
# Times our import of a dBase table and of a text file into a lookup system
# file (.LKK) side by side with what a user would otherwise run, in one go:
#   - shapelib's dbfdump printing the same dBase table (ours should be at
#     least 10 times faster);
#   - Python's csv module merely reading the same text file (ours should be
#     at least 5 times faster).
# Ours is `kovra-tool convert IN OUT.LKK`, the import into a lookup file in
# one step, and, for comparison, the lookup file editor's two steps (import
# into the editor, then Save) as build/bench/import_tool_bench runs them.
# The inputs are written afresh into a temporary folder that is removed at
# the end: 100,000 rows of 6 fields, and 1,000,000 lines of 4 fields
# (about 42 MB). Each command runs RUNS times (default 5); medians shown. Each
# import is timed twice: replacing the output of the run before, and into a
# new file.
#
#   bench/import_compare.sh [build folder]
set -eu

build=${1:-build}
runs=${RUNS:-5}
for program in "$build/kovra-tool" "$build/bench/import_tool_bench"; do
  [ -x "$program" ] || { echo "no program at $program (build with the bench targets)" >&2; exit 2; }
done
command -v dbfdump >/dev/null || { echo "dbfdump (shapelib) is not installed" >&2; exit 2; }
command -v python3 >/dev/null || { echo "python3 is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]

# A dBase III table: 32-byte header, 6 character fields, the terminator,
# then fixed-width rows after a blank deletion flag, and the end mark.
widths = [8, 20, 10, 6, 12, 4]
names = [b"CODE", b"DESCR", b"QTY", b"BIN", b"SUPPLIER", b"UNIT"]
rows = 100000
record_length = 1 + sum(widths)
header_length = 32 + 32 * len(widths) + 1
with open(f"{work}/items.dbf", "wb") as f:
    f.write(struct.pack("<BBBBIHH20x", 3, 126, 12, 18, rows, header_length, record_length))
    for name, width in zip(names, widths):
        f.write(struct.pack("<11sc4xBB14x", name, b"C", width, 0))
    f.write(b"\r")
    out = []
    for r in range(rows):
        out.append(b" " + b"%-8.8s%-20.20s%010d%-6.6s%-12.12s%-4.4s" % (
            b"P%d" % (100000 + r), b"Part number %d" % r, r % 5000, b"B%d" % (r % 997),
            b"Supplier %d" % (r % 37), b"EA" if r % 2 else b"BOX"))
    f.write(b"".join(out))
    f.write(b"\x1a")

# Four comma-separated fields a line, one line in ten with a quoted comma.
with open(f"{work}/items.txt", "w", newline="") as f:
    for i in range(1000000):
        if i % 10 == 0:
            f.write('P%07u,"Bolt, hex %05u",%6u.%02u,BIN-%04u\r\n' % (i, i % 100000, i % 9999, i % 100, i % 7919))
        else:
            f.write('P%07u,Bolt M%05u,%6u.%02u,BIN-%04u\r\n' % (i, i % 100000, i % 9999, i % 100, i % 7919))
PY

cat > "$work/read_csv.py" <<'PY'
import csv, sys
with open(sys.argv[1], newline="") as f:
    for row in csv.reader(f):
        pass
PY

python3 - "$work" "$build" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
work, build, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
tool = os.path.join(build, "kovra-tool")
editor = os.path.join(build, "bench", "import_tool_bench")

def median_seconds(cmd, fresh_output=None):
    times = []
    for _ in range(runs):
        # An import into a new file: the output of the run before is
        # removed first, outside the timed part.
        if fresh_output and os.path.exists(fresh_output):
            os.remove(fresh_output)
        start = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)

dbf, txt = f"{work}/items.dbf", f"{work}/items.txt"
print(f"inputs: {os.path.getsize(dbf)} bytes dBase, {os.path.getsize(txt)} bytes text; "
      f"medians of {runs} runs")
theirs = {
    "dbf": ("dbfdump", median_seconds(["dbfdump", dbf]), 10),
    "txt": ("python csv read", median_seconds([sys.executable, f"{work}/read_csv.py", txt]), 5),
}
for kind, label in (("dbf", "dBase 100,000 x 6"), ("txt", "text 1,000,000 x 4")):
    their_label, their_time, target = theirs[kind]
    src = dbf if kind == "dbf" else txt
    for how, cmd, out in (("kovra-tool convert", [tool, "convert", src], f"{work}/{kind}.lkk"),
                          ("editor import + save", [editor, src], f"{work}/{kind}_editor.lkk")):
        for fresh in (False, True):
            ours = median_seconds(cmd + [out], out if fresh else None)
            ratio = their_time / ours
            print(f"{label} -> {'new' if fresh else 'replaced'} .LKK, {how}: ours {ours * 1000:.0f} ms, "
                  f"{their_label} {their_time * 1000:.0f} ms, ratio {ratio:.1f}x (target {target}x) "
                  f"{'met' if ratio >= target else 'NOT met'}")
print(f"outputs: {os.path.getsize(work + '/dbf.lkk')} and {os.path.getsize(work + '/txt.lkk')} bytes")
PY
