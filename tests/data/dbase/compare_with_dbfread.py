#!/usr/bin/python3
# Compares what `kovra-tool dump` takes from a dBase table with what the
# dbfread library reads from it, for three choices of the cleaning switches.
# Exit 0 when they agree; else 1, with the first difference.
#
#   compare_with_dbfread.py KOVRA_TOOL TABLE.dbf...
import json
import subprocess
import sys

from dbfread import DBF

CHOICES = [
    ((), dict(lead=True, trail=True, zeroes=False, trunc=False)),
    (("--no-strip-leading", "--no-strip-trailing"),
     dict(lead=False, trail=False, zeroes=False, trunc=False)),
    (("--strip-zeroes", "--truncate-20"), dict(lead=True, trail=True, zeroes=True, trunc=True)),
]


def cleaned(raw, lead, trail, zeroes, trunc):
    # A zero byte ends a field's text, as binary padding does.
    text = raw.split(b"\0")[0]
    if lead:
        text = text.lstrip(b" ")
    if trail:
        text = text.rstrip(b" ")
    if zeroes:
        text = text.lstrip(b"0")
    if trunc:
        text = text[:20]
    return text


def main():
    tool, tables = sys.argv[1], sys.argv[2:]
    for path in tables:
        table = DBF(path, raw=True, load=True)
        for options, switches in CHOICES:
            want = [cleaned(r[f], **switches) for r in table.records for f in table.field_names]
            run = subprocess.run([tool, "dump", path, *options], capture_output=True, text=True)
            if not want:
                # An import that gives no records is an invalid file, as the
                # file editor reports it.
                if run.returncode != 1 or "Invalid Lookup File!" not in run.stderr:
                    print(f"{path} {options}: no records, yet dump gave {run.returncode}")
                    return 1
                continue
            if run.returncode != 0:
                print(f"{path} {options}: dump failed: {run.stderr}")
                return 1
            dump = json.loads(run.stdout)
            got = [bytes(ord(c) for c in text) for text in dump["records"]]
            if dump["fields"] != table.field_names:
                print(f"{path}: fields {dump['fields']}, dbfread {table.field_names}")
                return 1
            if got != want:
                first = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                             min(len(got), len(want)))
                print(f"{path} {options}: {len(got)} records, dbfread {len(want)}; first "
                      f"difference at {first}: {got[first:first + 1]} against {want[first:first + 1]}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
