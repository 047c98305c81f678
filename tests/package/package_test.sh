#!/usr/bin/env bash
# The Debian packages as a player and a packager get them: built by CPack, checked by lintian as
# Debian checks every upload, installed into a scratch root beside the font packages they depend
# on, and the installed game started headless there; then an install into a home's ~/.local.
#   package_test.sh BUILD_DIR [PNG_EQUAL]
set -u
build=$(cd "$1" && pwd)
png_equal="${2:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack failed"; }
game_debs=("$work"/pkg/prize-egg-arcade_*.deb)
data_debs=("$work"/pkg/prize-egg-arcade-data_*_all.deb)
[[ -f "${game_debs[0]}" ]] || fail "no prize-egg-arcade .deb in $work/pkg: $(ls "$work/pkg")"
[[ -f "${data_debs[0]}" ]] || fail "no prize-egg-arcade-data _all.deb in $work/pkg: $(ls "$work/pkg")"
deb=${game_debs[0]}
data_deb=${data_debs[0]}

# --- lintian: no errors and no warnings ---------------------------------------------------------
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" "$data_deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt"; fail "lintian finds errors or warnings"; }
  grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian finds errors or warnings"
else
  echo "package: SKIPPED the lintian check: lintian is not installed (apt-get install lintian;" \
    "scripts/test.sh installs it)"
fi

# --- the control fields ---------------------------------------------------------------------------
version=$(dpkg-deb --field "$deb" Version)
[[ "$version" == *-* ]] || fail "the version $version has no Debian revision (a native package)"
dpkg-deb --field "$deb" Package Section Depends >"$work/fields.txt" || fail "dpkg-deb cannot read the control file"
grep -qx 'Package: prize-egg-arcade' "$work/fields.txt" || fail "wrong package name"
grep -qx 'Section: games' "$work/fields.txt" || fail "not in section games"
grep -q 'libsdl2-2.0-0' "$work/fields.txt" || fail "the package does not depend on SDL"
grep -q "prize-egg-arcade-data (= $version)" "$work/fields.txt" || fail "the game does not depend on its own data"
[[ "$(dpkg-deb --field "$data_deb" Architecture)" == all ]] || fail "the data is not Architecture: all"
[[ "$(dpkg-deb --field "$data_deb" Version)" == "$version" ]] || fail "the data has another version"
data_depends=$(dpkg-deb --field "$data_deb" Depends)
for font_package in fonts-dejavu-core fonts-comic-neue fonts-dseg; do
  grep -q "$font_package" <<<"$data_depends" || fail "the data does not depend on $font_package"
done
for d in "$deb" "$data_deb"; do
  dpkg-deb --field "$d" Description | awk -v d="$(basename "$d")" \
    'length($0) > 80 { print "FAIL: a description line of " d " is longer than 80 columns: " $0; bad = 1 }
     END { exit bad }' || exit 1
done

# --- the files --------------------------------------------------------------------------------------
# Both installed by dpkg into a scratch root of their own (its own package database: the two
# must not clash over a file), their dependencies being those this machine has installed.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
for d in "$deb" "$data_deb"; do
  dpkg-deb --field "$d" Depends | tr ',' '\n' | sed 's/(.*)//; s/ //g' | grep -v '^prize-egg-arcade' |
    while read -r dep; do
      [[ -z "$dep" ]] && continue
      dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
        { echo "FAIL: $(basename "$d") depends on $dep, which this machine does not have"; exit 1; }
    done || exit 1
done
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless \
  -i "$data_deb" "$deb" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg cannot install the packages"; }
for p in prize-egg-arcade prize-egg-arcade-data; do
  dpkg --root="$root" -s "$p" 2>/dev/null | grep -qx 'Status: install ok installed' || fail "dpkg did not install $p"
done
list() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./||' | grep -v '/$' | sort; }
list "$deb" >"$work/game-files.txt"
list "$data_deb" >"$work/data-files.txt"
cat "$work/game-files.txt" "$work/data-files.txt" | sort >"$work/files.txt"

# The layout of Debian's games: binary, entry, metainfo, man page, licences and changelogs in the
# game; resources, font links and icons in the data.
game_expected=(usr/games/prize-egg-arcade
  usr/share/applications/prize-egg-arcade.desktop
  usr/share/man/man6/prize-egg-arcade.6.gz
  usr/share/doc/prize-egg-arcade/copyright
  usr/share/doc/prize-egg-arcade/changelog.Debian.gz
  usr/share/doc/prize-egg-arcade/LICENSE)
