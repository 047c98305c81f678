#!/usr/bin/env bash
# Plays twelve scripted headless runs of the game and writes each one's tree dump, screenshot
# and console output into OUT, so that two builds can be compared byte for byte:
#   bench/same-output.sh BUILD OUT [TOUCHES]
# BUILD is a build folder (bin/prize-egg-arcade, bin/pea-bot, bin/resources/). The bot's recorded
# turns are made once into TOUCHES (default OUT/touches) and replayed from there, so a second
# build replays the very same touches:
#   bench/same-output.sh build-old /tmp/old && bench/same-output.sh build /tmp/new /tmp/old/touches
#   diff -r /tmp/old /tmp/new
set -euo pipefail
build=$(cd "$1" && pwd) out=$2
touches=${3:-$out/touches}
mkdir -p "$out" "$touches"
exe=$build/bin/prize-egg-arcade res=$build/bin/resources

# The hand-written runs: menu idle, the gallery, the map's wheel opened and spun, a game
# reached through the wheel, and a long session of menu, gallery and map.
printf '1000 tap 230 845\n' >"$touches/gallery.txt"
printf '1000 tap 384 690\n3000 tap 300 985\n3700 drag 584 540 500 700 200\n' >"$touches/map_spin.txt"
printf '1000 tap 384 690\n3000 tap 300 985\n3700 drag 584 540 500 700 200\n6500 tap 530 1000\n' \
  >"$touches/wheel_game.txt"
printf '1000 tap 230 845\n4000 tap 384 1040\n6000 tap 384 690\n9000 tap 300 985\n9700 drag 584 540 500 700 200\n' \
  >"$touches/session.txt"
# The bot's turns (every game, the win and lose popups, interstitials), recorded once.
for seed in 1 2 3 4 5 6; do
  f=$touches/bot$seed.txt
  [[ -s $f ]] || "$build/bin/pea-bot" --turns 3 --seed "$seed" --resources "$res" --record "$f" >/dev/null
done

run() { # NAME FRAMES [ARGS...]
  local name=$1 frames=$2
  shift 2
  local data
  data=$(mktemp -d)
  "$exe" --headless --resources "$res" --data-dir "$data" --frames "$frames" \
    --dump "$out/$name.json" --screenshot "$out/$name.png" "$@" >"$out/$name.out" 2>&1 || echo "exit $?" >>"$out/$name.out"
  rm -rf "$data"
}
frames_of() { sed -n "s/^# frames: \([0-9]*\).*/\1/p" "$1" | tail -n 1; }

run menu_idle 900 --seed 1
run gallery 120 --seed 1 --input "$touches/gallery.txt"
run map_spin 200 --seed 1 --input "$touches/map_spin.txt"
run wheel_game 400 --seed 1 --input "$touches/wheel_game.txt"
run session 3000 --seed 1 --input "$touches/session.txt"
for seed in 1 2 3 4 5 6; do
  f=$touches/bot$seed.txt
  run "bot$seed" "$(frames_of "$f")" --seed "$seed" --input "$f"
done
run bot2_physics "$(frames_of "$touches/bot2.txt")" --seed 2 --input "$touches/bot2.txt" --physics-debug
