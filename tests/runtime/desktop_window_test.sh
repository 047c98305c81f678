#!/usr/bin/env bash
# The game's window on a bare X server (Xvfb): its class and icon as the desktop sees them,
# keys pressed in it reaching the screen's buttons (through --trace-input), and the size it
# was left at coming back at the next start.
#   desktop_window_test.sh EXECUTABLE CLOSER RESOURCES
# Exits 77 (skipped) only when xvfb-run, xdotool or xprop is missing.
set -u

source "$(dirname "$0")/xvfb.sh"
if [[ "${1:-}" != --inner ]]; then
  reexec_under_xvfb "$0" xdotool xprop -- "$@"
fi
shift
exe=$1 closer=$2 resources=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- game stdout"; tail -40 "$work/out.txt" 2>/dev/null
  echo "--- game stderr"; tail -40 "$work/err.txt" 2>/dev/null
  [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  exit 1
}
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# As in window_test.sh: memory errors stay fatal, leak checks are off for the SDL window.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

window_of() {
  timeout 60 xdotool search --sync --onlyvisible --name '^Prize Egg Arcade$' 2>/dev/null | head -n 1
}
size_of() {
  xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'
}

"$exe" --version | grep -q '^prize-egg-arcade (Prize Egg Arcade) ' || fail "--version"

# First start: at the size asked for.
"$exe" --window-size 384x568 --resources "$resources" --data-dir "$work/data" --seed 1 --ads off \
  --trace-input --dump "$work/dump.json" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid=$(window_of)
[[ -n "$wid" ]] || fail "the window did not appear"
sleep 0.5
xprop -id "$wid" WM_CLASS | grep -q '= "prize-egg-arcade", "prize-egg-arcade"$' ||
  fail "the window's class is $(xprop -id "$wid" WM_CLASS), not the desktop entry's"
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "the window has no 128 px icon"

# Keys, with the pointer over the window (a bare server gives it the keyboard then): Return is
# Play on the menu, Escape the map's home button.
xdotool mousemove --window "$wid" 10 10
sleep 0.3
xdotool key Return
sleep 1.5
xdotool key Escape
sleep 1.5
# Left at another size.
xdotool windowsize "$wid" 420 621
sleep 0.5
close_and_wait "$wid"
for line in "INPUT began 384.0 690.0" "INPUT ended 384.0 690.0" "INPUT began 70.0 1066.0" "INPUT ended 70.0 1066.0"; do
  grep -qx "$line" "$work/out.txt" || fail "missing '$line': a key did not reach its button"
done
grep -qx play_hit "$work/out.txt" || fail "Return did not press Play"
grep -qx home_hit "$work/out.txt" || fail "Escape did not press the map's home button"
grep -q '"scene": "scenes.scene_menu"' "$work/dump.json" || fail "Escape did not lead back to the menu"
grep -q '"width": 420' "$work/data/window.json" || fail "the size was not saved: $(cat "$work/data/window.json")"

# Second start, no size asked for: the window comes back as it was left. The executable goes
# by another name this time; the window's class stays the desktop entry's.
cp "$exe" "$work/renamed-game" || fail "cannot copy the executable"
"$work/renamed-game" --resources "$resources" --data-dir "$work/data" --ads off >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid=$(window_of)
[[ -n "$wid" ]] || fail "the window did not appear the second time"
sleep 0.5
xprop -id "$wid" WM_CLASS | grep -q '= "prize-egg-arcade", "prize-egg-arcade"$' ||
  fail "a renamed executable's window class is $(xprop -id "$wid" WM_CLASS)"
[[ "$(size_of "$wid")" == 420x621 ]] || fail "the window came back at $(size_of "$wid"), not 420x621"
close_and_wait "$wid"

# Under a window manager that frames the window, starts keep it where it was (the frame's
# corner is what a window asks for on X11, so keeping the window's own corner moved it down by
# the title bar at every start).
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  places=()
  for _ in 1 2 3; do
    "$exe" --resources "$resources" --data-dir "$work/framed" --ads off --quiet --frames 30 >/dev/null 2>&1 ||
      { kill "$wm"; fail "a framed start failed"; }
    places+=("$(tr -d ' \n' <"$work/framed/window.json")")
  done
  kill "$wm"
  [[ "${places[1]}" == "${places[0]}" && "${places[2]}" == "${places[0]}" ]] ||
    fail "the framed window moved between starts: ${places[*]}"
else
  echo "openbox is not installed: the framed window's place is not checked"
fi
echo "PASS"
