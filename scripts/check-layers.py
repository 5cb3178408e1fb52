#!/usr/bin/env python3
"""Fails when src/ breaks a house rule:

- a folder includes a header of a higher layer (the layers, lowest first; a folder may
  include its own headers and those of any lower layer);
- folders of one layer include each other in a cycle;
- a file outside the Qt front end includes the toolkit, unless it is one of the few
  commands that start it (TOOLKIT_HOSTS);
- a file other than platform/fs/Environment.cpp reads an environment variable.

Keep the table and docs/architecture.md in step.
"""
import pathlib
import re
import sys

LAYERS = [
    ["automation"],
    ["state", "platform/fs", "platform/ui", "platform/spool", "platform/sheet", "platform/store", "platform/pdf"],
    ["forms"],
    ["richtext", "escp"],
    ["settings", "util", "controls"],
    ["print", "browser"],
    ["export", "capture", "printserver"],
    ["viewer", "reports"],
    ["sticker"],
    ["server"],
    ["host"],
    ["frontend/qt"],
    ["cli", "capi", "python", "cups"],
]
# The commands that start the toolkit themselves: the windows, the host, the pictures.
TOOLKIT_HOSTS = {"cli/HostCommand.cpp", "cli/PngCommand.cpp", "cli/WindowCommand.cpp"}
TOOLKIT_INCLUDE = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]+|Qt[A-Za-z]+/[^>]+)>', re.MULTILINE)
ENVIRONMENT_READ = re.compile(r'\b(getenv|secure_getenv|qgetenv|qEnvironmentVariable\w*)\s*\(')
ENVIRONMENT_READER = "platform/fs/Environment.cpp"

RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(relative: str) -> str | None:
    """The layer folder of a path relative to src/: "platform/fs", "frontend/qt", "viewer"."""
    parts = relative.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in ("platform", "frontend") and len(parts) >= 3:
        return parts[0] + "/" + parts[1]
    return parts[0]


def cycles(edges: dict[str, set[str]]) -> list[list[str]]:
    """The cycles of a small graph of folders, each once, as found by depth-first search."""
    found, done = [], set()

    def visit(folder: str, path: list[str]) -> None:
        for target in sorted(edges.get(folder, ())):
            if target in path:
                cycle = path[path.index(target):]
                if not any(set(cycle) == set(other) for other in found):
                    found.append(cycle)
            elif target not in done:
                visit(target, path + [target])
        done.add(folder)

    for folder in sorted(edges):
        if folder not in done:
            visit(folder, [folder])
    return found


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    faults = []
    same_layer: dict[str, set[str]] = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c"):
            continue
        relative = path.relative_to(src).as_posix()
        own = folder_of(relative)
        if own not in RANK:
            faults.append(f"{relative}: folder {own} has no layer (add it to scripts/check-layers.py)")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for included in INCLUDE.findall(text):
            target = folder_of(included)
            if target is None or target == own or not (src / included).exists():
                continue
            if target not in RANK:
                faults.append(f"{relative}: includes {included} of a folder with no layer")
            elif RANK[target] > RANK[own]:
                faults.append(f"{relative}: {own} includes {included}, a higher layer ({target})")
            elif RANK[target] == RANK[own]:
                same_layer.setdefault(own, set()).add(target)
        if own != "frontend/qt" and relative not in TOOLKIT_HOSTS:
            for toolkit in TOOLKIT_INCLUDE.findall(text):
                faults.append(f"{relative}: includes the toolkit (<{toolkit}>) outside the front end")
        if relative != ENVIRONMENT_READER and ENVIRONMENT_READ.search(text):
            faults.append(f"{relative}: reads an environment variable; {ENVIRONMENT_READER} is the one place")
    for cycle in cycles(same_layer):
        faults.append("folders of one layer include each other in a cycle: " + " -> ".join(cycle + [cycle[0]]))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the house rules")
        return 1
    print("every include points down the layers, the toolkit stays in the front end, the environment is read in one place")
    return 0


if __name__ == "__main__":
    sys.exit(main())
