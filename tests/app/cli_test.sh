#!/usr/bin/env bash
# The executable from the outside: a headless start enters the menu, writes the first player
# record and exits 0; a recorded run replays to the same end; bad command lines exit 2 with a
# message.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --headless --frames 5 --data-dir "$work/data" --dump "$work/tree.json" --screenshot "$work/shot.png" \
  >"$work/out.txt" 2>&1 || fail "headless start exited $?"
grep -q '"currentLevel":1' "$work/data/userShopData.json" || fail "no first record"
grep -q '"scene": *"scenes.scene_menu"' "$work/tree.json" || fail "not on the menu"
[[ -s "$work/shot.png" ]] || fail "no screenshot"

# Progress survives the next start on a device, and the simulator starts over.
printf '{"currentLevel": 9, "credits": 200}' >"$work/data/userShopData.json"
"$exe" --headless --frames 2 --data-dir "$work/data" >/dev/null 2>&1 || fail "second start"
grep -Eq '"currentLevel": ?9' "$work/data/userShopData.json" || fail "device start lost the level"
"$exe" --headless --frames 2 --simulator --data-dir "$work/data" >/dev/null 2>&1 || fail "simulator start"
grep -q '"currentLevel":1' "$work/data/userShopData.json" || fail "simulator start kept the level"

# The default simulated networks put the menu's banner in the dump's overlay; --ads off none.
"$exe" --headless --frames 40 --data-dir "$work/data" --dump "$work/ads.json" >/dev/null 2>&1 || fail "ads on"
grep -q '"name": *"adBanner"' "$work/ads.json" || fail "no banner over the menu"
"$exe" --headless --frames 40 --ads off --data-dir "$work/data" --dump "$work/noads.json" >/dev/null 2>&1 ||
  fail "ads off"
grep -q '"overlay"' "$work/noads.json" && fail "an ad with --ads off"

# --record writes the touches the game received; played again with --input and the seed, they
# end on the same display tree (a drag into the picker wheel, and whatever game it chose).
printf '1000 tap 384 690\n3000 tap 300 985\n3700 drag 584 540 500 700 200\n6500 tap 530 1000\n' >"$work/play.txt"
"$exe" --headless --input "$work/play.txt" --frames 300 --seed 3 --data-dir "$work/rec1" --dump "$work/rec1.json" \
  --record "$work/touches.txt" >/dev/null 2>&1 || fail "recorded run exited $?"
grep -q '^3733 move ' "$work/touches.txt" || fail "the drag's moves are not in the record"
grep -q '^# frames: 300$' "$work/touches.txt" || fail "the record does not end with its frame count"
"$exe" --headless --input "$work/touches.txt" --frames 300 --seed 3 --data-dir "$work/rec2" \
  --dump "$work/rec2.json" >/dev/null 2>&1 || fail "replay exited $?"
cmp -s "$work/rec1.json" "$work/rec2.json" || fail "the replay ended on another display tree"
"$exe" --headless --frames 2 --record "$work/no/such/dir/t.txt" --data-dir "$work/data" >"$work/bad.txt" 2>&1
[[ $? -eq 1 ]] || fail "an unwritable --record did not exit 1"
grep -q 'record' "$work/bad.txt" || fail "an unwritable --record said nothing"

# Input files: times beyond the limit, and files that are not regular files, are refused.
printf '1e12 tap 384 690\n' >"$work/far.txt"
printf '0 drag 1 1 2 2 1e10\n' >"$work/long.txt"
mkfifo "$work/fifo.txt"
# Resources that cannot be looked at: a link to itself, a name longer than a file system takes.
ln -s loop "$work/loop"
long="$work/$(printf 'r%.0s' {1..300})"
for bad in "--frames abc" "--frames" "--bogus" "--input $work/missing.txt" "--seed -3" "--ads sometimes" \
  "--input $work/far.txt" "--input $work/long.txt" "--input $work/fifo.txt" "--input /dev/zero" "--draw sideways" \
  "--record" "--resources $work/loop" "--resources $long"; do
  # shellcheck disable=SC2086
  "$exe" --headless $bad --data-dir "$work/data" >"$work/bad.txt" 2>&1
  rc=$?
  [[ $rc -eq 2 ]] || fail "'$bad' exited $rc, not 2"
  [[ -s "$work/bad.txt" ]] || fail "'$bad' said nothing"