data_expected=(usr/share/games/prize-egg-arcade/assetData/menu/menu.json
  usr/share/games/prize-egg-arcade/assets/images/icon.png
  usr/share/games/prize-egg-arcade/CartoonistKooky.otf
  usr/share/games/prize-egg-arcade/digital-7.ttf
  usr/share/games/prize-egg-arcade/DejaVuSans.ttf
  usr/share/icons/hicolor/scalable/apps/prize-egg-arcade.svg
  usr/share/doc/prize-egg-arcade-data/copyright
  usr/share/doc/prize-egg-arcade-data/changelog.Debian.gz)
for size in 16 22 24 32 48 64 128 256 512; do
  data_expected+=("usr/share/icons/hicolor/${size}x${size}/apps/prize-egg-arcade.png")
done
for f in "${game_expected[@]}"; do
  grep -qx "$f" "$work/game-files.txt" || fail "prize-egg-arcade lacks $f"
done
for f in "${data_expected[@]}"; do
  grep -qx "$f" "$work/data-files.txt" || fail "prize-egg-arcade-data lacks $f"
done
grep -q '^usr/share/games/' "$work/game-files.txt" && fail "the game package holds data"
grep -q '^usr/games/' "$work/data-files.txt" && fail "the data package holds the executable"
metainfo=$(grep -E '^usr/share/metainfo/[^/]+\.metainfo\.xml$' "$work/game-files.txt")
[[ -n "$metainfo" ]] || fail "the package has no AppStream metainfo"
# Nothing but the game: no tools, tests, build files or resources' licence folder.
stray=$(grep -Ev '^usr/(games/prize-egg-arcade|share/(games/prize-egg-arcade|applications|icons/hicolor|metainfo|man/man6|doc/prize-egg-arcade(-data)?|lintian/overrides)/)' \
  "$work/files.txt")
[[ -z "$stray" ]] || fail "unexpected files in the packages: $stray"
grep -q 'fonts-LICENSES' "$work/files.txt" && fail "the fonts' licences are among the game data"
[[ -x "$root/usr/games/prize-egg-arcade" ]] || fail "the game is not executable"
readelf -S "$root/usr/games/prize-egg-arcade" | grep -q '\.symtab' && fail "the packaged game is not stripped"
readelf -S "$build/bin/prize-egg-arcade" | grep -q '\.debug_info' ||
  fail "the build tree's game has lost its debug symbols"
gzip -t "$root/usr/share/man/man6/prize-egg-arcade.6.gz" || fail "the man page is not gzip"
zcat "$root/usr/share/doc/prize-egg-arcade/changelog.Debian.gz" | head -1 | grep -q "^prize-egg-arcade ($version) " ||
  fail "the changelog's first entry is not $version"
icon="$root/usr/share/icons/hicolor/512x512/apps/prize-egg-arcade.png"
[[ "$(head -c 4 "$icon" | tail -c 3)" == PNG ]] || fail "the 512 px icon is not a PNG"

