#!/bin/sh
# The vm003 command line as a person meets it: --version, an unknown command named with
# the list of commands, arguments that do not fit exiting 2, and missing files named.
# Usage: command_line.sh VM003
set -u
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export VM003_ROOT="$root" VM003_SPOOL_DIR="$root/spool" VM003_CALCULATOR=
mkdir -p "$root/spool/Dot"
printf 'A\r\n\f' > "$root/bill.prn"
printf 'fNM,fHeder,Sz,Dtyp,Ali,Lt,AllPageTot,GTot1,GTot2,Frmt,Spc,BoldGroup1,BoldGroup2,FontNm\r\nname,Name,10,T,L,N,N,,,,1,N,N,Arial\r\n' > "$root/format.csv"
printf 'name\r\nAsha\r\n' > "$root/data.csv"
status=0
# expect EXIT TEXT COMMAND...: the exit code, and a text the output must hold.
expect() {
    want=$1 text=$2
    shift 2
    "$@" > "$root/out" 2>&1
    code=$?
    if [ "$code" -ne "$want" ] || ! grep -qF -- "$text" "$root/out"; then
        echo "FAIL: $*: exit $code (wanted $want), said: $(cat "$root/out")"
        status=1
    fi
}
expect 0 "vm003 36" "$1" --version
expect 2 'unknown command "prnt"; the commands are host, call, preview, browse, print, report, html' "$1" prnt x
expect 2 "file is required" "$1" print
expect 2 "--cpi12 and --cpi17" "$1" print "$root/bill.prn" --printer Dot --cpi12 --cpi17
expect 2 "from 1 to 22, or 0 for none" "$1" print "$root/bill.prn" --printer Dot --page-length 23
expect 0 "Sent" "$1" print "$root/bill.prn" --printer Dot --page-length 22
# A file or folder that is not there is named.
expect 1 "Error 53: File not found: $root/missing.prn" "$1" print "$root/missing.prn" --printer Dot
expect 1 "File not found: $root/missing.prn" "$1" html "$root/missing.prn" "$root/bill.html"
expect 1 "Path not found: $root/no/bill.html" "$1" html "$root/bill.prn" "$root/no/bill.html"
expect 2 "FORMAT file $root/missing.db does not exist" "$1" report text --format "$root/missing.db" --format-sql "SELECT 1" \
    --data "$root/missing.db" --sql "SELECT 1" "$root/report.prn"
expect 1 "Path not found: $root/no/report.prn" "$1" report text --format "$root/format.csv" \
    --data "$root/data.csv" "$root/no/report.prn"
# Every command that writes a file takes it as -o/--output; html and report also after the rest.
expect 0 "Wrote $root/o.html" "$1" html "$root/bill.prn" -o "$root/o.html"
expect 0 "" "$1" report text --format "$root/format.csv" --data "$root/data.csv" --output "$root/o.prn"
[ -s "$root/o.prn" ] || { echo "FAIL: report text --output wrote nothing"; status=1; }
expect 2 "output or --output is required" "$1" html "$root/bill.prn"
expect 2 "excludes" "$1" html "$root/bill.prn" "$root/a.html" -o "$root/b.html"
# call: the members listed, an array argument kept whole, a member required.
expect 0 "Function NumToText(ByVal Num As Double) As String" "$1" call --list
expect 0 "97" "$1" call MaximumValue "[31,97,4]"
expect 2 "member is required" "$1" call
[ "$status" -eq 0 ] && echo "ok: the command line answers as the README says"
exit $status
