#!/usr/bin/env bash
# The report window's views as a new user meets them, on Xvfb with openbox, driven with
# xdotool: `vm003 preview` opens on the paper view (the desk's grey around the sheet),
# whose text Ctrl+A and Ctrl+C copy with the characters the page view shows, which zooms
# (Ctrl+plus, Ctrl+0 for the whole sheet) and whose box is remembered for the next window;
# `--codepage` changes both views. Then the window at 1024 x 768 and at scale factors 1.25,
# 1.5 and 2: the bill's amounts are painted and the bars keep their buttons apart (the
# screenshots are kept for a person to look at).
# Usage: report_views.sh VM003 [SCREENSHOT_DIR] — exits 77 (skipped) when a tool is missing.
set -euo pipefail
vm003=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb openbox xdotool import convert xdpyinfo python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
python3 -c "import tkinter" 2> /dev/null || { echo "SKIP: python3-tk is missing (reads the clipboard)"; exit 77; }
work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots" "$work/root/c/temp1" "$work/spool/Dot"
export VM003_ROOT="$work/root" VM003_SPOOL_DIR="$work/spool" VM003_CALCULATOR= HOME="$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR
bill=$repo/examples/sample-bill.prn

pids=()
xvfb=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# screen WIDTHxHEIGHT: a new X server of that size with openbox on it.
screen() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    pids=()
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null || true
    export DISPLAY=:$((90 + RANDOM % 400))
    Xvfb "$DISPLAY" -screen 0 "${1}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
    openbox > "$work/openbox.log" 2>&1 &
    pids+=($!)
}

. "$(dirname "$0")/helpers.sh"

# preview [ARGS...]: a report window on the bill; its id in $report.
preview() {
    "$vm003" preview "$@" "$bill" > "$work/preview.log" 2>&1 &
    pids+=($!)
    report=$(window "Report View")
    xdotool windowactivate --sync "$report"
}

close_report() {
    xdotool key --window "$report" alt+x
    for _ in $(seq 50); do xdotool search --name "Report View" > /dev/null 2>&1 || break; sleep 0.1; done
}

# desk NAME: the share (per mille) of the page's place that is the desk's grey (the grey
# most found there; text has greys only at its edges): 0 on the page view's white, more
# the smaller the sheet.
desk() {
    python3 - "$shots/$1.png" << 'PY'
import collections, subprocess, sys
raw = subprocess.run(["convert", sys.argv[1], "-crop", "1260x680+4+60", "rgb:-"],
                     check=True, capture_output=True).stdout
pixels = [raw[i:i + 3] for i in range(0, len(raw), 3)]
greys = collections.Counter(p for p in pixels if p[0] == p[1] == p[2] and 60 < p[0] < 200)
print(greys.most_common(1)[0][1] * 1000 // len(pixels) if greys else 0)
PY
}

# dark_between NAME LEFT RIGHT: the dark (text) pixels of the page's place between the
# columns LEFT and RIGHT of the screen.
dark_between() {
    python3 - "$shots/$1.png" "$2" "$3" << 'PY'
import subprocess, sys
path, left, right = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
height = int(subprocess.run(["identify", "-format", "%h", path], check=True, capture_output=True, text=True).stdout)
raw = subprocess.run(["convert", path, "-crop", f"{right - left}x{height // 2}+{left}+{height // 10}", "rgb:-"],
                     check=True, capture_output=True).stdout
print(sum(1 for i in range(0, len(raw), 3) if raw[i] + raw[i + 1] + raw[i + 2] < 200))
PY
}

clipboard() {
    python3 -c "import tkinter; r = tkinter.Tk(); r.withdraw(); print(r.clipboard_get())" 2> /dev/null || true
}

screen 1280x800

# A person's first window: the paper view, with the text as the page view has it.
preview
shot paper-view-first
[ "$(desk paper-view-first)" -gt 10 ] || fail "vm003 preview did not open on the paper view"
xdotool key --window "$report" ctrl+a ctrl+c
copied=$(clipboard)
grep -q "VELMORA TRADERS" <<< "$copied" || fail "Ctrl+A, Ctrl+C did not copy the sheet's text: $copied"
grep -q "© Velmora Computer" <<< "$copied" || fail "the paper view's text is not in the page view's code page: $copied"
xdotool key --window "$report" ctrl+plus ctrl+plus
shot paper-view-zoomed
cmp -s "$shots/paper-view-first.png" "$shots/paper-view-zoomed.png" && fail "Ctrl+plus did not zoom the paper view"
xdotool key --window "$report" ctrl+0
shot paper-view-whole
[ "$(desk paper-view-whole)" -gt "$(desk paper-view-first)" ] || fail "Ctrl+0 did not show the whole sheet"

# Alt+W leaves the paper view, and the next window opens on the page view.
xdotool key --window "$report" alt+w
sleep 0.5  # the access key clicks the box a moment later
shot page-view-chosen
[ "$(desk page-view-chosen)" -eq 0 ] || fail "Alt+W did not show the page view"
close_report
preview
shot page-view-remembered
[ "$(desk page-view-remembered)" -eq 0 ] || fail "the next window did not open on the page view chosen"
close_report

# --codepage: both views in the code page named.
preview --codepage PC437
xdotool key --window "$report" alt+w
sleep 0.5
xdotool key --window "$report" ctrl+a ctrl+c
copied=$(clipboard)
grep -q "⌐ Velmora Computer" <<< "$copied" || fail "--codepage PC437 did not reach the paper view: $copied"
xdotool key --window "$report" alt+w
close_report

# Every size and scale: the page view paints the bill's amounts (from column 600 at scale
# 1) where they fall on the screen, not only the part of the width over the scale.
for case in 1024x768:1 1280x800:1.25 1280x800:1.5 1280x800:2 1024x768:2; do
    size=${case%:*}
    scale=${case#*:}
    screen "$size"
    QT_SCALE_FACTOR=$scale preview
    name=window-$size-at-$scale
    shot "$name"
    amounts=$(python3 -c "print(int(600 * $scale))")
    if [ "$amounts" -lt $((${size%x*} - 60)) ]; then
        [ "$(dark_between "$name" "$amounts" $((${size%x*} - 40)))" -gt 100 ] \
            || fail "at $size and scale $scale the bill's amounts are not painted"
    fi
    close_report
done

if [ "$failures" -gt 0 ]; then
    echo "$failures step(s) failed; screenshots in $shots"
    [ -n "${2:-}" ] || cp -r "$shots" "${TMPDIR:-/tmp}/vm003-view-shots-$$" && echo "kept in ${TMPDIR:-/tmp}/vm003-view-shots-$$"
    exit 1
fi
echo "every view step passed; screenshots in $shots"
