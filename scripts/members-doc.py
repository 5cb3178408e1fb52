#!/usr/bin/env python3
"""Writes docs/members.md, the member reference of Class1 in every edition, from the
dispatch tables (read with `vm003 call --list --format json`) and the hand-written notes
of docs/members/notes.md.

    scripts/members-doc.py VM003 [--write docs/members.md | --check docs/members.md]

Without --write or --check the reference goes to standard output. --check fails when the
committed file differs from what the tables and notes make now, or when a shell example
(a "$ vm003 call ..." line in a ```shell block, followed by its output) prints something
else. Every member must have a note and every note must name a member.
"""

import argparse
import difflib
import json
import os
import re
import shlex
import subprocess
import sys

PROGIDS = ["VM003.Class1", "vm.Class1", "VRepoD.Class1"]
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOTES = os.path.join(ROOT, "docs", "members", "notes.md")
BY_KIND = {"method": 0, "get": 1, "put": 2}


def tables(vm003):
    result = {}
    for progid in PROGIDS:
        out = subprocess.run([vm003, "call", "--list", "--format", "json", "--progid", progid],
                             check=True, capture_output=True, text=True).stdout
        result[progid] = json.loads(out)["members"]
    return result


def read_notes(path):
    """The text before the first member heading ("## `Name`"), and the notes of each member."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    parts = re.split(r"^## `(.+)`$", text, flags=re.M)
    intro, notes = parts[0], {}
    for i in range(1, len(parts), 2):
        notes[parts[i].strip()] = parts[i + 1].strip("\n")
    return intro.rstrip("\n"), notes


def include_files(text):
    """Lines `<!-- include PATH -->` become the file's text (paths from the tree's root)."""
    def replace(match):
        with open(os.path.join(ROOT, match.group(1)), encoding="utf-8") as f:
            return f.read().rstrip("\n")
    return re.sub(r"^<!-- include (\S+) -->$", replace, text, flags=re.M)


# What converting an argument to a declared type raises (automation/Conversions.cpp).
CONVERSION_ERRORS = {
    "Boolean": "13 or 94", "Byte": "13, 6 or 94", "Integer": "13, 6 or 94", "Long": "13, 6 or 94",
    "Single": "13, 6 or 94", "Double": "13, 6 or 94", "Currency": "13, 6 or 94", "Date": "13, 6 or 94",
    "String": "13 or 94", "Object": "13", "Variant()": "13",
}


def conversion_errors(params):
    """"13 or 94 for `A` (String); 13 for `B` (Object)": the errors of the typed parameters."""
    by_errors = {}
    for p in params:
        if p["type"] in CONVERSION_ERRORS:
            by_errors.setdefault(CONVERSION_ERRORS[p["type"]], []).append("`%s` (%s)" % (p["name"], p["type"]))
    return ", ".join("%s for %s" % (errors, ", ".join(names)) for errors, names in by_errors.items())


def dispatch_errors(member):
    params = member["params"]
    errors = ["450 for more arguments than parameters" if params else "450 for any argument"]
    if any(not p["optional"] for p in params):
        errors[0] = "450 for a wrong number of arguments"
        errors.append("449 for a required argument passed as Missing")
    typed = conversion_errors(params)
    if typed:
        errors.append("converting the arguments raises " + typed)
    return "; ".join(errors)


def parameter_table(member):
    if not member["params"]:
        return "No parameters."
    rows = ["| Parameter | Type | Passed | Optional |", "|---|---|---|---|"]
    for p in member["params"]:
        optional = "no"
        if p["optional"]:
            optional = "yes, default `%s`" % p["default"] if "default" in p else "yes"
        rows.append("| `%s` | %s | by %s | %s |" % (p["name"], p["type"], p["by"], optional))
    return "\n".join(rows)


def member_section(name, declarations, note):
    """`declarations`: [(progid, [members of that name, method or get before put])] of
    the editions that have it, newest first."""
    rows = []
    for progid, members in declarations:
        for member in members:
            for progids, signature in rows:
                if signature == member["signature"]:
                    progids.append(progid)
                    break
            else:
                rows.append(([progid], member["signature"]))
    lines = ["### `%s`" % name, "", "| Edition | Declaration |", "|---|---|"]
    lines += ["| %s | `%s` |" % (", ".join("`%s`" % p for p in progids), signature) for progids, signature in rows]
    newest = declarations[0][1][0]
    if newest["kind"] == "get":
        assigned = [m for m in declarations[0][1] if m["kind"] == "put"]
        lines += ["", "A property: read as %s%s." % (newest["result"], ", assigned a value of that type"
                                                      if assigned else "")]
        errors = "450 for an argument when read"
        if assigned and conversion_errors(assigned[0]["params"][-1:]):
            errors += "; %s for an assigned value that cannot take the type" % CONVERSION_ERRORS[
                assigned[0]["params"][-1]["type"]]
        lines += ["", "Errors of the call itself: %s." % errors, "", note, ""]
        return "\n".join(lines)
    result = newest["result"]
    lines += ["", parameter_table(newest), "", "Result: %s." % (result if result else "none (a procedure)"), ""]
    lines += ["Errors of the call itself: %s." % dispatch_errors(newest), "", note, ""]
    return "\n".join(lines)


def build(vm003):
    per_edition = tables(vm003)
    intro, notes = read_notes(NOTES)
    # Members in the order of the current edition's table, then those only older editions have.
    order = []
    for progid in PROGIDS:
        for member in per_edition[progid]:
            key = member["name"]
            if key not in order:
                order.append(key)
    problems = [name for name in order if name not in notes]
    problems = ["no note for member %s" % name for name in problems]
    problems += ["note for %s, which no edition has" % name for name in notes if name not in order]
    if problems:
        sys.exit("members-doc: " + "; ".join(problems))

    out = [include_files(intro), ""]
    out += ["## Members by edition", "", "| Member | " + " | ".join("`%s`" % p for p in PROGIDS) + " |",
            "|---|" + "---|" * len(PROGIDS)]
    for name in order:
        marks = ["yes" if any(m["name"] == name for m in per_edition[p]) else "" for p in PROGIDS]
        out.append("| [`%s`](#%s) | %s |" % (name, name.lower(), " | ".join(marks)))
    out += ["", "## Members", ""]
    for name in order:
        declarations = []
        for progid in PROGIDS:
            members = sorted((m for m in per_edition[progid] if m["name"] == name), key=lambda m: BY_KIND[m["kind"]])
            if members:
                declarations.append((progid, members))
        out.append(member_section(name, declarations, include_files(notes[name])))
    return "\n".join(out).rstrip("\n") + "\n"


def run_shell_examples(text, vm003):
    """Runs each "$ vm003 call ..." line of the ```shell blocks; returns the differences."""
    failures = []
    for block in re.findall(r"```shell\n(.*?)```", text, flags=re.S):
        lines = block.splitlines()
        i = 0
        while i < len(lines):
            if not lines[i].startswith("$ vm003 call "):
                i += 1
                continue
            command = lines[i]
            expected = []
            i += 1
            while i < len(lines) and not lines[i].startswith("$ "):
                expected.append(lines[i])
                i += 1
            argv = [vm003] + shlex.split(command[len("$ vm003 "):])
            run = subprocess.run(argv, capture_output=True, text=True)
            got = (run.stdout + run.stderr).splitlines()
            if got != expected:
                failures.append("%s\n  documented: %r\n  printed:    %r" % (command, expected, got))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("vm003", help="the vm003 command of a build")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--write", metavar="FILE")
    group.add_argument("--check", metavar="FILE")
    args = parser.parse_args()
    text = build(args.vm003)
    if args.write:
        with open(args.write, "w", encoding="utf-8") as f:
            f.write(text)
    elif args.check:
        with open(args.check, encoding="utf-8") as f:
            committed = f.read()
        if committed != text:
            sys.stdout.writelines(difflib.unified_diff(committed.splitlines(True), text.splitlines(True),
                                                       args.check, "from the tables and notes"))
            sys.exit("%s is out of date: regenerate it with scripts/members-doc.py VM003 --write %s"
                     % (args.check, args.check))
        failures = run_shell_examples(text, args.vm003)
        if failures:
            sys.exit("shell examples that print something else:\n" + "\n".join(failures))
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
