# Sourced by the desktop tests: failures counted, windows found by title, screenshots.
# Needs $shots (where screenshots go) and $work (a scratch folder).

failures=0

# start_desktop WxH: an X server of that screen size with openbox on it, both stopped (and
# $work removed) when the test exits; programs put in $pids are stopped too.
start_desktop() {
    display=:$((90 + RANDOM % 400))
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    pids=()
    trap stop_desktop EXIT
    for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
    openbox > "$work/openbox.log" 2>&1 &
    pids+=($!)
}
stop_desktop() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    kill "$xvfb" 2> /dev/null || true
    rm -rf "$work"
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# window NAME: the id of the first window whose title contains NAME, waiting up to 20 s.
window() {
    for _ in $(seq 200); do
        id=$(xdotool search --name "$1" 2> /dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}

# shot NAME: a screenshot of the whole screen as NAME.png, after the window has drawn.
shot() {
    sleep 0.8
    import -window root "$shots/$1.png"
}

# same_page A B: whether two screenshots of the report window show the same page (the text
# area only: a button's focus frame may differ).
same_page() {
    convert "$shots/$1.png" -crop 1270x690+2+55 "$work/a.rgb"
    convert "$shots/$2.png" -crop 1270x690+2+55 "$work/b.rgb"
    cmp -s "$work/a.rgb" "$work/b.rgb"
}

# same_lines_below A B: the same, below the first lines of the page, where a match found
# by the find bar is selected.
same_lines_below() {
    convert "$shots/$1.png" -crop 1270x500+2+120 "$work/a.rgb"
    convert "$shots/$2.png" -crop 1270x500+2+120 "$work/b.rgb"
    cmp -s "$work/a.rgb" "$work/b.rgb"
}
