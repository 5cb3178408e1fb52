#!/usr/bin/env bash
# `vm003 pdf` as a person uses it: the printed page of printer data as a PDF, read back
# with pdftotext (-bbox for where each word lies, in points from the page's top left).
# Usage: pdf_command.sh VM003 — exits 77 (skipped) without poppler-utils.
set -u
vm003=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
command -v pdftotext > /dev/null || { echo "SKIP: pdftotext is missing (poppler-utils)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VM003_ROOT="$work/root" HOME="$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

# pdf NAME BYTES [OPTIONS...]: the printer data as NAME.prn, converted on form-sized paper
# at 1:1 unless the options say otherwise.
pdf() {
    local name=$1 bytes=$2
    shift 2
    printf "$bytes" > "$work/$name.prn"
    "$vm003" pdf "$work/$name.prn" --paper form --fit none "$@" > "$work/$name.out" 2>&1 \
        || fail "$name: $(cat "$work/$name.out")"
}

# x NAME WORD / y NAME WORD: where a word starts on page 1, in points.
x() { pdftotext -f 1 -l 1 -bbox "$work/$1.pdf" - | sed -n "s/.*xMin=\"\(-\{0,1\}[0-9.]*\)\".*>$2<.*/\1/p" | head -1; }
y() { pdftotext -f 1 -l 1 -bbox "$work/$1.pdf" - | sed -n "s/.*yMin=\"\(-\{0,1\}[0-9.]*\)\".*>$2<.*/\1/p" | head -1; }
pages() { pdfinfo "$work/$1.pdf" | sed -n 's/^Pages: *//p'; }

# apart FROM TO EXPECTED: whether TO - FROM is EXPECTED points, within a quarter point.
apart() { python3 -c "import sys; sys.exit(0 if abs(float('$2' or 'nan') - float('$1' or 'nan') - $3) < 0.25 else 1)"; }

# 10 characters at 10 cpi are 1 inch; at 12 cpi, 10 characters are 5/6 inch.
pdf pitch 'A         B\r\n\x1bMC         D'
apart "$(x pitch A)" "$(x pitch B)" 72 || fail "10 cpi: B is at $(x pitch B), A at $(x pitch A)"
apart "$(x pitch C)" "$(x pitch D)" 60 || fail "12 cpi: D is at $(x pitch D), C at $(x pitch C)"

# ESC 3 36 moves 0.2 inch on a 24-pin printer, 1/6 inch on a 9-pin one.
pdf spacing24 '\x1b3\x24ONE\r\nTWO'
apart "$(y spacing24 ONE)" "$(y spacing24 TWO)" 14.4 || fail "ESC 3 36 on 24 pins"
pdf spacing9 '\x1b3\x24ONE\r\nTWO' --pins 9
apart "$(y spacing9 ONE)" "$(y spacing9 TWO)" 12 || fail "ESC 3 36 on 9 pins"

# ESC C 10 with 25 lines gives three forms, each 10 lines long.
lines=$(for n in $(seq 25); do printf 'line%s\\r\\n' "$n"; done)
pdf forms "\x1bC\x0a$lines"
[ "$(pages forms)" = 3 ] || fail "ESC C 10 with 25 lines gave $(pages forms) pages"
[ "$(pdfinfo "$work/forms.pdf" | sed -n 's/^Page size: *\([0-9.]* x [0-9.]*\).*/\1/p')" = "576 x 120" ] \
    || fail "the form-sized page is $(pdfinfo "$work/forms.pdf" | grep 'Page size')"

# The same forms as pictures, named as pdftoppm names pages; ten forms number from 01.
"$vm003" png "$work/forms.prn" -o "$work/shot" --paper form --dpi 72 > "$work/png.out" 2>&1 || fail "png: $(cat "$work/png.out")"
[ "$(ls "$work" | grep -c '^shot-[123]\.png$')" = 3 ] || fail "png wrote $(ls "$work" | grep shot)"
python3 - "$work/shot-1.png" <<'PY' || fail "the first picture is not 8 x 10/6 inches at 72 dpi"
import struct, sys
header = open(sys.argv[1], "rb").read(24)
sys.exit(0 if struct.unpack(">II", header[16:24]) == (576, 120) else 1)
PY
printf 'x\f%.0s' $(seq 10) > "$work/ten.prn"
"$vm003" png "$work/ten.prn" -o "$work/ten" --dpi 20 > /dev/null 2>&1 || fail "png of ten forms"
[ -f "$work/ten-01.png" ] && [ -f "$work/ten-10.png" ] || fail "ten forms were named $(ls "$work" | grep ten-)"
# --pages chooses the pictures as it chooses the PDF's pages (it was ignored: one a form).
"$vm003" png "$work/ten.prn" -o "$work/some" --dpi 20 --pages 2,9- > /dev/null 2>&1 || fail "png --pages"
[ "$(ls "$work" | grep '^some-' | tr '\n' ' ')" = "some-1.png some-2.png some-3.png " ] \
    || fail "png --pages 2,9- wrote $(ls "$work" | grep some-)"

# A job of more forms than --max-pages fails and writes nothing.
"$vm003" pdf "$work/ten.prn" -o "$work/limit.pdf" --max-pages 9 > "$work/limit.out" 2>&1
code=$?
[ "$code" = 1 ] && grep -q "more than 9 pages" "$work/limit.out" && [ ! -e "$work/limit.pdf" ] \
    || fail "--max-pages 9 of ten forms: exit $code, said $(cat "$work/limit.out")"
"$vm003" pdf "$work/ten.prn" -o "$work/limit.pdf" --max-pages 10 > /dev/null 2>&1 || fail "--max-pages 10 of ten forms"

# ESC R 3 prints "#" as "£"; PC437 boxes are box-drawing characters.
pdf uk '\x1bR\x03#5 \xda\xc4\xbf'
grep -q '£5 ┌─┐' <(pdftotext "$work/uk.pdf" -) || fail "ESC R 3 and boxes: $(pdftotext "$work/uk.pdf" -)"

# Code pages by the names users write: the Turkish dotless i of 857, the euro of 1252.
for page in 857 cp857 IBM857; do
    pdf "turkish-$page" 'I\x8dik' --codepage "$page"
    grep -q 'Iıik' <(pdftotext "$work/turkish-$page.pdf" -) || fail "--codepage $page: $(pdftotext "$work/turkish-$page.pdf" -)"
done
pdf euro '\x80 5' --codepage 1252
grep -q '€ 5' <(pdftotext "$work/euro.pdf" -) || fail "--codepage 1252: $(pdftotext "$work/euro.pdf" -)"

# --offset moves every word by exactly the offset, in mm or in, negative too; --scale
# scales the form from its top left corner.
pdf plain '\r\n\r\nA         B\r\nC'
pdf moved '\r\n\r\nA         B\r\nC' --offset 10mm,-5mm
pdf moved-in '\r\n\r\nA         B\r\nC' --offset 0.5,0.25in
pdf half '\r\n\r\nA         B\r\nC' --scale 50
apart "$(x plain A)" "$(x moved A)" 28.35 && apart "$(y plain C)" "$(y moved C)" -14.17 \
    || fail "--offset 10mm,-5mm moved A from $(x plain A) to $(x moved A), C from $(y plain C) to $(y moved C)"
apart "$(x plain B)" "$(x moved-in B)" 36 && apart "$(y plain C)" "$(y moved-in C)" 18 \
    || fail "--offset 0.5,0.25in moved B to $(x moved-in B), C to $(y moved-in C)"
apart "$(x half A)" "$(x half B)" 36 || fail "--scale 50: B is at $(x half B), A at $(x half A)"

# --copy-set: each form once for each caption, a form's copies together, the caption in
# bold inside the sheet's top right corner, the page labels naming the copy.
printf 'FORM1\fFORM2' > "$work/two.prn"
"$vm003" pdf "$work/two.prn" -o "$work/gst.pdf" --paper a4 --copy-set gst > "$work/gst.out" 2>&1 \
    || fail "--copy-set gst: $(cat "$work/gst.out")"
grep -q "(6 pages)" "$work/gst.out" || fail "--copy-set gst said $(cat "$work/gst.out")"
[ "$(pages gst)" = 6 ] || fail "--copy-set gst of two forms gave $(pages gst) pages"
expected=("ORIGINAL FOR RECIPIENT FORM1" "DUPLICATE FOR TRANSPORTER FORM1" "TRIPLICATE FOR SUPPLIER FORM1"
    "ORIGINAL FOR RECIPIENT FORM2" "DUPLICATE FOR TRANSPORTER FORM2" "TRIPLICATE FOR SUPPLIER FORM2")
for page in 1 2 3 4 5 6; do
    got=$(pdftotext -f $page -l $page "$work/gst.pdf" - | tr -s ' \n\f' ' ' | sed 's/ $//')
    want=${expected[$((page - 1))]}
    for word in ${want% FORM*} FORM${want##*FORM}; do
        grep -qw "$word" <<< "$got" || fail "page $page has \"$got\", not \"$want\""
    done
done
pdffonts "$work/gst.pdf" | grep -q "Bold" || fail "the caption is not bold: $(pdffonts "$work/gst.pdf")"
python3 - "$work/gst.pdf" <<'PY' || fail "the caption is not in the top right corner: $(pdftotext -f 1 -l 1 -bbox "$work/gst.pdf" - | grep -m 3 word)"
import re, subprocess, sys
box = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", sys.argv[1], "-"], capture_output=True, text=True).stdout
words = {g[4]: tuple(map(float, g[:4])) for g in re.findall(r'xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)<', box)}
x0, y0, x1, y1 = words["RECIPIENT"]
sys.exit(0 if abs(x1 - (595.28 - 14.4)) < 2 and abs(y0 - 14.4) < 3 else 1)
PY
python3 - "$work/gst.pdf" <<'PY' || fail "the page labels do not name the copies"
import re, sys, zlib
data = open(sys.argv[1], "rb").read()
text = data
for stream in re.findall(rb"stream\r?\n(.*?)endstream", data, re.S):
    try:
        text += zlib.decompress(stream)
    except zlib.error:
        pass
labels = re.search(rb"/PageLabels\s*<<\s*/Nums\s*\[(.*?)\]", text, re.S)
if not labels:
    sys.exit(1)
names = [bytes.fromhex(h.decode())[2:].decode("utf-16-be") for h in re.findall(rb"/P\s*<([0-9A-F]+)>", labels.group(1))]
starts = [int(n) for n in re.findall(rb"/St (\d+)", labels.group(1))]
want = ["ORIGINAL FOR RECIPIENT ", "DUPLICATE FOR TRANSPORTER ", "TRIPLICATE FOR SUPPLIER "] * 2
sys.exit(0 if names == want and starts == [1, 1, 1, 2, 2, 2] else 1)
PY
"$vm003" png "$work/two.prn" -o "$work/copies" --dpi 20 --copy-set "A,B" > /dev/null 2>&1 || fail "png --copy-set"
[ "$(ls "$work" | grep -c '^copies-[1-4]\.png$')" = 4 ] || fail "png --copy-set A,B of two forms wrote $(ls "$work" | grep copies-)"

# ESC k: Roman in a serif, Sans Serif in a sans serif, each character still at the pitch.
pdf faces '\x1bk\x00Roman iiiiiiiiiW\r\n\x1bk\x01Sans iiiiiiiiiW'
pdffonts "$work/faces.pdf" | grep -q "LiberationSerif" && pdffonts "$work/faces.pdf" | grep -q "LiberationSans" \
    || fail "ESC k 0 and 1 are not serif and sans serif: $(pdffonts "$work/faces.pdf")"
apart "$(x faces Roman)" "$(x faces Sans)" 0 || fail "ESC k: the lines start at $(x faces Roman) and $(x faces Sans)"
apart "$(x faces iiiiiiiiiW)" "$(pdftotext -bbox "$work/faces.pdf" - | sed -n 's/.*xMax="\([0-9.]*\)".*>iiiiiiiiiW<.*/\1/p' | head -1)" 72 \
    || fail "ESC k 0: ten characters are not one inch at 10 cpi"

# The capture folder takes the copy set too: each bill it converts holds its copies.
mkdir -p "$work/capture"
"$vm003" watch "$work/capture" --pdf "$work/captured" --copy-set gst --paper a4 > "$work/watch.out" 2>&1 &
watcher=$!
cp "$work/two.prn" "$work/capture/bill.prn"
for _ in $(seq 100); do
    [ -f "$work/captured/bill.pdf" ] && break
    sleep 0.1
done
kill -TERM "$watcher"
wait "$watcher"
[ "$(pages captured/bill 2> /dev/null)" = 6 ] || fail "watch --copy-set gst of two forms: $(cat "$work/watch.out")"
pdftotext -f 3 -l 3 "$work/captured/bill.pdf" - 2> /dev/null | grep -q "TRIPLICATE FOR SUPPLIER" \
    || fail "the captured bill's third page is not the triplicate"

# Characters Liberation Mono lacks (the won and peseta signs of ESC R 13 and 7) still print.
pdf signs 'won \x1bR\x0d\\ peseta \x1bR\x07#'
grep -q 'won ₩ peseta ₧' <(pdftotext "$work/signs.pdf" -) || fail "missing glyphs: $(pdftotext "$work/signs.pdf" -)"

# The bundled bill: every line's text is on the page, the codes are not.
"$vm003" pdf "$repo/examples/sample-bill.prn" -o "$work/bill.pdf" > "$work/bill.out" 2>&1 || fail "bill: $(cat "$work/bill.out")"
text=$(pdftotext -layout "$work/bill.pdf" -)
for expected in "VELMORA TRADERS" "TAX INVOICE" "Continuous stationery 80 col" "4840.50" "Authorised Signatory"; do
    grep -qF "$expected" <<< "$text" || fail "the bill's PDF lacks \"$expected\""
done
grep -q $'\x1b' <<< "$text" && fail "a printer code reached the bill's page"
# The sample shows users what to use: the amount in words as AmountInWords writes it.
words=$("$vm003" call AmountInWords 4840.50)
grep -qF "$words" <<< "$(pdftotext "$work/bill.pdf" -)" || fail "the bill's amount in words is not \"$words\""

# The showcase of every command family: two forms, the sets and boxes as printed.
"$vm003" pdf "$repo/examples/escp-showcase.prn" -o "$work/show.pdf" > /dev/null 2>&1 || fail "the showcase did not convert"
[ "$(pages show)" = 2 ] || fail "the showcase has $(pages show) pages"
text=$(pdftotext -layout "$work/show.pdf" -)
for expected in "UK set (ESC R 3): £ is a pound sign" "ÄÖÜäöüß" "║ INVOICE TOTAL" "Çüé£ αßπ ░▒▓█" "Form 2"; do
    grep -qF "$expected" <<< "$text" || fail "the showcase's PDF lacks \"$expected\""
done

# SaveAsPdf in every edition, from the command line and through the host protocol.
for progid in VM003.Class1 vm.Class1 VRepoD.Class1; do
    pages=$("$vm003" call --progid "$progid" SaveAsPdf "$repo/examples/escp-showcase.prn" "$work/member.pdf" 2> /dev/null)
    [ "$pages" = 2 ] && [ "$(pdfinfo "$work/member.pdf" | sed -n 's/^Pages: *//p')" = 2 ] \
        || fail "$progid SaveAsPdf answered \"$pages\""
done
printf '%s\n' '{"op": "create", "progid": "VM003.Class1"}' \
    "{\"op\": \"call\", \"object\": 1, \"member\": \"SaveAsPdf\", \"args\": [\"$work/missing.prn\", \"$work/host.pdf\"]}" \
    "{\"op\": \"call\", \"object\": 1, \"member\": \"SaveAsPdf\", \"args\": [\"$repo/examples/sample-bill.prn\", \"$work/host.pdf\"]}" \
    | "$vm003" host --headless > "$work/host.out" 2> /dev/null
grep -q '"number":53' "$work/host.out" || fail "the host's SaveAsPdf of a missing file: $(sed -n 2p "$work/host.out")"
grep -q '"result":{"t":"Long","v":2}' "$work/host.out" || fail "the host's SaveAsPdf: $(sed -n 3p "$work/host.out")"

# A rendered print job: one PDF of the forms asked for, with its copies, in the printer's
# spool folder; a printer that is not there and pages that are not a list are refused.
mkdir -p "$work/spool/Laser"
VM003_SPOOL_DIR="$work/spool" "$vm003" print "$repo/examples/escp-showcase.prn" --render --printer Laser \
    --copies 3 --pages 2- > "$work/render.out" 2>&1 || fail "print --render: $(cat "$work/render.out")"
[ "$(pdfinfo "$work/spool/Laser/job-0001.pdf" 2> /dev/null | sed -n 's/^Pages: *//p')" = 1 ] \
    || fail "the rendered job is not the one form asked for"
grep -q '"copies": 3' "$work/spool/Laser/job-0001.json" || fail "the rendered job lost its copies"
pdftotext "$work/spool/Laser/job-0001.pdf" - | grep -q "Form 2" || fail "the rendered job is not form 2"
VM003_SPOOL_DIR="$work/spool" "$vm003" print "$repo/examples/escp-showcase.prn" --render --printer Nowhere \
    > "$work/nowhere.out" 2>&1
[ $? = 1 ] && grep -q Nowhere "$work/nowhere.out" || fail "a missing printer: $(cat "$work/nowhere.out")"
VM003_SPOOL_DIR="$work/spool" "$vm003" print "$repo/examples/escp-showcase.prn" --render --printer Laser \
    --pages 3-1 > "$work/pages.out" 2>&1
[ $? = 2 ] && grep -q -- --pages "$work/pages.out" || fail "--pages 3-1: $(cat "$work/pages.out")"
VM003_SPOOL_DIR="$work/spool" "$vm003" print "$repo/examples/escp-showcase.prn" --render --printer Laser \
    --pages 7 > "$work/none.out" 2>&1
[ $? = 1 ] && [ ! -e "$work/spool/Laser/job-0002.pdf" ] || fail "--pages past the end: $(cat "$work/none.out")"

# A rendered job takes --offset and --copy-set too: the words move by the offset, and the
# job holds each form once per caption.
mkdir -p "$work/spool/Align"
job=0
for name in plain moved; do
    job=$((job + 1))
    extra=()
    [ $name = moved ] && extra=(--offset 0.5in,0.25in --copy-set "ONE,TWO")
    VM003_SPOOL_DIR="$work/spool" "$vm003" print "$repo/examples/sample-bill.prn" --render --printer Align \
        --paper a4 "${extra[@]}" > "$work/render-$name.out" 2>&1 || fail "print --render ${extra[*]}: $(cat "$work/render-$name.out")"
    cp "$work/spool/Align/job-000$job.pdf" "$work/render-$name.pdf"
done
apart "$(x render-plain TAX)" "$(x render-moved TAX)" 36 && apart "$(y render-plain TAX)" "$(y render-moved TAX)" 18 \
    || fail "print --render --offset 0.5in,0.25in moved TAX from $(x render-plain TAX),$(y render-plain TAX) to $(x render-moved TAX),$(y render-moved TAX)"
[ "$(pages render-moved)" = $((2 * $(pages render-plain))) ] || fail "print --render --copy-set ONE,TWO gave $(pages render-moved) pages"
pdftotext -f 2 -l 2 "$work/render-moved.pdf" - | grep -q "TWO" || fail "the second page of the rendered copy set is not TWO"

# A laser printer cannot print its outer 4.23 mm (12 points): the printed form keeps clear
# of the margins the printer tells, where the first line and column were cut before.
mkdir -p "$work/spool/Edge"
echo "4.23 4.23 4.23 4.23" > "$work/spool/Edge/.margins"
VM003_SPOOL_DIR="$work/spool" "$vm003" print "$repo/examples/sample-bill.prn" --render --printer Edge --paper a4 \
    > "$work/edge.out" 2>&1 || fail "print --render to Edge: $(cat "$work/edge.out")"
edge=$work/spool/Edge/job-0001.pdf
python3 - "$edge" <<'PY' || fail "the bill on a printer with 12-point margins: $(pdftotext -bbox "$edge" - | grep -m 3 word)"
import re, subprocess, sys
box = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", sys.argv[1], "-"], capture_output=True, text=True).stdout
words = [tuple(map(float, m)) for m in re.findall(r'xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)"', box)]
inside = all(x0 >= 11.9 and y0 >= 11.9 and x1 <= 595 - 11.9 and y1 <= 842 - 11.9 for x0, y0, x1, y1 in words)
sys.exit(0 if words and inside else 1)
PY
# The PDF alone keeps its 1:1 page, and its first line does not start above the sheet.
"$vm003" pdf "$repo/examples/sample-bill.prn" -o "$work/top.pdf" --paper a4 > /dev/null 2>&1 || fail "pdf of the bill"
top=$(pdftotext -f 1 -l 1 -bbox "$work/top.pdf" - | sed -n 's/.*yMin="\([-0-9.]*\)".*/\1/p' | sort -g | head -1)
python3 -c "import sys; sys.exit(0 if float('$top' or 'nan') >= 0 else 1)" || fail "the first line starts at $top points"

# Files that are not printer data: a PDF goes to the printer as it is, a picture is refused.
VM003_SPOOL_DIR="$work/spool" "$vm003" print "$work/top.pdf" --printer Laser > "$work/aspdf.out" 2>&1 \
    || fail "print of a PDF: $(cat "$work/aspdf.out")"
cmp -s "$work/top.pdf" "$work/spool/Laser/job-0002.pdf" || fail "the PDF did not go to the printer as it is"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' > "$work/logo.png"
for command in "print --printer Laser" "print --render --printer Laser" "pdf -o $work/logo.pdf" "png -o $work/logo"; do
    # shellcheck disable=SC2086
    VM003_SPOOL_DIR="$work/spool" "$vm003" $command "$work/logo.png" > "$work/logo.out" 2>&1
    code=$?
    [ "$code" = 1 ] && grep -q "is a PNG picture, not printer data" "$work/logo.out" \
        || fail "$command of a PNG: exit $code, said $(cat "$work/logo.out")"
done
[ ! -e "$work/spool/Laser/job-0003.pdf" ] && [ ! -e "$work/logo.pdf" ] && [ ! -e "$work/logo-1.png" ] \
    || fail "a PNG was printed or converted"

# Options that do not fit exit 2 and name themselves; a file that cannot be read exits 1
# and leaves an earlier PDF as it was.
# A 309-digit paper size aborted the command (std::stod out of range), 50,000 characters
# of page ranges overflowed the stack in std::regex.
digits=$(printf '9%.0s' $(seq 309))
ranges=$(printf '1,%.0s' $(seq 25000))1
for bad in "--pins 7" "--paper huge" "--fit some" "--codepage UTF-8" "--form-length 40" "--dpi 5" \
    "--offset 3" "--offset 20in,0" "--scale 5" "--copy-set ,," "--copy-set-place middle" \
    "--paper ${digits}x11in" "--paper 8.5x${digits}mm" "--pages $ranges" "--max-pages -1"; do
    # shellcheck disable=SC2086
    "$vm003" png "$work/pitch.prn" -o "$work/bad" $bad > "$work/bad.out" 2>&1
    code=$?
    [ "$code" = 2 ] && grep -q -- "${bad%% *}" "$work/bad.out" || fail "$bad: exit $code, said $(cat "$work/bad.out")"
done
cp "$work/pitch.pdf" "$work/kept.pdf"
"$vm003" pdf "$work/missing.prn" -o "$work/kept.pdf" > "$work/missing.out" 2>&1
code=$?
[ "$code" = 1 ] && grep -q "Error 53" "$work/missing.out" && grep -q "missing.prn" "$work/missing.out" \
    || fail "a missing file: exit $code, said $(cat "$work/missing.out")"
cmp -s "$work/pitch.pdf" "$work/kept.pdf" || fail "a failed conversion changed the earlier PDF"
# A device is refused with its message on the first line (a blank line came first).
"$vm003" pdf /dev/zero -o "$work/zero.pdf" > "$work/zero.out" 2>&1
code=$?
[ "$code" = 1 ] && head -n 1 "$work/zero.out" | grep -q "^Error " || fail "/dev/zero: exit $code, said $(cat "$work/zero.out")"

# An overlay under every page: a PDF's first page (its text stays text) or a PNG (a picture
# on each page); a file that is neither is refused, naming it, and the earlier PDF is kept.
printf 'PRE-PRINTED FORM\n' | enscript -B -q -p - 2> /dev/null | ps2pdf - "$work/form.pdf"
"$vm003" pdf "$repo/examples/sample-bill.prn" -o "$work/over.pdf" --overlay "$work/form.pdf" > /dev/null 2>&1 \
    || fail "a PDF overlay did not convert"
[ "$(pdftotext "$work/over.pdf" - | grep -o 'PRE-PRINTED' | wc -l)" = 2 ] && pdftotext "$work/over.pdf" - | grep -q "Carbon rolls" \
    || fail "the PDF overlay is not under both pages: $(pdftotext "$work/over.pdf" - | head -3)"
python3 -c "
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = b''.join(b'\\0' + b'\\xff\\x00\\x00' * 4 for _ in range(4))
sys.stdout.buffer.write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 4, 8, 2, 0, 0, 0))
    + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))" > "$work/red.png"
"$vm003" pdf "$repo/examples/sample-bill.prn" -o "$work/red.pdf" --overlay "$work/red.png" > /dev/null 2>&1 \
    || fail "a PNG overlay did not convert"
[ "$(pdfimages -list "$work/red.pdf" | grep -c ' rgb ')" = 2 ] || fail "the PNG is not under both pages: $(pdfimages -list "$work/red.pdf")"
pdftoppm -r 10 -f 1 -l 1 -x 0 -y 0 -W 1 -H 1 "$work/red.pdf" | tail -c 3 | od -An -tu1 | grep -q "255 *0 *0" \
    || fail "the page's corner is not the overlay's red"
cp "$work/red.pdf" "$work/kept.pdf"
"$vm003" pdf "$repo/examples/sample-bill.prn" -o "$work/kept.pdf" --overlay "$work/pitch.prn" > "$work/overlay.out" 2>&1
code=$?
[ "$code" = 1 ] && grep -q "pitch.prn" "$work/overlay.out" && cmp -s "$work/red.pdf" "$work/kept.pdf" \
    || fail "a bad overlay: exit $code, said $(cat "$work/overlay.out")"

exit $status
