#!/usr/bin/env bash
# The night chart of the real program, first with no display at all: Qt
# falls back to drawing off-screen, menu 1 saves the image and returns. Then
# on a virtual X display: menu 1 with a typed date, "right" and "s" pressed
# in the window, the image checked, the window closed with "q", then menu 5
# and exit status 0.
# Usage: chart_on_screen.sh KELVARIX SOURCE_DIR XVFB XDOTOOL
# Exit status 77 means skipped (no virtual display could be started).
set -u
kelvarix=$1 source_dir=$2 xvfb=$3 xdotool=$4

work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
    exec 3>&- 2>/dev/null
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- program output:" >&2; cat "$work/out" >&2 2>/dev/null
    echo "--- program errors:" >&2; cat "$work/err" >&2 2>/dev/null
    exit 1
}
# wait_for SECONDS COMMAND...: retries the command every 0.1 s.
wait_for() {
    local tries=$(( $1 * 10 )); shift
    for (( i = 0; i < tries; i++ )); do "$@" && return 0; sleep 0.1; done
    return 1
}

is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }

cp "$source_dir/data/conf.dat" "$source_dir/data/katalog.dat" "$work/"

# No display, no platform chosen: off-screen, with nothing said on stderr.
( cd "$work" && printf '1\nn\ny\n1.6.2020\n5\n' |
    exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kelvarix" >out 2>err ) ||
    fail "without a display: exit status $?"
grep -qx 'No display can be opened: the chart is drawn off-screen.' "$work/out" || fail "no off-screen line"
grep -qxF "Chart saved to file \"$(cd "$work" && pwd -P)/kelvarix.png\"" "$work/out" || fail "no saved-file line"
is_png "$work/kelvarix.png" || fail "off-screen: kelvarix.png is no PNG image"
[ ! -s "$work/err" ] || fail "off-screen: messages on stderr"
rm -f "$work/kelvarix.png" "$work/out" "$work/err"

# A display number nobody uses.
display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "SKIP: no free display number"; exit 77; }
"$xvfb" ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -S "/tmp/.X11-unix/X$display" || { echo "SKIP: Xvfb did not start"; exit 77; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mkfifo "$work/in"
( cd "$work" && exec "$kelvarix" <in >out 2>err ) &
program_pid=$!
exec 3>"$work/in"
printf '1\nn\ny\n1.6.2020\n' >&3

window=""
find_window() { window=$("$xdotool" search --name '^KELVARA$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 30 find_window || fail "no window titled KELVARA"
"$xdotool" windowfocus --sync "$window" || fail "cannot focus the chart window"
sleep 0.5

"$xdotool" key Right
# The second page's lines follow the first page's separator.
page_separators() { [ "$(grep -cx -- '-----------------' "$work/out")" -ge 2 ]; }
wait_for 10 page_separators || fail "\"right\" printed no second page"

"$xdotool" key s
wait_for 10 test -s "$work/kelvarix.png" || fail "\"s\" saved no kelvarix.png"
is_png "$work/kelvarix.png" || fail "kelvarix.png is no PNG image"

"$xdotool" key q
window_gone() { ! "$xdotool" search --name '^KELVARA$' >/dev/null 2>&1; }
wait_for 10 window_gone || fail "\"q\" did not close the window"

printf '5\n' >&3
exec 3>&-
status=""
for (( i = 0; i < 300; i++ )); do
    if ! kill -0 "$program_pid" 2>/dev/null; then wait "$program_pid"; status=$?; break; fi
    sleep 0.1
done
[ -n "$status" ] || fail "the program did not end after \"5\""
program_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

grep -qx 'left-click / "-" / left-key / "a" -> back' "$work/out" || fail "no chart help"
[ "$(grep -c '^1. Plot observable minima$' "$work/out")" -eq 2 ] || fail "the menu did not come back"
echo "PASS: chart drawn off-screen without a display; shown on display :$display, paged, saved and closed"
