"""A host that opens a report window and runs the message loop until it is closed.
Usage: window_host.py PRINT_FILE. Prints "shown R" once the call returned and
"loop returned R" after the loop, R being RtWindows1 at that moment."""

import sys

import vm003

c = vm003.create("VM003.Class1")
c.PreviewReport(sys.argv[1], 1, 1, 1, 1, 1, 1, 1)
print("shown", c.RtWindows1(), flush=True)
vm003.run_loop()
print("loop returned", c.RtWindows1(), flush=True)
