#!/usr/bin/env python3
"""Fails when a folder of src/ includes a header of a higher layer.

The layers, lowest first; a folder may include its own headers and those of any lower
layer. Keep this table and docs/architecture.md in step.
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
    ["export", "printserver"],
    ["viewer", "reports"],
    ["sticker"],
    ["server"],
    ["frontend/qt"],
    ["cli", "capi", "python", "cups"],
]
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


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c"):
            continue
        relative = path.relative_to(src).as_posix()
        own = folder_of(relative)
        if own not in RANK:
            faults.append(f"{relative}: folder {own} has no layer (add it to scripts/check-layers.py)")
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = folder_of(included)
            if target is None or target == own or not (src / included).exists():
                continue
            if target not in RANK:
                faults.append(f"{relative}: includes {included} of a folder with no layer")
            elif RANK[target] > RANK[own]:
                faults.append(f"{relative}: {own} includes {included}, a higher layer ({target})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
