#!/usr/bin/env bash
# The print server as a client sees it: ipptool's IPP Everywhere and Print-Job tests pass;
# the sample bill sent to the raw socket and through IPP as ESC/P (A4, landscape) arrives
# in the archive as a PDF with every line of the bill; the archive finds it by its GSTIN.
# Usage: server_jobs.sh VM003 — exits 77 (skipped) without ipptool or pdftotext.
set -euo pipefail

vm003=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bill=$repo/examples/sample-bill.prn
for tool in ipptool pdftotext pdfinfo python3; do
    command -v $tool > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work: $work"
. "$here/server-lib.sh"
trap 'stop_server; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

start_server one
archive=$work/one/archive
grep -q "printer bills: ipp://127.0.0.1:$port/ipp/print/bills, raw socket port $raw, to archive" "$work/one/out.txt" \
    || { echo "FAIL: the server does not say where it listens"; cat "$work/one/out.txt"; exit 1; }
uri=ipp://127.0.0.1:$port/ipp/print/bills

# IPP Everywhere, as the conformance tests ask it, with the documents they print (A4 and
# Letter PDFs, colour and grey JPEGs; the PostScript ones are only named, for tests
# skipped on a printer without PostScript). Two expectations fail as PAPPL 1.3 answers
# them, and no other may: it implements no "overrides" and so does not claim it, and
# its Print-Job response to a held job lacks job-state-reasons.
suite=$work/ipptool
mkdir "$suite"
cp /usr/share/cups/ipptool/ipp-everywhere.test /usr/share/cups/ipptool/ipp-2.0.test /usr/share/cups/ipptool/ipp-1.1.test "$suite/"
"$vm003" pdf "$bill" --paper a4 -o "$suite/document-a4.pdf" > /dev/null
"$vm003" pdf "$bill" --paper letter -o "$suite/document-letter.pdf" > /dev/null
pdftoppm -jpeg -r 40 -singlefile "$suite/document-a4.pdf" "$suite/color"
pdftoppm -gray -jpeg -r 40 -singlefile "$suite/document-a4.pdf" "$suite/gray"
printf '%%!PS-Adobe-3.0\nshowpage\n' | tee "$suite/document-a4.ps" > "$suite/document-letter.ps"
# printer-up-time counts whole seconds, and the suite wants it above 0.
sleep 1
ipptool -V 2.0 -t -f "$bill" "$uri" "$suite/ipp-everywhere.test" > "$work/everywhere.txt" || true
grep -q 'Print-Job with copies.*PASS' "$work/everywhere.txt" \
    || { cat "$work/everywhere.txt"; echo "FAIL: ipp-everywhere.test did not run to its end"; exit 1; }
python3 - "$work/everywhere.txt" <<'PY'
import re, sys
known = {("PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes", "overrides-supported"),
         ("Print-Job with job-hold-until", "job-state-reasons")}
test, failed = None, []
for line in open(sys.argv[1]):
    heading = re.match(r"\s{4}(\S.*?)\s+\[(PASS|FAIL|SKIP)\]", line)
    if heading:
        test = heading.group(1)
    elif line.strip().startswith("EXPECTED:") or line.strip().startswith("GOT:"):
        what = line.split(":", 1)[1].split()[0]
        if (test, what) not in known:
            failed.append(f"{test}: {line.strip()}")
if failed:
    sys.exit("FAIL: ipp-everywhere.test\n" + "\n".join(failed))