done
# A screenshot that cannot be written (a full disk) fails with one line.
if [[ -w /dev/full ]]; then
  "$exe" --headless --frames 1 --data-dir "$work/data" --screenshot /dev/full >"$work/full.txt" 2>&1
  rc=$?
  [[ $rc -eq 1 ]] || fail "a screenshot to a full disk exited $rc, not 1"
  grep -q 'SCREENSHOT NOT WRITTEN: /dev/full' "$work/full.txt" || fail "a failed screenshot said nothing"
else
  echo "cli: /dev/full is not writable here; the full-disk screenshot check is skipped"
fi

# --version and -h; --quiet keeps the game's lines off standard output, not its errors.
"$exe" --version >"$work/version.txt" 2>&1 || fail "--version exited $?"
grep -Eqx 'prize-egg-arcade \(Prize Egg Arcade\) [0-9]+\.[0-9]+.*' "$work/version.txt" || fail "--version printed $(cat "$work/version.txt")"
"$exe" -h >"$work/help.txt" 2>&1 || fail "-h exited $?"
grep -q '^Keys' "$work/help.txt" || fail "-h shows no keys"
grep -q 'resources   (in use)' "$work/help.txt" || fail "-h does not say which resources are in use"
"$exe" --headless --frames 5 --data-dir "$work/data" >"$work/loud.txt" 2>&1 || fail "headless start"
grep -q 'FACTORY CREATE' "$work/loud.txt" || fail "the game's lines are off by default"
"$exe" --headless --frames 5 --quiet --data-dir "$work/data" >"$work/quiet.txt" 2>"$work/quiet_err.txt" ||
  fail "--quiet start exited $?"
[[ -s "$work/quiet.txt" ]] && fail "--quiet still printed: $(head -3 "$work/quiet.txt")"
"$exe" --headless --quiet --bogus >/dev/null 2>"$work/quiet_err.txt"
grep -q "not expected: --bogus" "$work/quiet_err.txt" || fail "--quiet silenced an error"

# A window without a display is refused rather than opened on a driver that shows nothing.
for driver in dummy offscreen; do
  SDL_VIDEODRIVER=$driver "$exe" --frames 2 --data-dir "$work/data" >"$work/nodisplay.txt" 2>&1
  rc=$?
  [[ $rc -eq 2 ]] || fail "a window on the $driver driver exited $rc, not 2"
  grep -q "^NO DISPLAY: SDL's video driver is '$driver', which shows nothing$" "$work/nodisplay.txt" ||
    fail "no line for the $driver driver"
  grep -q "^prize-egg-arcade: no display, the window would be invisible; run with --headless" "$work/nodisplay.txt" ||
    fail "no error line for the $driver driver"
done

# A copied folder (the executable and its resources) runs from any working directory.
mkdir -p "$work/copy" "$work/cwd"
cp "$exe" "$work/copy/" && cp -r "$(dirname "$exe")/resources" "$work/copy/" || fail "cannot copy the game"
printf '1000 tap 384 690\n' >"$work/cwd/tap.txt"
(cd "$work/cwd" && "$work/copy/$(basename "$exe")" --headless --input tap.txt --data-dir "$work/copydata" \
  --dump tree.json >/dev/null 2>&1) || fail "the copied game exited $?"
grep -q '"scene": *"scenes.scene_map"' "$work/cwd/tree.json" || fail "the copied game did not reach the map"
echo "cli: all checks passed"
