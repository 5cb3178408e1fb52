#!/bin/sh
# The README's workbook opened as LibreOffice opens it, without recalculating: its sum
# formulas once carried the value 0, so the totals showed 0.
# Usage: workbook_totals.sh VM003 — exits 77 (skipped) when LibreOffice is missing.
set -eu
vm003=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
soffice=$(command -v soffice || command -v libreoffice || true)
if [ -z "$soffice" ]; then
    echo "SKIP: LibreOffice is missing (install libreoffice-calc-nogui)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VM003_ROOT="$work/root" VM003_SPOOL_DIR= VM003_CALCULATOR= HOME="$work"
db="$repo/examples/sales.db"
"$vm003" report xlsx --format "$db" --format-sql "SELECT * FROM report_format" \
    --data "$db" --sql "SELECT * FROM sales ORDER BY region, customer, sold" \
    --title "SALES REGISTER" --serial 1 --landscape --left-footer "Velmora" "$work/sales.xlsx" > /dev/null
# Fields split by ";", values as stored rather than as displayed, no formulas.
"$soffice" --headless --norestore "-env:UserInstallation=file://$work/lo" \
    --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,false,false' \
    --outdir "$work" "$work/sales.xlsx" > /dev/null 2>&1
# The total row is the last line.
totals=$(tail -n 1 "$work/sales.csv" | tr -d '"')
quantity=$(sqlite3 "$db" "SELECT SUM(qty) FROM sales")
amount=$(sqlite3 "$db" "SELECT SUM(amount) FROM sales")
for total in "$quantity" "$amount"; do
    if ! echo "$totals" | tr ';' '\n' | awk -v want="$total" 'BEGIN { found = 0 } $0 != "" && $0 + 0 == want + 0 { found = 1 } END { exit !found }'; then
        echo "FAIL: the total $total is not in the total row: $totals"
        exit 1
    fi
done
echo "ok: LibreOffice shows the totals $quantity and $amount without recalculating"