PY
# Its PDF and JPEG jobs come out as PDFs in the archive, the JPEGs through PAPPL's raster
# path as pictures of the page: waited for by their titles, as the last may still print.
for title in A4_Test_Document US_Letter_Test_Document Color_JPEG_on_A4 Color_JPEG_on_US_Letter \
    Grayscale_JPEG_on_A4 Grayscale_JPEG_on_US_Letter; do
    for _ in $(seq 1 300); do
        ls "$archive" | grep -q -- "-$title.pdf" && break
        sleep 0.1
    done
    pdf=$(ls "$archive"/*-"$title".pdf 2> /dev/null | head -1)
    [ -n "$pdf" ] && pdfinfo "$pdf" > /dev/null || { echo "FAIL: no PDF of the suite's job $title"; ls "$archive"; exit 1; }
done

# The raw socket: the bytes as a DOS program sends them, then the connection closed.
# A job by its name in the archive, waited for (at most 30 s).
named_pdf() {
    for _ in $(seq 1 300); do
        ls "$archive"/*"$1" > /dev/null 2>&1 && break
        sleep 0.1
    done
    ls -t "$archive"/*"$1" | head -1
}

# Raw socket jobs have no title: "Untitled".
cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
raw_pdf=$(named_pdf -Untitled.pdf)
check_bill_pdf "$raw_pdf" "$bill"
[ "$(pdfinfo "$raw_pdf" | awk '/^Pages:/ { print $2 }')" = 2 ] || { echo "FAIL: the raw job is not 2 pages"; exit 1; }

# IPP Print-Job with the ESC/P format, A4 and landscape.
cat > "$work/escp.test" <<'TEST'
{
    NAME "Print the bill as ESC/P on A4, landscape"
    OPERATION Print-Job
    GROUP operation-attributes-tag
    ATTR charset attributes-charset utf-8
    ATTR language attributes-natural-language en
    ATTR uri printer-uri $uri
    ATTR name requesting-user-name accounts
    ATTR name job-name "Bill 2026-1187"
    ATTR mimeMediaType document-format application/vnd.epson.escp
    GROUP job-attributes-tag
    ATTR keyword media iso_a4_210x297mm
    ATTR enum orientation-requested 4
    FILE $filename
    STATUS successful-ok
    EXPECT job-id
}
TEST
ipptool -t -f "$bill" "$uri" "$work/escp.test" > "$work/escp.txt" || { cat "$work/escp.txt"; exit 1; }
ipp_pdf=$(named_pdf -Bill_2026-1187.pdf)
[ -n "$ipp_pdf" ] || { echo "FAIL: no PDF named by the job's title"; ls "$archive"; exit 1; }
check_bill_pdf "$ipp_pdf" "$bill"
size=$(pdfinfo "$ipp_pdf" | awk '/^Page size:/ { print int($3 + 0.5) "x" int($5 + 0.5) }')
[ "$size" = 842x595 ] || { echo "FAIL: the IPP job's page is $size points, not A4 landscape"; exit 1; }

# ipptool's own Print-Job test with the bill as ESC/P; and a PDF, passed on as it is.
ipptool -t -f "$bill" -d filetype=application/vnd.epson.escp "$uri" print-job.test > "$work/print-job.txt" \
    || { cat "$work/print-job.txt"; exit 1; }
"$vm003" pdf "$bill" -o "$work/bill.pdf" > /dev/null
ipptool -t -f "$work/bill.pdf" "$uri" print-job.test > "$work/print-pdf.txt" || { cat "$work/print-pdf.txt"; exit 1; }
# print-job.test names no job: one of the untitled PDFs is the one sent, byte for byte.
kept=
for _ in $(seq 1 300); do
    for pdf in "$archive"/*-Untitled.pdf; do
        cmp -s "$work/bill.pdf" "$pdf" && kept=$pdf
    done
    [ -n "$kept" ] && break
    sleep 0.1
done
[ -n "$kept" ] || { echo "FAIL: the PDF job was not kept as it came"; ls "$archive"; exit 1; }

# Data that is not printer data fails with a message, and the server stays up.
head -c 20000 /dev/urandom > "$work/random.bin"
printf '\x89PNG\r\n\x1a\n' | cat - "$work/random.bin" > "$work/picture.bin"
cat "$work/picture.bin" > "/dev/tcp/127.0.0.1/$raw"
completed_jobs_test "$work/completed.test" "The completed jobs and their messages" job-id,job-state,job-state-message
for _ in $(seq 1 100); do
    ipptool -tv "$uri" "$work/completed.test" > "$work/completed.txt" 2>&1 || true
    grep -q "not printer data" "$work/completed.txt" && break
    sleep 0.1
done
grep -q "job-state-message.*not printer data but a PNG picture" "$work/completed.txt" \
    || { echo "FAIL: the picture's job does not say why it failed"; grep job-state "$work/completed.txt"; exit 1; }
ipptool -q "$uri" get-printer-attributes.test || { echo "FAIL: the server went down"; exit 1; }

# The archive finds the bill by its GSTIN, and not by a word it lacks.
"$vm003" archive search --archive "$archive" 27ABCDE1234F1Z5 --from "$(date +%F)" > "$work/found.txt"
grep -q "/$(basename "$raw_pdf")\$" "$work/found.txt" || { echo "FAIL: the search lacks the raw job"; cat "$work/found.txt"; exit 1; }
grep -q "Bill 2026-1187" "$work/found.txt" || { echo "FAIL: the search lacks the IPP job"; exit 1; }
if "$vm003" archive search --archive "$archive" "27ABCDE1234F1Z6" > /dev/null; then
    echo "FAIL: a GSTIN no bill has was found"
    exit 1
fi

stop_server
echo PASS
