#!/usr/bin/env python3
"""Fails when kovra-tool's man page or bash completion and the tool's own
--help disagree, in either direction.

    docs_cover_tool.py KOVRA_TOOL MAN_PAGE COMPLETION

Every command (and library's own commands) must have a subsection of the man
page that names each of its options, and the completion must offer every
command, and after "COMMAND --" each of its options, as bash runs it. An option
that takes one of a fixed set of values ("--flow TEXT:{none,rtscts}") must have
exactly those values completed after it, and its entry in the man page must
name each of them.

The other way round, nothing may be documented or completed that the tool does
not have: no command, no option of a command (nor anywhere in the man page),
no value of an option outside its set. Options that --help does not show (the
tests' own, such as send's --modem-time-divisor) are thereby kept out of both.
"""
import re
import subprocess
import sys


def help_of(tool, words):
    """The commands and the long options (--help left out) that
    'kovra-tool WORDS --help' lists, and the values of each option that takes
    one of a fixed set."""
    out = subprocess.run([tool, *words, "--help"], capture_output=True, text=True, check=True).stdout
    commands, options, values, section = [], [], {}, None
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
                # "--flow TEXT:{none,rtscts}", "--baud UINT:{300,...}".
                fixed = re.match(r"^  \S+ [A-Z]+:\{([^}]*)\}", line)
                if fixed:
                    values[names[0]] = fixed.group(1).split(",")
    return commands, options, values


def man_items(text):
    """The .TP entries of a subsection's text: the tag line that follows
    each .TP, with the lines after it up to the next request that ends it."""
    items, current = [], None
    for line in text.splitlines():
        if line.startswith(".TP"):
            current = []
            items.append(current)
        elif re.match(r"^\.(PP|P|LP|SS|SH)\b", line):
            current = None
        elif current is not None:
            current.append(line)
    return ["\n".join(i) for i in items if i]


def named_options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][\w-]*", text))


def has_word(word, text):
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", text) is not None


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
    commands, options, _ = help_of(tool, [])
    if not commands:
        faults.append("kovra-tool --help lists no commands")
    offered = completion(script, ["kovra-tool", ""])
    offered_options = completion(script, ["kovra-tool", "--"])
    for o in options:
        if o not in offered_options:
            faults.append(f"completion: 'kovra-tool --' does not offer {o}")
    for o in sorted(offered_options - set(options) - {"--help"}):
        faults.append(f"completion: 'kovra-tool --' offers {o}, which kovra-tool does not have")
    for c in sorted(offered - set(commands)):
        faults.append(f"completion: 'kovra-tool ' offers {c}, which is not a command")
    sections = man_sections(man)
    whole_man = open(man, encoding="utf-8").read().replace("\\-", "-")
    for o in options:
        if not re.search(re.escape(o) + r"\b", whole_man):
            faults.append(f"man page: no {o}")

    # Each command's words with its options; and the options of every
    # command together, which are all the man page may name.
    every_option = set(options) | {"--help"}
    opts_of = {}
    todo = [[c] for c in commands]
    while todo:
        words = todo.pop(0)
        subs, opts, values = help_of(tool, words)
        opts_of[tuple(words)] = set(opts)
        every_option |= set(opts)
        name = " ".join(words)
        if len(words) == 1 and words[0] not in offered:
            faults.append(f"completion: 'kovra-tool ' does not offer {words[0]}")
        if subs:
            got = completion(script, ["kovra-tool", *words, ""])
            faults += [f"completion: 'kovra-tool {name} ' does not offer {s}"
                       for s in subs if s not in got]
            faults += [f"completion: 'kovra-tool {name} ' offers {s}, which is not a command"
                       for s in sorted(got - set(subs))]
            todo += [words + [s] for s in subs]
        heading = next((h for h in sections if h.split()[: len(words)] == words), None)
        if heading is None:
            if not subs:
                faults.append(f"man page: no subsection for '{name}'")
            continue
        got = completion(script, ["kovra-tool", *words, "--"])
        for o in opts:
            if not re.search(re.escape(o) + r"(?![\w-])", sections[heading]):
                faults.append(f"man page: '{heading}' does not name {o}")
            if o not in got:
                faults.append(f"completion: 'kovra-tool {name} --' does not offer {o}")
        for o in sorted(got - set(opts) - {"--help"}):
            faults.append(f"completion: 'kovra-tool {name} --' offers {o}, which it does not have")
        items = man_items(sections[heading])
        for o, allowed in values.items():
            got_values = completion(script, ["kovra-tool", *words, o, ""])
            if got_values != set(allowed):
                faults.append(f"completion: 'kovra-tool {name} {o} ' offers "
                              f"{sorted(got_values)}, not {sorted(allowed)}")
            item = next((i for i in items if has_word(o, i.splitlines()[0])), None)
            if item is None:
                faults.append(f"man page: '{heading}' has no entry (.TP) for {o}")
                continue
            faults += [f"man page: the entry of {o} in '{heading}' does not name {v}"
                       for v in allowed if not has_word(v, item)]
            # ".BR --flow " " none | rtscts": the values the tag line lists.
            tag = item.splitlines()[0].replace('"', " ").replace(" | ", "|")
            listed = {v for group in re.findall(r"[\w-]+(?:\|[\w-]+)+", tag)
                      for v in group.split("|")}
            for v in sorted(listed - set(allowed)):
                faults.append(f"man page: the entry of {o} in '{heading}' lists {v}, "
                              f"which it does not take")

    # Every subsection names only options of the commands it stands for
    # (headings that share a text, such as send and receive, together).
    stands_for = {}
    for heading, text in sections.items():
        words = tuple(heading.split())
        command = next((words[:n] for n in (2, 1) if words[:n] in opts_of), None)
        if command is None:
            faults.append(f"man page: the subsection '{heading}' is not a command of kovra-tool")
            continue
        stands_for.setdefault(text, set()).update(opts_of[command])
    for text, allowed in stands_for.items():
        where = next(h for h, t in sections.items() if t == text)
        for o in sorted(named_options(text) - allowed - {"--help"}):
            faults.append(f"man page: '{where}' names {o}, which it does not have")
    for o in sorted(named_options(whole_man) - every_option - {"--version"}):
        faults.append(f"man page: names {o}, which kovra-tool does not have")
    for f in faults:
        print(f, file=sys.stderr)
    print(f"{len(commands)} commands checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
