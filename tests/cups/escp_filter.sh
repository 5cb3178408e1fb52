#!/usr/bin/env bash
# vm003-escp-filter run as CUPS runs a filter: job, user, title, copies, options and the
# file, or the data on standard input; the PDF on standard output, messages on standard
# error with CUPS's prefixes.
# Usage: escp_filter.sh FILTER — exits 77 (skipped) without poppler-utils.
set -u
filter=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
command -v pdftotext > /dev/null || { echo "SKIP: pdftotext is missing (poppler-utils)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" TMPDIR="$work"
status=0
fail() { echo "FAIL: $*"; status=1; }
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
size() { pdfinfo "$1" | awk '/^Page size:/ { printf "%.0f x %.0f", $3, $5 }'; }  # in whole points
show=$repo/examples/escp-showcase.prn

# From a file: every form a page, the text as printed, no control byte.
"$filter" 7 alice showcase 1 "media=A4" "$show" > "$work/file.pdf" 2> "$work/file.err" || fail "file: $(cat "$work/file.err")"
[ "$(pages "$work/file.pdf")" = 2 ] || fail "file: $(pages "$work/file.pdf") pages"
[ "$(size "$work/file.pdf")" = "595 x 842" ] || fail "media=A4 gave $(size "$work/file.pdf")"
text=$(pdftotext -layout "$work/file.pdf" -)
grep -qF "UK set (ESC R 3): £ is a pound sign" <<< "$text" || fail "the rendered text is missing"
LC_ALL=C grep -q '[[:cntrl:]]' <<< "$(tr -d '\n\f' <<< "$text")" && fail "a control byte reached the page"
grep -q '^INFO: 2 pages rendered' "$work/file.err" || fail "no INFO line: $(cat "$work/file.err")"

# From standard input, landscape A4, one page of the range.
"$filter" 8 bob bill 1 "media=A4 landscape page-ranges=2" < "$show" > "$work/stdin.pdf" 2> "$work/stdin.err" \
    || fail "stdin: $(cat "$work/stdin.err")"
[ "$(size "$work/stdin.pdf")" = "842 x 595" ] || fail "landscape A4 gave $(size "$work/stdin.pdf")"
[ "$(pages "$work/stdin.pdf")" = 1 ] || fail "page-ranges=2 gave $(pages "$work/stdin.pdf") pages"
pdftotext "$work/stdin.pdf" - | grep -q "Form 2" || fail "page-ranges=2 is not the second form"

# The filter's own options; one it cannot use is a warning, and the job still prints.
printf '\x1bR\x03#1 \xc4\xc4' > "$work/pc850.prn"
"$filter" 9 carol t 1 "escp-codepage=PC850 escp-pins=7" "$work/pc850.prn" > "$work/opt.pdf" 2> "$work/opt.err" \
    || fail "options: $(cat "$work/opt.err")"
grep -q '^WARNING: escp-pins 7' "$work/opt.err" || fail "no warning for escp-pins=7: $(cat "$work/opt.err")"
pdftotext "$work/opt.pdf" - | grep -q "£1 ──" || fail "escp-codepage=PC850: $(pdftotext "$work/opt.pdf" -)"

# Alignment and copy sets: escp-offset moves every word by exactly the offset, copy-set
# prints each form once per caption; a value that is not one is a warning.
word_x() { pdftotext -f 1 -l 1 -bbox "$1" - | sed -n "s/.*xMin=\"\([-0-9.]*\)\".*>$2<.*/\1/p" | head -1; }
word_y() { pdftotext -f 1 -l 1 -bbox "$1" - | sed -n "s/.*yMin=\"\([-0-9.]*\)\".*>$2<.*/\1/p" | head -1; }
"$filter" 13 frank t 1 "media=A4" "$show" > "$work/unmoved.pdf" 2> /dev/null || fail "the showcase did not print"
"$filter" 13 frank t 1 "media=A4 escp-offset=0.25in,0.5in copy-set=gst escp-scale=huge" "$show" \
    > "$work/moved.pdf" 2> "$work/moved.err" || fail "escp-offset, copy-set: $(cat "$work/moved.err")"
python3 -c "import sys; sys.exit(0 if abs(float('$(word_x "$work/moved.pdf" UK)' or 'nan') - float('$(word_x "$work/unmoved.pdf" UK)' or 'nan') - 18) < 0.25 and abs(float('$(word_y "$work/moved.pdf" UK)' or 'nan') - float('$(word_y "$work/unmoved.pdf" UK)' or 'nan') - 36) < 0.25 else 1)" \
    || fail "escp-offset=0.25in,0.5in moved UK from $(word_x "$work/unmoved.pdf" UK),$(word_y "$work/unmoved.pdf" UK) to $(word_x "$work/moved.pdf" UK),$(word_y "$work/moved.pdf" UK)"
[ "$(pages "$work/moved.pdf")" = 6 ] || fail "copy-set=gst of two forms gave $(pages "$work/moved.pdf") pages"
pdftotext -f 4 -l 4 "$work/moved.pdf" - | grep -q "ORIGINAL FOR RECIPIENT" || fail "page 4 is not the second form's original"
grep -q '^WARNING: escp-scale huge' "$work/moved.err" || fail "no warning for escp-scale=huge: $(cat "$work/moved.err")"

# A file that is not there: an ERROR line and exit 1.
"$filter" 10 dave t 1 "" "$work/missing.prn" > /dev/null 2> "$work/missing.err"
code=$?
[ "$code" = 1 ] && grep -q '^ERROR: ' "$work/missing.err" || fail "a missing file: exit $code, $(cat "$work/missing.err")"
"$filter" 11 > /dev/null 2> "$work/usage.err" && fail "too few arguments were taken"
grep -q '^ERROR: Usage: ' "$work/usage.err" || fail "the usage error lacks its prefix: $(cat "$work/usage.err")"

# Options far longer than any value: a 309-digit paper size aborted the filter (std::stod
# out of range), 50,000 characters of page ranges overflowed the stack in std::regex.
long_options=(
    "media=Custom.$(printf '9%.0s' {1..309})x11in"
    "page-ranges=$(printf '1,%.0s' {1..25000})1"
    "media=$(printf 'x%.0s' {1..50000})"
)
for options in "${long_options[@]}"; do
    "$filter" 12 eve t 1 "$options" "$show" > /dev/null 2> "$work/long.err"
    code=$?
    [ "$code" = 1 ] && grep -q '^ERROR: the option .* characters long' "$work/long.err" \
        || fail "${options:0:30}...: exit $code, $(head -c 300 "$work/long.err")"
done
"$filter" 13 eve t 1 "media=Custom.$(printf '9%.0s' {1..40})x11in" "$show" > /dev/null 2> "$work/big.err" \
    || fail "a paper size beyond any paper: $(cat "$work/big.err")"
grep -q '^WARNING: media Custom' "$work/big.err" || fail "no warning for a paper beyond any: $(cat "$work/big.err")"

# Page ranges that want no page print nothing, and say so.
"$filter" 14 frank t 1 "page-ranges=9" "$show" > "$work/none.pdf" 2> "$work/none.err" \
    || fail "page-ranges=9: $(cat "$work/none.err")"
[ ! -s "$work/none.pdf" ] || fail "page-ranges=9 of 2 pages printed $(wc -c < "$work/none.pdf") bytes"
grep -q '^WARNING: the page ranges asked for no page' "$work/none.err" || fail "no word of it: $(cat "$work/none.err")"

# A cancelled job (SIGTERM, as CUPS cancels) and a failed one leave nothing in TMPDIR.
jobs_tmp=$work/jobs-tmp
mkdir "$jobs_tmp"
big=$work/big.prn
for _ in $(seq 2000); do cat "$show"; done > "$big"
TMPDIR=$jobs_tmp "$filter" 15 gina t 1 "" < "$big" > /dev/null 2>&1 &
pid=$!
sleep 0.2
kill -TERM "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
TMPDIR=$jobs_tmp "$filter" 16 gina t 1 "" "$work/missing.prn" > /dev/null 2>&1
[ -z "$(ls -A "$jobs_tmp")" ] || fail "jobs left files in TMPDIR: $(ls -A "$jobs_tmp")"

exit $status
