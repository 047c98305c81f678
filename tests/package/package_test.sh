#!/usr/bin/env bash
# Builds the .deb from a configured and built tree, unpacks it with dpkg-deb, checks its file
# list, its desktop entry and its metainfo, and starts the unpacked game headless from another
# working directory through a short input script.
#   package_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack failed"; }
debs=("$work"/pkg/prize-egg-arcade_*.deb)
[[ -f "${debs[0]}" ]] || fail "no .deb in $work/pkg"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Section Depends >"$work/fields.txt" || fail "dpkg-deb cannot read the control file"
grep -qx 'Package: prize-egg-arcade' "$work/fields.txt" || fail "wrong package name"
grep -qx 'Section: games' "$work/fields.txt" || fail "not in section games"
grep -q 'libsdl2-2.0-0' "$work/fields.txt" || fail "the package does not depend on SDL"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/files.txt"

# The layout of Debian's games: binary, data, entry, icons, metainfo, man page, licences.
expected=(usr/games/prize-egg-arcade
  usr/share/games/prize-egg-arcade/assetData/menu/menu.json
  usr/share/games/prize-egg-arcade/assets/images/icon.png
  usr/share/games/prize-egg-arcade/CartoonistKooky.otf
  usr/share/games/prize-egg-arcade/digital-7.ttf
  usr/share/applications/prize-egg-arcade.desktop
  usr/share/icons/hicolor/scalable/apps/prize-egg-arcade.svg
  usr/share/man/man6/prize-egg-arcade.6.gz
  usr/share/doc/prize-egg-arcade/copyright
  usr/share/doc/prize-egg-arcade/LICENSE
  usr/share/doc/prize-egg-arcade/fonts/fonts-comic-neue.copyright
  usr/share/doc/prize-egg-arcade/fonts/fonts-dseg.copyright)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/prize-egg-arcade.png")
done
for f in "${expected[@]}"; do
  grep -qx "$f" "$work/files.txt" || fail "the package lacks $f"
done
metainfo=$(grep -E '^usr/share/metainfo/[^/]+\.metainfo\.xml$' "$work/files.txt")
[[ -n "$metainfo" ]] || fail "the package has no AppStream metainfo"
# Nothing but the game: no tools, tests, build files or resources' licence folder.
stray=$(grep -Ev '^usr/(games/prize-egg-arcade|share/(games/prize-egg-arcade|applications|icons/hicolor|metainfo|man/man6|doc/prize-egg-arcade)/)' \
  "$work/files.txt")
[[ -z "$stray" ]] || fail "unexpected files in the package: $stray"
grep -q 'fonts-LICENSES' "$work/files.txt" && fail "the fonts' licences are among the game data"
[[ -x "$root/usr/games/prize-egg-arcade" ]] || fail "the game is not executable"
gzip -t "$root/usr/share/man/man6/prize-egg-arcade.6.gz" || fail "the man page is not gzip"
icon="$root/usr/share/icons/hicolor/512x512/apps/prize-egg-arcade.png"
[[ "$(head -c 4 "$icon" | tail -c 3)" == PNG ]] || fail "the 512 px icon is not a PNG"

desktop="$root/usr/share/applications/prize-egg-arcade.desktop"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry is not an arcade game"
grep -qx 'Icon=prize-egg-arcade' "$desktop" || fail "the desktop entry's icon is not the installed one"
grep -qx 'StartupWMClass=prize-egg-arcade' "$desktop" || fail "the desktop entry names another window class"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ -x "$root/usr/games/${exec_line%% *}" ]] || fail "the desktop entry starts '$exec_line', not the installed game"
grep -q "<launchable type=\"desktop-id\">prize-egg-arcade.desktop</launchable>" "$root/$metainfo" ||
  fail "the metainfo does not launch the desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
else
  echo "package: desktop-file-validate is not installed; the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/$metainfo" >"$work/as.txt" 2>&1 ||
    { cat "$work/as.txt"; fail "appstreamcli rejects the metainfo"; }
else
  echo "package: appstreamcli is not installed; the metainfo is not validated"
fi

# The unpacked game, run from elsewhere, finds its data through its own place and plays:
# Play on the menu leads to the map.
game="$root/usr/games/prize-egg-arcade"
"$game" --version | grep -q '^prize-egg-arcade (Prize Egg Arcade) [0-9]' || fail "--version"
"$game" --help | grep -A3 '^Resources' | grep -q "share/games/prize-egg-arcade   (in use)" ||
  fail "--help does not name the installed resources"
mkdir -p "$work/elsewhere"
printf '1000 tap 384 690\n' >"$work/elsewhere/tap.txt"
(cd "$work/elsewhere" && "$game" --headless --quiet --input tap.txt --data-dir "$work/data" --dump tree.json \
  >"$work/run.txt" 2>&1) || { cat "$work/run.txt"; fail "the unpacked game exited $?"; }
grep -q '"scene": "scenes.scene_map"' "$work/elsewhere/tree.json" || fail "Play did not lead to the map"
grep -q '"missing": true' "$work/elsewhere/tree.json" && fail "the unpacked game misses pictures"
[[ -s "$work/run.txt" ]] && { cat "$work/run.txt"; fail "--quiet still printed"; }
echo "package: $(basename "$deb"), $(wc -l <"$work/files.txt") files, all checks passed"
