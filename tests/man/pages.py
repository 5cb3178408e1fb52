#!/usr/bin/env python3
"""The manual pages and the commands cannot drift apart: every command `vm003 --help`
lists has its page vm003-COMMAND.1 and every page names a command; every option a
command's --help lists is described in its page, and every option the page describes is
in --help (a command with commands of its own, `report`, is checked against the options
of all of them); and `man` renders every page without a warning.
Usage: pages.py VM003 MAN_DIR — exits 77 (skipped) when man is missing."""
import os
import pathlib
import re
import shutil
import subprocess
import sys

vm003 = sys.argv[1]
man_dir = pathlib.Path(sys.argv[2])
failures = []


def help_text(*words):
    return subprocess.run([vm003, *words, "--help"], capture_output=True, text=True, check=True).stdout


def section(text, title):
    """The entries of one section of CLI11's help: the first word of each line indented
    by two spaces, up to the next section."""
    entries, inside = [], False
    for line in text.splitlines():
        if re.match(r"^\S.*:$", line):
            inside = line == title + ":"
            continue
        match = re.match(r"^  (\S+)", line)
        if inside and match:
            entries.append(match.group(1))
    return entries


def help_options(text):
    return {name for entry in section(text, "Options") for name in entry.split(",")}


def page_source(name):
    # In roff "\-" is a minus sign and "\e" a backslash; the rest is as written.
    return (man_dir / name).read_text().replace("\\-", "-").replace("\\e", "\\")


def described_options(source):
    """The options a page describes: those in the tag line after each .TP."""
    lines = source.splitlines()
    options = set()
    for i, line in enumerate(lines[:-1]):
        if line.strip() == ".TP":
            options |= set(re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", lines[i + 1]))
    return options


def compare(page, listed, source):
    described = described_options(source)
    for option in sorted(listed - described):
        failures.append(f"{page}: {option} is in --help but not described")
    for option in sorted(described - listed):
        failures.append(f"{page}: describes {option}, which --help does not list")


top = help_text()
commands = section(top, "Subcommands")
if not commands:
    failures.append("vm003 --help lists no commands")
compare("vm003.1", help_options(top), page_source("vm003.1"))
overview = page_source("vm003.1")
for command in commands:
    page = f"vm003-{command}.1"
    if not (man_dir / page).exists():
        failures.append(f"the command {command} has no page {page}")
        continue
    if not re.search(rf"^\.B {re.escape(command)}$", overview, re.M) or f"vm003-{command} (1)" not in overview:
        failures.append(f"vm003.1 does not list the command {command} with its page")
    text = help_text(command)
    source = page_source(page)
    inner = section(text, "Subcommands")
    listed = help_options(text)
    for name in inner:
        listed |= help_options(help_text(command, name))
        if not re.search(rf"^\.B vm003 {re.escape(command)} {re.escape(name)}$", source, re.M):
            failures.append(f"{page}: the synopsis does not show `vm003 {command} {name}`")
    compare(page, listed, source)
for page in sorted(man_dir.glob("vm003-*.1")):
    if page.stem.removeprefix("vm003-") not in commands:
        failures.append(f"{page.name} names no command of vm003 --help")

if shutil.which("man") is None:
    print("SKIP: man is missing (scripts/install-deps.sh installs man-db)")
    sys.exit(77)
environment = dict(os.environ, MANWIDTH="80", LANG="C.UTF-8", LC_ALL="C.UTF-8")
for page in sorted(man_dir.glob("*.1")):
    shown = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, text=True, env=environment)
    if shown.returncode != 0 or shown.stderr.strip():
        failures.append(f"{page.name} renders with warnings: {shown.stderr.strip()}")
    name = page.stem.upper()
    if not shown.stdout.startswith(name + "(1)"):
        failures.append(f"{page.name} does not render as {name}(1)")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
