#!/usr/bin/env bash
# Starts the game in a real X window under Xvfb, drags and clicks in it through xdotool,
# resizes it, closes it as a window manager would, and checks that the touches arrived in
# design units, that the game ended cleanly and that it wrote its dump and screenshot.
#   window_test.sh EXECUTABLE CLOSER RESOURCES
# Exits 77 (skipped) only when xvfb-run or xdotool is missing.
set -u

if [[ "${1:-}" != --inner ]]; then
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  here=$(cd "$(dirname "$0")" && pwd)
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inner "$@"
fi
shift
exe=$1 closer=$2 resources=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- game stdout"; cat "$work/out.txt" 2>/dev/null
  echo "--- game stderr"; tail -40 "$work/err.txt" 2>/dev/null
  [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  exit 1
}

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# In a sanitizer build, memory errors stay fatal, but leak checking is off for this one
# process: SDL loads video helper libraries at run time and unloads them at exit, so what
# they never free shows up as "<unknown module>", with no name a suppression could match.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$exe" --window-size 384x568 --resources "$resources" --data-dir "$work/data" \
  --dump "$work/dump.json" --screenshot "$work/shot.png" --trace-input >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Prize Egg Arcade$' 2>/dev/null | head -n 1)
[[ -n "$wid" ]] || fail "the window did not appear"
sleep 0.5
read -r width height < <(xdotool getwindowgeometry "$wid" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
[[ "$width" == 384 && "$height" == 568 ]] || fail "window is ${width}x${height}, asked for 384x568"

# A drag: the window is half the design size, so points double.
xdotool mousemove --window "$wid" 192 142
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$wid" 192 200
sleep 0.2
xdotool mouseup 1
sleep 0.3

# Resized to 768 x 568 points: x maps one to one, y still doubles.
xdotool windowsize "$wid" 768 568
sleep 0.5
xdotool mousemove --window "$wid" 100 100 click 1
sleep 0.5

"$closer" "$wid" || fail "could not ask the window to close"
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end when its window was closed"
wait "$pid"
rc=$?
pid=
[[ $rc == 0 ]] || fail "the game exited with $rc"

for line in "INPUT began 384.0 284.0" "INPUT moved 384.0 400.0" "INPUT ended 384.0 400.0" \
  "INPUT began 100.0 200.0" "INPUT ended 100.0 200.0"; do
  grep -qx "$line" "$work/out.txt" || fail "missing '$line'"
done
grep -q '"scene": "scenes.scene_menu"' "$work/dump.json" || fail "the dump does not show the menu"
[[ "$(head -c 4 "$work/shot.png" | tail -c 3)" == PNG ]] || fail "no PNG screenshot"
echo "PASS"
