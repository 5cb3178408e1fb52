#!/usr/bin/env bash
# The windows as a person uses them: on Xvfb with the openbox window manager, each window
# is opened with the sample files and driven with xdotool (paging by keyboard, the page
# number box, search, Save as PDF, restore and maximise, access keys), and screenshots
# are saved.
# Each step is checked on the screen: a page turn changes the picture, Ctrl+Home brings
# page 1 back exactly, the HTML page shows the bill's colours, its Print offers the print
# dialog every time.
# Usage: windows.sh VM003 [SCREENSHOT_DIR] — exits 77 (skipped) when a tool is missing.
set -euo pipefail
vm003=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb openbox xdotool wmctrl import python3 pdftotext; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots" "$work/spool/Dot" "$work/root"
export VM003_ROOT="$work/root" VM003_SPOOL_DIR="$work/spool" VM003_CALCULATOR= HOME="$work"
# Chromium's sandbox refuses to run as root, as CI runs.
export QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
cleanup() {
    pkill -P $$ vm003 2> /dev/null || true
    kill "$xvfb" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$work/openbox.log" 2>&1 &

. "$(dirname "$0")/helpers.sh"

# geometry ID: "WIDTHxHEIGHT" of a window.
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }

# The report window on the sample bill.
"$vm003" preview "$repo/examples/sample-bill.prn" > "$work/preview.log" 2>&1 &
report=$(window "Report View")
xdotool windowactivate --sync "$report"
# A first window opens on the paper view; Alt+W shows the page view these steps drive, and
# the ledger's window below opens on it too.
xdotool key --window "$report" alt+w
shot report-window
xdotool key --window "$report" Next
shot report-page2
same_page report-window report-page2 && fail "PageDown did not turn the page"
xdotool key --window "$report" ctrl+Home
shot report-first-again
same_page report-window report-first-again || fail "Ctrl+Home did not bring page 1 back as it was"
xdotool key --window "$report" ctrl+End
shot report-last
same_page report-page2 report-last || fail "Ctrl+End did not show the last page"
xdotool key --window "$report" alt+f
shot report-first-by-alt-f
same_page report-window report-first-by-alt-f || fail "Alt+F did not press First"

# Search: the box at the bottom finds text on the page and selects it.
xdotool mousemove 550 770 click 1
xdotool type --delay 30 "Carbon"
xdotool key Return
shot report-search
same_page report-window report-search && fail "searching for Carbon changed nothing on the screen"

# Alt+D: Save as PDF..., the name typed into the save dialog.
xdotool key --window "$report" alt+d
dialog=$(window "^Save As$")
xdotool windowactivate --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$work/window.pdf"
xdotool key Return
for _ in $(seq 100); do [ -s "$work/window.pdf" ] && break; sleep 0.1; done
pdftotext "$work/window.pdf" - 2> /dev/null | grep -q "VELMORA TRADERS" \
    || fail "Save as PDF... did not write the printed bill to the file typed"
xdotool windowactivate --sync "$report"

# Alt+A: Print as on paper... opens the desktop's print dialog; Escape cancels it.
xdotool key --window "$report" alt+a
printing=$(window "^Print$") || fail "Print as on paper... did not open the print dialog"
shot report-print-as-on-paper
[ -n "$printing" ] && xdotool windowactivate --sync "$printing" && xdotool key Escape
xdotool windowactivate --sync "$report"

# Alt+P opens the print panel over the page.
xdotool key --window "$report" alt+p
shot report-print-panel
cmp -s "$shots/report-search.png" "$shots/report-print-panel.png" && fail "Alt+P did not open the print panel"