# The fonts are links into the font packages' own folder, relative, as Debian's policy asks for
# links within /usr.
for font in CartoonistKooky.otf digital-7.ttf DejaVuSans.ttf; do
  link="$root/usr/share/games/prize-egg-arcade/$font"
  [[ -L "$link" ]] || fail "$font is a copy, not a link to its font package"
  target=$(readlink "$link")
  [[ "$target" == ../../fonts/* ]] || fail "$font links to $target, not into /usr/share/fonts"
done

desktop="$root/usr/share/applications/prize-egg-arcade.desktop"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry is not an arcade game"
grep -qx 'Icon=prize-egg-arcade' "$desktop" || fail "the desktop entry's icon is not the installed one"
grep -qx 'StartupWMClass=prize-egg-arcade' "$desktop" || fail "the desktop entry names another window class"
grep -qx 'Exec=prize-egg-arcade --quiet' "$desktop" || fail "the package's entry does not start the game on PATH"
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

# --- the scratch root, beside the font packages ------------------------------------------------
# The font packages as dpkg installed them on this machine, copied into the root: the links
# resolve inside the root, to the packages' own files.
for font_package in fonts-dejavu-core fonts-comic-neue fonts-dseg; do
  dpkg-query -L "$font_package" >"$work/font-files.txt" 2>/dev/null || fail "$font_package is not installed here"
  while IFS= read -r f; do
    if [[ -f "$f" && "$f" == /usr/share/fonts/* ]]; then
      mkdir -p "$root${f%/*}" && cp -a "$f" "$root$f" || fail "cannot copy $f into the root"
    fi
  done <"$work/font-files.txt"
done
for font in CartoonistKooky.otf digital-7.ttf DejaVuSans.ttf; do
  resolved=$(readlink -e "$root/usr/share/games/prize-egg-arcade/$font") || fail "$font does not resolve in the root"
  [[ "$resolved" == "$root/usr/share/fonts/"* ]] || fail "$font resolves to $resolved, outside the font packages"
done

# The installed game, run from elsewhere, finds its data through its own place and plays with
# the packages' fonts: Play on the menu leads to the map; and the claw game, with texts in all
# three fonts (its counter, its labels, the ad's), draws as the build tree's game draws it with
# the fonts copied into its resources.
game="$root/usr/games/prize-egg-arcade"
"$game" --version | grep -q '^prize-egg-arcade (Prize Egg Arcade) [0-9]' || fail "--version"
"$game" --help | grep -A3 '^Resources' | grep -q "share/games/prize-egg-arcade   (in use)" ||
  fail "--help does not name the installed resources"
mkdir -p "$work/elsewhere"
printf '1000 tap 384 690\n' >"$work/elsewhere/tap.txt"
(cd "$work/elsewhere" && "$game" --headless --input tap.txt --data-dir "$work/data" --dump tree.json \
  >"$work/run.txt" 2>&1) || { cat "$work/run.txt"; fail "the installed game exited $?"; }
grep -q '"scene": "scenes.scene_map"' "$work/elsewhere/tree.json" || fail "Play did not lead to the map"
grep -q '"missing": true' "$work/elsewhere/tree.json" && fail "the installed game misses pictures"
printf '1000 tap 384 690\n3000 tap 300 985\n3700 drag 584 540 500 700 200\n' >"$work/claw.txt"
shot_args=(--headless --input "$work/claw.txt" --frames 300 --seed 3)
"$game" "${shot_args[@]}" --data-dir "$work/data-shot" --screenshot "$work/installed.png" \
  --dump "$work/installed.json" >"$work/shot.txt" 2>&1 || { cat "$work/shot.txt"; fail "the installed game's claw run exited $?"; }
grep -q 'FONT' "$work/shot.txt" && { grep 'FONT' "$work/shot.txt"; fail "the installed game misses a font"; }
grep -q '"scene": "scenes.scene_claw"' "$work/installed.json" || fail "the seeded run did not reach the claw game"
for font in CartoonistKooky.otf digital-7.ttf; do
  grep -q "\"font\": \"$font\"" "$work/installed.json" || fail "the claw game shows no text in $font"
done
"$build/bin/prize-egg-arcade" "${shot_args[@]}" --quiet --data-dir "$work/data-tree" --screenshot "$work/tree.png" \
  >/dev/null 2>&1 || fail "the build tree's claw run failed"
if [[ -x "$png_equal" ]]; then
  "$png_equal" "$work/tree.png" "$work/installed.png" >"$work/equal.txt" ||
    fail "the installed game's claw game differs from the build tree's (its fonts?): $(cat "$work/equal.txt")"
else
  cmp -s "$work/tree.png" "$work/installed.png" || fail "the installed game's claw game differs from the build tree's"
fi
"$game" --headless --quiet --frames 2 --data-dir "$work/data-quiet" >"$work/quiet.txt" 2>&1 ||
  fail "the installed game's quiet run exited $?"
[[ -s "$work/quiet.txt" ]] && { cat "$work/quiet.txt"; fail "--quiet still printed"; }

# --- cmake --install into a home's ~/.local --------------------------------------------------
# ~/.local/games is on no PATH: the desktop entry names the game by its absolute path, and the
# fonts link to the font packages' absolute places.
prefix="$work/home/.local"
cmake --install "$build" --strip --prefix "$prefix" >"$work/install.txt" 2>&1 ||
  { cat "$work/install.txt"; fail "cmake --install failed"; }
local_entry="$prefix/share/applications/prize-egg-arcade.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$local_entry")
[[ "$exec_line" == "\"$prefix/games/prize-egg-arcade\" --quiet" ]] ||
  fail "the ~/.local entry starts '$exec_line', not the installed game by its path"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$local_entry" || fail "desktop-file-validate rejects the ~/.local entry"
fi
readelf -S "$prefix/games/prize-egg-arcade" | grep -q '\.symtab' && fail "cmake --install --strip left symbols"
for font in CartoonistKooky.otf digital-7.ttf DejaVuSans.ttf; do
  target=$(readlink "$prefix/share/games/prize-egg-arcade/$font") || fail "$font is not a link in ~/.local"
  [[ "$target" == /usr/share/fonts/* && -f "$target" ]] || fail "$font in ~/.local links to $target"
done
[[ -e "$prefix/share/lintian" ]] && fail "lintian's overrides were installed outside /usr"
# The entry's command, as a desktop runs it (no PATH to find it by), plays headless.
(cd "$work/home" && "$prefix/games/prize-egg-arcade" --headless --quiet --frames 2 --data-dir "$work/data-local") >"$work/local.txt" 2>&1 ||
  { cat "$work/local.txt"; fail "the ~/.local game exited $?"; }
[[ -f "$work/data-local/userShopData.json" ]] || fail "the ~/.local game wrote no record"
echo "package: $(basename "$deb") and $(basename "$data_deb"), $(wc -l <"$work/files.txt") files, all checks passed"
