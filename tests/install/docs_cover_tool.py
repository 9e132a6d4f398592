#!/usr/bin/env python3
"""Fails when kovra-tool's man page or bash completion misses a command or an
option that the tool's own --help lists.

    docs_cover_tool.py KOVRA_TOOL MAN_PAGE COMPLETION

Every command (and library's own commands) must have a subsection of the man
page that names each of its options, and the completion must offer every
command, and after "COMMAND --" each of its options, as bash runs it.
"""
import re
import subprocess
import sys


def help_of(tool, words):
    out = subprocess.run([tool, *words, "--help"], capture_output=True, text=True, check=True).stdout
    commands, options, section = [], [], None
    for line in out.splitlines():
        if re.match(r"^[A-Za-z]+:$", line):
            section = line[:-1]
            continue
        m = re.match(r"^  (\S+)", line)
        if not m:
            continue
        if section == "Subcommands":
            commands.append(m.group(1))
        elif section == "Options" and m.group(1).startswith("-"):
            # "  --port UINT ..." or "  -h,--help": the line's long option.
            names = re.findall(r"--[\w-]+", m.group(1))
            if names and names[0] != "--help":
                options.append(names[0])
    return commands, options


def man_sections(path):
    """Maps each subsection's heading words to its text, with the troff
    escapes for dashes and fonts taken out. Headings that stand together
    (.SS, .PD 0, .SS) share the text that follows them."""
    text = open(path, encoding="utf-8").read()
    sections, pending, body = {}, [], []

    def close():
        if pending:
            joined = "\n".join(body)
            for heading in pending:
                sections[heading] = joined

    for line in text.splitlines():
        if line.startswith((".SS", ".SH")):
            if any(b.strip() and not b.startswith(".PD") for b in body):
                close()
                pending = []
            body = []
            if line.startswith(".SS"):
                pending.append(line[3:].strip().strip('"'))
            continue
        body.append(line)
    close()
    clean = {}
    for heading, joined in sections.items():
        joined = joined.replace("\\-", "-")
        joined = re.sub(r"\\f[BIRP]", "", joined)
        clean[heading] = joined
    return clean


def completion(script, words):
    program = (
        f"source '{script}'\n"
        "COMP_WORDS=(" + " ".join(f"'{w}'" for w in words) + ")\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_kovra_tool\n"
        'printf "%s\\n" "${COMPREPLY[@]}"\n'
    )
    out = subprocess.run(["bash", "-c", program], capture_output=True, text=True, check=True).stdout
    return set(out.split())


def main(tool, man, script):
    faults = []
    commands, options = help_of(tool, [])
    if not commands:
        faults.append("kovra-tool --help lists no commands")
    offered = completion(script, ["kovra-tool", ""])
    offered_options = completion(script, ["kovra-tool", "--"])
    for o in options:
        if o not in offered_options:
            faults.append(f"completion: 'kovra-tool --' does not offer {o}")
    sections = man_sections(man)
    whole_man = open(man, encoding="utf-8").read().replace("\\-", "-")
    for o in options:
        if not re.search(re.escape(o) + r"\b", whole_man):
            faults.append(f"man page: no {o}")

    todo = [[c] for c in commands]
    while todo:
        words = todo.pop(0)
        subs, opts = help_of(tool, words)
        if len(words) == 1 and words[0] not in offered:
            faults.append(f"completion: 'kovra-tool ' does not offer {words[0]}")
        if subs:
            got = completion(script, ["kovra-tool", *words, ""])
            faults += [f"completion: 'kovra-tool {' '.join(words)} ' does not offer {s}"
                       for s in subs if s not in got]
            todo += [words + [s] for s in subs]
        heading = next((h for h in sections if h.split()[: len(words)] == words), None)
        if heading is None:
            if not subs:
                faults.append(f"man page: no subsection for '{' '.join(words)}'")
            continue
        got = completion(script, ["kovra-tool", *words, "--"])
        for o in opts:
            if not re.search(re.escape(o) + r"(?![\w-])", sections[heading]):
                faults.append(f"man page: '{heading}' does not name {o}")
            if o not in got:
                faults.append(f"completion: 'kovra-tool {' '.join(words)} --' does not offer {o}")
    for f in faults:
        print(f, file=sys.stderr)
    print(f"{len(commands)} commands checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