# Restore: a usable window inside the screen, then maximised again.
wmctrl -i -r "$report" -b remove,maximized_vert,maximized_horz
sleep 0.8
size=$(geometry "$report")
width=${size%x*}
height=${size#*x}
{ [ "$width" -ge 320 ] && [ "$height" -ge 200 ] && [ "$width" -le 1280 ] && [ "$height" -le 800 ]; } \
    || fail "the restored report window is $size"
shot report-restored
wmctrl -i -r "$report" -b add,maximized_vert,maximized_horz
sleep 0.8
size=$(geometry "$report")
[ "${size%x*}" -ge 1200 ] || fail "the maximised report window is $size"
xdotool key --window "$report" alt+x
for _ in $(seq 50); do xdotool search --name "Report View" > /dev/null 2>&1 || break; sleep 0.1; done
xdotool search --name "Report View" > /dev/null 2>&1 && fail "Alt+X did not close the report window"

# A ten-page ledger: page 7 by the GOTO box is page 7 by six PageDowns.
python3 -c "
import sys
sys.stdout.write(''.join(f'LEDGER PAGE {n}\r\n' + ''.join(f'line {i} of page {n}\r\n' for i in range(5)) + '\f'
                         for n in range(1, 11)))" > "$work/ledger.prn"
"$vm003" preview "$work/ledger.prn" > "$work/ledger.log" 2>&1 &
ledger=$(window "Report View")
xdotool windowactivate --sync "$ledger"
shot ledger-page1
xdotool mousemove 318 770 click 1  # the GOTO box
xdotool type --delay 30 "7"
xdotool key Return
shot ledger-goto7
same_page ledger-page1 ledger-goto7 && fail "GOTO 7 did not turn the page"
xdotool key --window "$ledger" ctrl+Home
for _ in 1 2 3 4 5 6; do xdotool key --window "$ledger" Next; done
shot ledger-paged7
same_page ledger-goto7 ledger-paged7 || fail "six PageDowns from page 1 did not reach the page GOTO 7 showed"
# The find bar: Ctrl+F from the page, the text, Enter; F3 from the page finds again.
xdotool key --window "$ledger" ctrl+Home
xdotool key --window "$ledger" ctrl+f
xdotool type --delay 30 "of page 3"
xdotool key Return
shot ledger-find3
same_lines_below ledger-find3 ledger-page1 && fail "finding 'of page 3' did not turn to page 3"
xdotool key --window "$ledger" F3
shot ledger-find3-again
same_page ledger-find3 ledger-find3-again && fail "F3 did not go to the next match"
xdotool key --window "$ledger" ctrl+Home
xdotool key --window "$ledger" ctrl+f
xdotool type --delay 30 "LEDGER PAGE 7"
xdotool key Return
shot ledger-find7
same_lines_below ledger-find7 ledger-goto7 || fail "finding 'LEDGER PAGE 7' did not show the page GOTO 7 showed"
xdotool key --window "$ledger" alt+x
sleep 0.5

# The HTML preview window on the bill's web page.
"$vm003" html "$repo/examples/sample-bill.prn" "$work/bill.html" > /dev/null
"$vm003" browse "$work/bill.html" > "$work/browse.log" 2>&1 &
browser=$(window "Print Utility")
xdotool windowactivate --sync "$browser"
sleep 2  # the engine lays out and paints the page
shot html-preview
python3 - "$shots/html-preview.png" <<'PY' || fail "the HTML preview does not show the bill in its colours"
import subprocess, sys
# The page area, as raw RGB: the navy title and maroon totals must be there.
raw = subprocess.run(["convert", sys.argv[1], "-crop", "800x500+0+50", "rgb:-"],
                     check=True, capture_output=True).stdout
pixels = [raw[i:i + 3] for i in range(0, len(raw), 3)]
navy = sum(1 for p in pixels if p[0] < 40 and p[1] < 40 and p[2] > 100)
maroon = sum(1 for p in pixels if p[0] > 100 and p[1] < 40 and p[2] < 40)
print(f"navy {navy}, maroon {maroon}")
sys.exit(0 if navy > 50 and maroon > 50 else 1)
PY
# Alt+P offers the print dialog, and Print stays usable after it: twice, each cancelled
# with Escape, which prints nothing. (It once printed at once and turned itself off.)
for attempt in 1 2; do
    xdotool windowactivate --sync "$browser"
    xdotool key --window "$browser" alt+p
    printing=$(window "^Print$") || { fail "Print in the HTML preview did not offer the print dialog ($attempt)"; break; }
    shot "html-print-dialog-$attempt"
    xdotool windowactivate --sync "$printing" && xdotool key Escape
    for _ in $(seq 50); do xdotool search --name "^Print$" > /dev/null 2>&1 || break; sleep 0.1; done
done
[ -z "$(ls "$work/spool/Dot")" ] || fail "a cancelled print dialog printed: $(ls "$work/spool/Dot")"
xdotool windowactivate --sync "$browser"
xdotool key --window "$browser" alt+x
for _ in $(seq 50); do xdotool search --name "Print Utility" > /dev/null 2>&1 || break; sleep 0.1; done
xdotool search --name "Print Utility" > /dev/null 2>&1 && fail "Alt+X did not close the HTML preview window"

# The sticker window, opened by a host (two requests written at once), filled in by
# keyboard: a text line, Tab, the number of stickers; Alt+W shows them in a report window.
mkfifo "$work/host.in"
"$vm003" host < "$work/host.in" > "$work/host.out" 2>&1 &
exec 7> "$work/host.in"
printf '%s\n' '{"op": "create", "progid": "VM003.Class1"}' \
    '{"op": "call", "object": 1, "member": "StickerPrint", "args": []}' >&7
sticker=$(window "^ $")
xdotool windowactivate --sync "$sticker"
xdotool type --delay 30 "ACME"
xdotool key Tab
xdotool type --delay 30 "Pune"
xdotool mousemove --window "$sticker" 178 183 click 1  # the number of stickers
xdotool type --delay 30 "12"
shot sticker-window
xdotool key --window "$sticker" alt+w
stickers=$(window "Report View") || fail "Alt+W did not show the stickers in a report window"
shot sticker-report
[ -n "$stickers" ] && xdotool key --window "$stickers" alt+x
sleep 0.5
xdotool windowactivate --sync "$sticker"
xdotool key --window "$sticker" alt+x
sleep 1
xdotool search --name "^ $" > /dev/null 2>&1 && fail "Alt+X did not close the sticker window"
exec 7>&-
[ "$(grep -c '"ok":true' "$work/host.out")" -eq 2 ] || fail "the host did not answer both requests: $(cat "$work/host.out")"

if [ "$failures" -gt 0 ]; then
    echo "$failures step(s) failed; screenshots in $shots"
    [ -n "${2:-}" ] || cp -r "$shots" "${TMPDIR:-/tmp}/vm003-window-shots-$$" && echo "kept in ${TMPDIR:-/tmp}/vm003-window-shots-$$"
    exit 1
fi
echo "every window step passed; screenshots in $shots"
