#!/usr/bin/env python3
"""The house-rules check finds each kind of fault in a small tree made for it, and passes
the same tree once the faults are gone."""
import pathlib
import subprocess
import sys
import tempfile

check = pathlib.Path(sys.argv[1])


def run(files: dict[str, str]) -> tuple[int, str]:
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder) / "src"
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        done = subprocess.run([sys.executable, str(check), str(src)], capture_output=True, text=True)
        return done.returncode, done.stdout


sound = {
    "automation/Text.h": "#pragma once\n",
    "escp/Paper.h": '#include "automation/Text.h"\n',
    "richtext/Lines.h": '#include "automation/Text.h"\n',
    "frontend/qt/View.cpp": "#include <QWidget>\n#include <QtGui/QPainter>\n",
    "platform/fs/Environment.cpp": 'const char* home() { return std::getenv("HOME"); }\n',
}
faults = {
    "automation/Text.h": '#include "escp/Paper.h"\n',  # up a layer
    "escp/Paper.h": '#include "richtext/Lines.h"\n',  # escp and richtext share a layer ...
    "richtext/Lines.h": '#include "escp/Paper.h"\n',  # ... and include each other
    "viewer/Model.cpp": "#include <QString>\n",  # the toolkit in a model
    "print/Port.cpp": 'auto device = std::getenv("VM003_PRN");\n',  # the environment elsewhere
}
expected = [
    "automation/Text.h: automation includes escp/Paper.h, a higher layer",
    "folders of one layer include each other in a cycle: escp -> richtext -> escp",
    "viewer/Model.cpp: includes the toolkit (<QString>) outside the front end",
    "print/Port.cpp: reads an environment variable",
]

status, output = run(sound)
problems = [] if status == 0 else [f"a sound tree fails: {output}"]
status, output = run(sound | faults)
if status != 1:
    problems.append(f"a tree with faults passes (exit {status})")
problems += [f"not reported: {line}" for line in expected if line not in output]
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
