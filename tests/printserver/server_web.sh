#!/usr/bin/env bash
# The archive's pages of the web interface, as a browser uses them: a search lists the
# bills that hold a GSTIN and no other, a job's PDF is served, a job printed again from
# its row comes back as a new job in the archive, and the retention set on the page is
# shown and kept for a restart. With SCREENSHOTS=DIR, headless Chromium
# photographs the printer's settings, its jobs, a search and the page after a reprint.
# Usage: server_web.sh VM003 — exits 77 (skipped) without curl.
set -euo pipefail

vm003=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bill=$repo/examples/sample-bill.prn
command -v curl > /dev/null || { echo "SKIP: no curl"; exit 77; }
work=$(mktemp -d)
. "$here/server-lib.sh"
trap 'stop_server; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

start_server web
archive=$work/web/archive
cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
wait_pdfs "$archive" 1
sed -e 's/27ABCDE1234F1Z5/29XYZAB9876K1Z2/' -e 's/Shree Ganesh Stores/Anand Provisions/' "$bill" \
    > "/dev/tcp/127.0.0.1/$raw"
wait_pdfs "$archive" 2
site=http://127.0.0.1:$port

curl -sf "$site/archive?q=27ABCDE1234F1Z5" > "$work/search.html"
grep -q '1 job holding' "$work/search.html" || { echo "FAIL: the search does not find the one bill"; exit 1; }
grep -q 'archive/pdf?id=1"' "$work/search.html" || { echo "FAIL: the search lists not job 1"; exit 1; }
if grep -q 'archive/pdf?id=2"' "$work/search.html"; then echo "FAIL: the other bill is listed"; exit 1; fi
curl -sf "$site/archive?q=Anand" | grep -q 'archive/pdf?id=2"' || { echo "FAIL: the second bill is not found by name"; exit 1; }
curl -sf -o "$work/job1.pdf" "$site/archive/pdf?id=1"
cmp "$work/job1.pdf" "$(ls -tr "$archive"/*.pdf | head -1)" || { echo "FAIL: the served PDF is not the archived one"; exit 1; }
[ "$(curl -s -o /dev/null -w '%{http_code}' "$site/archive/pdf?id=99")" = 404 ] || { echo "FAIL: a missing job is served"; exit 1; }

# Print job 1 again, as its row's form does: with the page's session token.
token=$(sed -n 's/.*name="session" value="\([0-9a-f]*\)".*/\1/p' "$work/search.html" | head -1)
curl -sf -c "$work/cookies" -b "$work/cookies" "$site/archive" > /dev/null
curl -sf -b "$work/cookies" --data "session=$token&action=reprint&id=1&printer=bills" "$site/archive" > "$work/reprint.html"
grep -q 'Job 1 sent to bills again' "$work/reprint.html" || { echo "FAIL: the reprint was refused"; sed -n '/banner/p' "$work/reprint.html"; exit 1; }
wait_pdfs "$archive" 3
ls "$archive" | grep -q 'Reprint_of_Untitled.pdf' || { echo "FAIL: the reprint is not in the archive"; ls "$archive"; exit 1; }
# A PDF's text is not read: the reprint is found by its title.
"$vm003" archive search --archive "$archive" reprint | grep -q 'Reprint of Untitled' || { echo "FAIL: the reprint is not found by its title"; exit 1; }

# Retention: jobs kept always, up to 1 MB, which 3 small PDFs do not reach.
curl -sf -b "$work/cookies" --data "session=$token&action=retention&days=0&megabytes=1" "$site/archive" > "$work/keep.html"
grep -q 'Saved; 0 jobs removed' "$work/keep.html" || { echo "FAIL: the retention was not saved"; exit 1; }
grep -q 'name="megabytes" id="megabytes" value="1"' "$work/keep.html" || { echo "FAIL: the retention is not shown"; exit 1; }
[ "$(cat "$work/web/retention")" = "0 1" ] || { echo "FAIL: the retention is not kept for a restart"; exit 1; }

if [ -n "${SCREENSHOTS:-}" ]; then
    shot() {
        chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1200,900 \
            --screenshot="$SCREENSHOTS/$1" "$2" > /dev/null 2>&1
    }
    shot server-printer-settings.png "$site/bills/printing"
    shot server-jobs.png "$site/bills/jobs"
    shot server-archive-search.png "$site/archive?q=27ABCDE1234F1Z5"
    shot server-archive-reprint.png "$site/archive"
fi
echo PASS
