#!/usr/bin/env bash
# Opening print files as a person does on the desktop, on Xvfb with openbox: a file
# dragged from another program (a window offering it as text/uri-list, as a file manager
# does) and dropped on the report window replaces the report; Alt+R opens the Recent
# menu, whose "2" brings the first file back exactly as it was shown; `vm003 preview`
# with two files (one a file:// URI with an escaped blank) opens a window for each.
# Usage: recent_and_drop.sh VM003 DRAG_SOURCE [SCREENSHOT_DIR] — exits 77 (skipped)
# when a tool is missing.
set -euo pipefail
vm003=$1
drag_source=$2
for tool in Xvfb openbox xdotool import convert xdpyinfo; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
shots=${3:-$work/shots}
mkdir -p "$shots" "$work/root/c/temp1" "$work/spool/Dot"
export VM003_ROOT="$work/root" VM003_SPOOL_DIR="$work/spool" VM003_CALCULATOR= HOME="$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

. "$(dirname "$0")/helpers.sh"
start_desktop 1280x800
# recent N: File N of the settings file's RecentFiles section.
# (With no settings name given, the file is c:\temp1\.ini.)
recent() {
    find "$work/root/c/temp1" -name '*.ini' -exec sed -n "/^\[RecentFiles\]/,/^\[/s/^File$1=//p" {} + | tr -d '\r'
}

printf '\033EFIRST FILE\033F\r\nline two of the first file\r\n\f' > "$work/first.prn"
printf 'SECOND FILE, DROPPED\r\n%s\r\n\f' "$(printf '=%.0s' $(seq 60))" > "$work/second.prn"

"$vm003" preview "$work/first.prn" > "$work/preview.log" 2>&1 &
pids+=($!)
report=$(window "Report View")
xdotool windowactivate --sync "$report"
shot first

# A drag from another program, dropped on the page.
"$drag_source" "$work/second.prn" > "$work/drag.log" 2>&1 &
pids+=($!)
source=$(window "Drag Source")
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$source")"
xdotool mousemove $((X + 100)) $((Y + 60)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((X + 100 - step * 70)) $((Y + 60 - step * 50))
    sleep 0.1
done
xdotool mousemove 400 300
sleep 0.3
xdotool mouseup 1
shot dropped
same_page first dropped && fail "the dropped file did not replace the report on the screen"
[ "$(recent 1)" = "$work/second.prn" ] || fail "the dropped file is not the latest in the Recent list: $(recent 1)"
kill "${pids[-1]}" 2> /dev/null || true

# Alt+R: the Recent menu; its second entry is the first file, shown as before.
xdotool windowactivate --sync "$report"
xdotool key --window "$report" alt+r
shot recent-menu
cmp -s "$shots/dropped.png" "$shots/recent-menu.png" && fail "Alt+R showed no menu"
xdotool key 2
shot first-again
same_page first first-again || fail "the Recent menu's second entry did not bring the first file back as it was"
[ "$(recent 1)" = "$work/first.prn" ] || fail "the file opened from the menu is not the latest: $(recent 1)"
xdotool key --window "$report" alt+x
sleep 0.5

# Two files at once, one of them a file:// URI as a desktop passes it.
cp "$work/second.prn" "$work/with blank.prn"
"$vm003" preview "file://$work/with%20blank.prn" "$work/first.prn" > "$work/two.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    [ "$(xdotool search --name "Report View" 2> /dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
done
shot two-windows
count=$(xdotool search --name "Report View" 2> /dev/null | wc -l)
[ "$count" -eq 2 ] || fail "vm003 preview of two files opened $count windows: $(cat "$work/two.log")"
for id in $(xdotool search --name "Report View" 2> /dev/null); do xdotool key --window "$id" alt+x; done

if [ "$failures" -gt 0 ]; then
    echo "$failures step(s) failed; screenshots in $shots"
    [ -n "${3:-}" ] || { cp -r "$shots" "${TMPDIR:-/tmp}/vm003-recent-shots-$$" && echo "kept in ${TMPDIR:-/tmp}/vm003-recent-shots-$$"; }
    exit 1
fi
