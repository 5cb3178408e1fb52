#!/usr/bin/env python3
"""make-ledger.py FORMS FILE: a ledger of ESC/P printer data, a bold heading and 52 lines
of entries a form, each form ended by a form feed (the input of the filter benchmarks)."""
import sys

forms, path = int(sys.argv[1]), sys.argv[2]
with open(path, "wb") as out:
    out.write(b"\x1b@")
    for form in range(forms):
        lines = [b"\x1bELEDGER ACCOUNT %5d\x1bF\r\n" % (form + 1)]
        for line in range(52):
            number = form * 52 + line
            lines.append(b"%3d %02d-04-2024  Ledger entry number %8d   %12.2f Dr\r\n"
                         % (line + 1, number % 28 + 1, number, (number * 7919 % 9999900) / 100))
        out.write(b"".join(lines) + b"\f")
