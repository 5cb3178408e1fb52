#!/usr/bin/env bash
# ESC ( B as a person checks it: each symbology printed by `vm003 png`, read back from the
# picture with zbarimg (POSTNET, which zbar does not read, from its bars' heights), and
# its bars measured in the picture: at the place and of the size the command asks for.
# Usage: barcode_png.sh VM003 — exits 77 (skipped) without zbar-tools.
set -u
vm003=$1
command -v zbarimg > /dev/null || { echo "SKIP: zbarimg is missing (zbar-tools)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VM003_ROOT="$work/root" HOME="$work"

# One bar code a form of 1.2 inches: 1 inch from the left, 0.3 inch down; module 3/180
# inch, bars 90/180 inch; the printer adds the check digits.
python3 - "$work/codes.prn" <<'PY'
import sys
codes = [(0, b"400638133393"), (1, b"9638507"), (2, b"1234567"), (3, b"03600029145"), (4, b"0425261"),
         (5, b"CODE39"), (6, b"BHi\x1c1234"), (7, b"12345")]
out = b""
for k, data in codes:
    out += b"\x1b(V\x02\x00\x6c\x00\x1b$\x3c\x00"
    out += b"\x1b(B" + bytes([6 + len(data), 0, k, 3, 0, 90, 0, 1]) + data + b"\x0c"
open(sys.argv[1], "wb").write(out)
PY
"$vm003" png "$work/codes.prn" -o "$work/code" --paper form --fit none --form-length 1.2 --dpi 200 \
    > "$work/png.out" 2>&1 || { echo "FAIL: png: $(cat "$work/png.out")"; exit 1; }
for page in 1 2 3 4 5 6 7 8; do
    zbarimg -q -Supca.enable -Supce.enable --xml "$work/code-$page.png" > "$work/code-$page.xml" 2> /dev/null
done

python3 - "$work" <<'PY'
import re, struct, sys, zlib
work = sys.argv[1]
dpi = 200
px = lambda units: units * dpi / 360
module, top, bar = 6, 108, 180  # units
status = 0
def fail(message):
    global status
    print("FAIL:", message)
    status = 1

def rows_of(path):
    """The grey picture's rows, unfiltered."""
    raw = open(path, "rb").read()
    width, height, depth, colour = struct.unpack(">IIBB", raw[16:26])
    assert depth == 8 and colour == 0, f"{path} is not 8-bit grey"
    idat = b"".join(raw[m.start() + 4:m.start() + 4 + struct.unpack(">I", raw[m.start() - 4:m.start()])[0]]
                    for m in re.finditer(b"IDAT", raw))
    pixels = zlib.decompress(idat)
    rows, previous = [], bytearray(width)
    for r in range(height):
        kind, line = pixels[r * (width + 1)], bytearray(pixels[r * (width + 1) + 1:(r + 1) * (width + 1)])
        if kind == 1:
            for i in range(1, width):
                line[i] = (line[i] + line[i - 1]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(width):
                line[i] = (line[i] + ((line[i - 1] if i else 0) + previous[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(width):
                a, b, c = (line[i - 1] if i else 0), previous[i], (previous[i - 1] if i else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line
    return rows

# Each page: zbar's name, the data with its check digit, where the bars start from the
# print position (the room left of EAN and UPC bars for the first digit) and how many
# modules wide they are, and the longest bar (EAN and UPC guard bars 5 modules longer).
expected = [("EAN-13", "4006381333931", 11, 95, bar + 5 * module), ("EAN-8", "96385074", 7, 67, bar + 5 * module),
            ("I2/5", "12345670", 0, 81, bar), ("UPC-A", "036000291452", 9, 95, bar + 5 * module),
            ("UPC-E", "04252614", 9, 51, bar + 5 * module), ("CODE-39", "CODE39W", 0, 116, bar),
            ("CODE-128", "Hi1234", 0, 90, bar)]
for page, (kind, data, before, modules, longest) in enumerate(expected, start=1):
    found = re.findall(r"<symbol type='([^']*)'.*?<data><!\[CDATA\[(.*?)\]\]>", open(f"{work}/code-{page}.xml").read(), re.S)
    if found != [(kind, data)]:
        fail(f"page {page}: zbarimg read {found}, not {[(kind, data)]}")
    rows = rows_of(f"{work}/code-{page}.png")
    band = range(int(px(top)) + 2, int(px(top + bar)) - 2)  # the normal bars, no text
    dark = [x for x in range(len(rows[0])) if any(rows[y][x] < 128 for y in band)]
    left, right = px(360 + before * module), px(360 + (before + modules) * module)
    if not dark or abs(dark[0] - left) > 1.5 or abs(dark[-1] + 1 - right) > 1.5:
        fail(f"{kind}: bars from {dark[:1]} to {dark[-1:]} pixels, not {left:.1f} to {right:.1f}")
        continue
    first = dark[0] + 1  # inside the first bar
    start = next(y for y in range(len(rows)) if rows[y][first] < 128)
    end = next(y for y in range(start, len(rows)) if rows[y][first] >= 128)
    if abs(start - px(top)) > 1.5 or abs(end - px(top + longest)) > 1.5:
        fail(f"{kind}: the first bar runs from row {start} to {end}, not {px(top):.1f} to {px(top + longest):.1f}")

# POSTNET, the last page: its dark columns read as tall and short bars.
rows = rows_of(f"{work}/code-8.png")
first, last = int(px(top)) - 2, int(px(top + 45)) + 2
bars, x = [], 0
width = len(rows[0])
while x < width:
    if any(rows[y][x] < 128 for y in range(first, last)):
        start = x
        while x < width and any(rows[y][x] < 128 for y in range(first, last)):
            x += 1
        middle = (start + x) // 2
        bars.append((start, sum(rows[y][middle] < 128 for y in range(first, last))))
    x += 1
if len(bars) != 32:
    fail(f"POSTNET has {len(bars)} bars, not 32")
else:
    tallest = max(t for _, t in bars)
    bits = [t > tallest * 0.7 for _, t in bars]
    digits = ""
    for d in range(6):
        value = sum(w for w, b in zip([7, 4, 2, 1, 0], bits[1 + 5 * d:6 + 5 * d]) if b)
        digits += str(0 if value == 11 else value)
    if digits != "123455" or not bits[0] or not bits[-1]:
        fail(f"POSTNET reads {digits}")
    if abs(bars[0][0] - px(360)) > 1.5 or abs(bars[-1][0] - px(360 + 62 * 360 / 44)) > 1.5:
        fail(f"POSTNET runs from {bars[0][0]} to {bars[-1][0]}, not {px(360):.1f} to {px(360 + 62 * 360 / 44):.1f}")
    if abs(tallest - px(45)) > 1.5 or abs(min(t for _, t in bars) - px(18)) > 1.5:
        fail(f"POSTNET's bars are {tallest} and {min(t for _, t in bars)} pixels high, not 25 and 10")
sys.exit(status)
PY
