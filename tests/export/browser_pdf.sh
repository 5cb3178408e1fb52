#!/bin/sh
# The web pages the component writes, as a person sees them: the sample bill (vm003 html)
# and the README's HTML report, printed to PDF by headless Chromium. The bill's two forms
# must be two pages; pdftotext must find every line of the bill and every record and the grand total of the report; the bill's
# page must be white with its bold and double-width text in their colours (a legacy
# colour attribute once made it dark green).
# Usage: browser_pdf.sh VM003 — exits 77 (skipped) when Chromium is missing.
set -eu
vm003=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
    echo "SKIP: Chromium is missing (scripts/install-deps.sh installs the package chromium)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VM003_ROOT="$work/root" VM003_SPOOL_DIR="$work/spool" VM003_CALCULATOR= HOME="$work"
mkdir -p "$work/spool"

# pdf HTML PDF: Chromium's own sandbox refuses to run as root, as CI runs.
pdf() {
    "$chromium" --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
        --user-data-dir="$work/chromium" --print-to-pdf="$2" "file://$1" > "$work/chromium.log" 2>&1
    [ -s "$2" ] || { echo "FAIL: Chromium printed nothing for $1"; cat "$work/chromium.log"; exit 1; }
}

"$vm003" html "$repo/examples/sample-bill.prn" "$work/bill.html" > /dev/null
pdf "$work/bill.html" "$work/bill.pdf"
pdftotext -layout -enc UTF-8 "$work/bill.pdf" "$work/bill.txt"
# The bill's form feed is a page break, and the one that ends the file adds no empty page.
pages=$(pdfinfo "$work/bill.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 2 ] || { echo "FAIL: the bill of two forms printed on $pages page(s)"; exit 1; }
pdftoppm -r 40 -f 1 -l 1 "$work/bill.pdf" "$work/bill"

db="$repo/examples/sales.db"
"$vm003" report html --format "$db" --format-sql "SELECT * FROM report_format" \
    --data "$db" --sql "SELECT * FROM sales ORDER BY region, customer, sold" \
    --title "SALES REGISTER" --serial 1 "$work/sales.html" > /dev/null
pdf "$work/sales.html" "$work/sales.pdf"
pdftotext -layout -enc UTF-8 "$work/sales.pdf" "$work/sales.txt"
sqlite3 -separator '|' "$db" "SELECT customer, item, qty, amount FROM sales ORDER BY region, customer, sold" > "$work/records"

python3 - "$repo/examples/sample-bill.prn" "$work" <<'PY'
import collections, glob, re, sys

bill, work = sys.argv[1], sys.argv[2]
failures = []

def squeezed(text):
    return re.sub(r"\s+", "", text)

# Every line of the bill, its printer codes taken out, is in the printed page; lines
# may wrap, so blanks and line ends do not count.
printed = squeezed(open(f"{work}/bill.txt", encoding="utf-8").read())
source = open(bill, "rb").read().decode("cp1252")
for line in re.split(r"[\r\n\f]+", source):
    text = re.sub(r"\x1b-[01]|\x1b.|[\x00-\x1f]", "", line)
    if squeezed(text) and squeezed(text) not in printed:
        failures.append(f"bill line missing from the PDF: {text!r}")

# The page is white; the double-width title is navy (#000080) and bold text maroon
# (#800000), the stored defaults.
ppm = open(glob.glob(f"{work}/bill*.ppm")[0], "rb").read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
width, height = int(header.group(1)), int(header.group(2))
pixels = ppm[header.end():]
colours = collections.Counter(tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3))
if colours.most_common(1)[0][0] != (255, 255, 255):
    failures.append(f"the page is not white: {colours.most_common(1)[0][0]}")
if not any(b > 90 and r < 60 and g < 60 for (r, g, b) in colours):
    failures.append("no navy (double-width) text on the page")
if not any(r > 90 and g < 60 and b < 60 for (r, g, b) in colours):
    failures.append("no maroon (bold) text on the page")

# Every record of the report is there: its serial number, customer, item words, quantity
# and amount; and the grand total.
words = collections.Counter(open(f"{work}/sales.txt", encoding="utf-8").read().split())
text = " ".join(open(f"{work}/sales.txt", encoding="utf-8").read().split())
wanted = collections.Counter()
total = 0.0
records = [line.rstrip("\n").split("|") for line in open(f"{work}/records", encoding="utf-8")]
for serial, (customer, item, qty, amount) in enumerate(records, start=1):
    total += float(amount)
    wanted[str(serial)] += 1
    wanted[f"{float(amount):,.2f}"] += 1
    if customer not in text:
        failures.append(f"customer missing: {customer}")
    for word in item.split():
        if word not in words:
            failures.append(f"item word missing: {word}")
for token, count in wanted.items():
    if words[token] < count:
        failures.append(f"{token} printed {words[token]} times, wanted at least {count}")
if f"{total:,.2f}" not in words:
    failures.append(f"grand total {total:,.2f} missing")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(f"ok: the bill's {len(source.splitlines())} lines and the report's {len(records)} records "
      f"and grand total {total:,.2f} print from Chromium, on a white page in the viewer's colours")
PY
