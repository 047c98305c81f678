#!/usr/bin/env bash
# Starts the game in a real X window under Xvfb, drags and clicks in it through xdotool,
# resizes it, toggles full screen with F11 twice, closes it as a window manager would, and
# checks what the window shows (the design space kept in its proportions, the menu's backdrop
# carried on beside it as its mirror image, read back from the X server) and that every touch arrives in design units
# where the picture shows the point; that the game ended cleanly and wrote its dump and
# screenshot.
#   window_test.sh EXECUTABLE CLOSER PIXELS RESOURCES DRAW WM [--stretch]
# DRAW: auto (the engine's frames in the window's surface under Xvfb) or gpu (SDL's renderer
# on OpenGL); WM: none (a bare X server) or openbox. --stretch: the picture fills the window.
# Exits 77 (skipped) only when xvfb-run, xdotool or the window manager is missing.
set -u

source "$(dirname "$0")/xvfb.sh"
if [[ "${1:-}" != --inner ]]; then
  tools=(xdotool)
  [[ "${6:-none}" != none ]] && tools+=("$6")
  reexec_under_xvfb "$0" "${tools[@]}" -- "$@"
fi
shift
exe=$1 closer=$2 pixels=$3 resources=$4 draw=$5 wm=$6 stretch=${7:-}
work=$(mktemp -d)
wmpid=
trap 'rm -rf "$work"; [[ -n "$wmpid" ]] && kill "$wmpid" 2>/dev/null' EXIT
fail() {
  echo "FAIL ($draw, window manager: $wm${stretch:+, $stretch}): $*"
  echo "--- game stdout"; grep -v '^FACTORY' "$work/out.txt" 2>/dev/null | tail -40
  echo "--- game stderr"; tail -40 "$work/err.txt" 2>/dev/null
  [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  exit 1
}

if [[ $wm != none ]]; then
  "$wm" >/dev/null 2>&1 &
  wmpid=$!
  sleep 1
fi

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# In a sanitizer build, memory errors stay fatal, but leak checking is off for this one
# process: SDL loads video helper libraries at run time and unloads them at exit, so what
# they never free shows up as "<unknown module>", with no name a suppression could match.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$exe" --window-size 384x568 --draw "$draw" $stretch --resources "$resources" --data-dir "$work/data" \
  --dump "$work/dump.json" --screenshot "$work/shot.png" --trace-input >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Prize Egg Arcade$' 2>/dev/null | head -n 1)
[[ -n "$wid" ]] || fail "the window did not appear"
sleep 1
geometry() {
  xdotool getwindowgeometry "$wid" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }'
}
read -r width height < <(geometry)
[[ "$width" == 384 && "$height" == 568 ]] || fail "window is ${width}x${height}, asked for 384x568"

bar="42 27 61" # #2a1b3d
# is_bar X Y yes|no: whether the window shows the bar colour there.
is_bar() {
  local got
  got=$("$pixels" "$wid" "$1" "$2") || fail "cannot read the window's pixel at $1,$2"
  if [[ $3 == yes && "$got" != "$bar" ]]; then fail "$4: $1,$2 shows '$got', not the bars' colour"; fi
  if [[ $3 == no && "$got" == "$bar" ]]; then fail "$4: $1,$2 shows the bars' colour"; fi
  return 0
}
# mirrors X1 X2 Y: the backdrop beside the design at X1 is the mirror image of the design's
# own at X2, a shade darker (7 tenths; within a little, for the sampling of either).
mirrors() {
  local a b
  a=$("$pixels" "$wid" "$1" "$3") || fail "cannot read the window's pixel at $1,$3"
  b=$("$pixels" "$wid" "$2" "$3") || fail "cannot read the window's pixel at $2,$3"
  read -r r1 g1 b1 <<<"$a"
  read -r r2 g2 b2 <<<"$b"
  for d in $((r1 - r2 * 7 / 10)) $((g1 - g2 * 7 / 10)) $((b1 - b2 * 7 / 10)); do
    ((d > 24 || d < -24)) && fail "$4: $1,$3 shows '$a', not the darker mirror of $2,$3 ('$b')"
  done
  return 0
}
# The window has the design space's proportions: no bars.
is_bar 2 284 no "at the design's proportions"
is_bar 381 284 no "at the design's proportions"

# A drag: the window is half the design size, so points double.
xdotool mousemove --window "$wid" 192 142
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$wid" 192 200
sleep 0.2
xdotool mouseup 1
sleep 0.3

# Twice as wide: the picture stays 384 x 568, centred, with the backdrop 192 wide on either
# side (stretched: it fills the window, x one to one, y still doubled).
xdotool windowsize "$wid" 768 568
sleep 1
read -r width height < <(geometry)
[[ "$width" == 768 && "$height" == 568 ]] || fail "window is ${width}x${height} after the resize, not 768x568"
if [[ -z $stretch ]]; then
  is_bar 96 284 no "resized"
  is_bar 672 284 no "resized"
  mirrors 186 197 150 "resized"
  mirrors 581 570 150 "resized"
  is_bar 200 284 no "resized"
  is_bar 560 284 no "resized"
  # The gallery button as the picture shows it (design 230, 845).
  xdotool mousemove --window "$wid" 307 422 click 1
else
  is_bar 5 284 no "stretched"
  is_bar 763 284 no "stretched"
  xdotool mousemove --window "$wid" 100 100 click 1
fi
sleep 0.5

# Full screen (1280 x 1024): the picture 692 x 1024 from x 294 (stretched: all of it).
xdotool key --window "$wid" F11
sleep 1.5
read -r width height < <(geometry)
[[ "$width" == 1280 && "$height" == 1024 ]] || fail "window is ${width}x${height} in full screen, not 1280x1024"
if [[ -z $stretch ]]; then
  is_bar 100 500 no "full screen"
  is_bar 1180 500 no "full screen"
  mirrors 283 304 270 "full screen"
  is_bar 300 500 no "full screen"
  is_bar 900 700 no "full screen"
  # Where the picture shows design 383.8, 776.6 (the design starts on the whole pixel 294).
  xdotool mousemove --window "$wid" 640 700 click 1
else
  is_bar 5 500 no "stretched in full screen"
  xdotool mousemove --window "$wid" 640 700 click 1
fi
sleep 0.5

# Back from full screen: the size it had, the backdrop beside it.
xdotool key --window "$wid" F11
sleep 1.5
read -r width height < <(geometry)
[[ "$width" == 768 && "$height" == 568 ]] || fail "window is ${width}x${height} after full screen, not 768x568"
[[ -z $stretch ]] && mirrors 186 197 150 "back from full screen"
xdotool mousemove --window "$wid" 307 422 click 1
sleep 0.5

close_and_wait "$wid"

if [[ -z $stretch ]]; then
  expected=("INPUT began 384.0 284.0" "INPUT moved 384.0 400.0" "INPUT ended 384.0 400.0"
    "INPUT began 230.0 844.0" "INPUT ended 230.0 844.0" "INPUT began 383.8 776.6")
else
  expected=("INPUT began 384.0 284.0" "INPUT began 100.0 200.0" "INPUT began 384.0 776.6"
    "INPUT began 307.0 844.0")
fi
for line in "${expected[@]}"; do
  grep -qx "$line" "$work/out.txt" || fail "missing '$line'"
done
grep -q '"scene": "scenes.scene_menu"' "$work/dump.json" || fail "the dump does not show the menu"
[[ "$(head -c 4 "$work/shot.png" | tail -c 3)" == PNG ]] || fail "no PNG screenshot"
echo "PASS"
