#!/usr/bin/env python3
"""Writes escp-showcase.prn: one file that uses every family of ESC/P commands the printer
engine reads, for `vm003 pdf` and `vm003 png` to show. Run it from this folder."""

ESC = b"\x1b"


def logo() -> bytes:
    """A 48 x 16 dot logo in two rows of ESC K (8-dot, 60 dpi) graphics: a framed diamond."""
    rows = []
    for band in range(2):
        columns = bytearray()
        for x in range(48):
            byte = 0
            for bit in range(8):
                y = band * 8 + bit
                border = x in (0, 47) or y in (0, 15)
                diamond = abs(x - 24) / 3 + abs(y - 7.5) <= 6
                if border or diamond:
                    byte |= 0x80 >> bit
            columns.append(byte)
        rows.append(ESC + b"K" + bytes([48, 0]) + bytes(columns))
    # 8-dot rows lie 8/60 inch apart on a 24-pin printer: ESC 3 48 (48/180 inch) is too
    # far, so the line spacing for the logo is 24/180 inch.
    return ESC + b"3\x18" + rows[0] + b"\r\n" + rows[1] + b"\r\n" + ESC + b"2"


def box(width: int, lines: list[str]) -> bytes:
    """Text in a PC437 double-line box."""
    out = b"\xc9" + b"\xcd" * width + b"\xbb\r\n"
    for line in lines:
        out += b"\xba" + line.ljust(width).encode("cp437") + b"\xba\r\n"
    return out + b"\xc8" + b"\xcd" * width + b"\xbc\r\n"


data = bytearray()
data += ESC + b"@"  # reset
data += ESC + b"C" + bytes([66])  # 66 lines of 1/6 inch: an 11-inch form
data += logo()
data += ESC + b"W1" + ESC + b"E" + b"  VELMORA TRADERS" + ESC + b"F" + ESC + b"W0\r\n"
data += b"\x0e" + b"ONE-LINE DOUBLE WIDTH (SO)" + b"\r\n"
# Double height reaches into the next line, as on the printer: one more line feed.
data += ESC + b"w1" + b"Double height (ESC w 1)" + ESC + b"w0" + b"\r\n\n"
data += b"Pitches: " + ESC + b"P" + b"10 cpi " + ESC + b"M" + b"12 cpi " + ESC + b"g" + b"15 cpi " + ESC + b"P"
data += b"\x0f" + b"condensed 17 cpi" + b"\x12" + b"\r\n"
data += ESC + b"!" + bytes([0x08 | 0x40 | 0x80]) + b"ESC ! bold italic underline" + ESC + b"!" + bytes([0]) + b"\r\n"
data += b"Styles: " + ESC + b"E" + b"bold" + ESC + b"F " + ESC + b"4" + b"italic" + ESC + b"5 "
data += ESC + b"-1" + b"underline" + ESC + b"-0 " + ESC + b"G" + b"double-strike" + ESC + b"H "
data += ESC + b"(-\x03\x00\x01\x02\x01" + b"struck" + ESC + b"(-\x03\x00\x01\x02\x00 "
data += b"H" + ESC + b"S1" + b"2" + ESC + b"T" + b"O x" + ESC + b"S0" + b"2" + ESC + b"T" + b"\r\n"
data += b"Tabs:\tone\ttwo\tthree\r\n"
data += ESC + b"D" + bytes([20, 40, 0]) + b"Set tabs:\tcolumn 20\tcolumn 40\r\n"
data += ESC + b"$" + bytes([120, 0]) + b"ESC $ at 2 inches" + b"\r\n"
data += b"Left" + ESC + b"\\" + bytes([180, 0]) + b"ESC \\ one inch on" + b"\r\n"
data += ESC + b"l" + bytes([10]) + b"Left margin at column 10 (ESC l)" + b"\r\n" + ESC + b"l" + bytes([0])
data += ESC + b"R" + bytes([3]) + b"UK set (ESC R 3): # is a pound sign" + ESC + b"R" + bytes([0]) + b"\r\n"
data += ESC + b"R" + bytes([2]) + b"German set (ESC R 2): [\\]{|}~" + ESC + b"R" + bytes([0]) + b"\r\n"
data += b"PC437: \x80\x81\x82\x9c \xe0\xe1\xe3 \xb0\xb1\xb2\xdb\r\n"
data += box(40, [" INVOICE TOTAL", " Rs. 4,840.50", " Thank you"])
data += ESC + b"0" + b"1/8-inch lines (ESC 0)\r\n" + ESC + b"3" + bytes([36]) + b"0.2-inch lines (ESC 3 36)\r\n"
data += ESC + b"2" + ESC + b"J" + bytes([90]) + b"After ESC J 90: half an inch down\r\n"
data += ESC + b"(V\x02\x00" + (3000).to_bytes(2, "little") + b"ESC ( V: 8 1/3 inches from the top\r\n"
data += b"\f"
data += b"Form 2: after the form feed\r\n"
data += ESC + b"*" + bytes([39, 30, 0]) + bytes([0xFF, 0x00, 0xFF] * 30) + b" ESC * 39 graphics\r\n"
data += b"\f"

with open("escp-showcase.prn", "wb") as out:
    out.write(data)
