#!/usr/bin/env bash
# The Windows build under Wine, beside the native build it must agree with.
#   wine_test.sh scripted NATIVE_BIN WINDOWS_BUILD   scripted touches: the same dump and pixels
#   wine_test.sh replay   NATIVE_BIN WINDOWS_BUILD   a bot's recorded run: the same player record
#   wine_test.sh kill     NATIVE_BIN WINDOWS_BUILD   the record store's kill test, on Windows
#   wine_test.sh link     NATIVE_BIN WINDOWS_BUILD   a save never writes through a planted link
#   wine_test.sh zip      NATIVE_BIN WINDOWS_BUILD   the zip's files and the executable's manifest
#   wine_test.sh concurrency NATIVE_BIN WINDOWS_BUILD  copies of the game on one folder at once
# NATIVE_BIN is a native build's bin folder (prize-egg-arcade, pea-bot, pea_png_equal,
# resources); WINDOWS_BUILD a built scripts/windows.sh folder. Wine runs headless, in a prefix
# of its own inside WINDOWS_BUILD.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$1"
native="$(cd "$2" && pwd)"
windows="$(cd "$3" && pwd)"

fail() {
  echo "FAIL: $*"
  exit 1
}

# shellcheck source=tests/windows/wine_env.sh
source "$here/wine_env.sh" "$windows"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Folder names a player may have: the game hands every path to SDL and the C library as UTF-8.
odd="$work/Joueur ÉÈ 玩家"
mkdir -p "$odd"

# The zip as a player unpacks it, under an odd name, so the executable finds its resources
# beside itself.
unpack() {
  local zip="$windows/prize-egg-arcade-windows.zip"
  [[ -f "$zip" ]] || fail "$zip is missing (scripts/windows.sh builds it)"
  (cd "$odd" && cmake -E tar xf "$zip")
  exe="$odd/prize-egg-arcade/prize-egg-arcade.exe"
  [[ -f "$exe" ]] || fail "the zip holds no prize-egg-arcade/prize-egg-arcade.exe"
}

case "$check" in
scripted)
  unpack
  # The executable carries its icon (Explorer's, and the window's through SDL) and its version.
  resources=$(x86_64-w64-mingw32-windres --input "$exe" --output-format=rc 2>/dev/null) ||
    fail "the executable's resources cannot be read"
  grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "the executable has no icon"
  grep -q '"ProductVersion"' <<<"$resources" || fail "the executable has no version resource"
  # The menu with its banner, the map, the picker wheel opened on the token.
  printf '1000 tap 384 690\n2500 tap 298 985\n4000 tap 1 1\n' >"$work/touches.txt"
  args=(--headless --seed 7 --input)
  "$native/prize-egg-arcade" "${args[@]}" "$work/touches.txt" --data-dir "$work/native-data" \
    --screenshot "$work/native.png" --dump "$work/native.json" >"$work/native.out" 2>&1 ||
    fail "the native run failed: $(cat "$work/native.out")"
  # No --data-dir: the record goes to SDL's preferences folder, %APPDATA% on Windows.
  appdata="$WINEPREFIX/drive_c/users/$USER_NAME/AppData/Roaming/PrizeEggArcade/prize-egg-arcade"
  rm -rf "$appdata"
  wine_run "$exe" "${args[@]}" "$(winpath "$work/touches.txt")" --screenshot "$(winpath "$odd/shot.png")" \
    --dump "$(winpath "$odd/tree.json")" >"$work/wine.out" 2>&1 || fail "the Wine run failed: $(cat "$work/wine.out")"
  # Windows' console lines end in CR LF.
  tr -d '\r' <"$work/wine.out" >"$work/wine.lf"
  cmp -s "$work/native.out" "$work/wine.lf" ||
    fail "the console lines differ: $(diff "$work/native.out" "$work/wine.lf" | head -5)"
  cmp -s "$work/native.json" "$odd/tree.json" ||
    fail "the dumps differ: $(diff <(tr ',' '\n' <"$work/native.json") <(tr ',' '\n' <"$odd/tree.json") | head -5)"
  "$native/pea_png_equal" "$work/native.png" "$odd/shot.png" >"$work/png.out" ||
    fail "the screenshots differ: $(cat "$work/png.out")"
  [[ -f "$appdata/userShopData.json" ]] || fail "no player record in %APPDATA% ($appdata)"
  cmp -s "$work/native-data/userShopData.json" "$appdata/userShopData.json" ||
    fail "the player records differ"
  echo "windows scripted run: the dump, the screenshot's pixels and the player record equal the native run's"
  ;;
replay)
  unpack
  "$native/pea-bot" --turns 4 --seed 11 --resources "$native/resources" --data-dir "$work/bot-data" \
    --record "$work/touches.txt" >"$work/bot.out" 2>&1 || fail "the bot failed: $(cat "$work/bot.out")"
  frames=$(sed -n 's/^# frames: //p' "$work/touches.txt")
  [[ -n "$frames" ]] || fail "the bot's record has no frame count"
  mkdir -p "$odd/data"
  wine_run "$exe" --headless --seed 11 --frames "$frames" --input "$(winpath "$work/touches.txt")" \
    --data-dir "$(winpath "$odd/data")" >"$work/wine.out" 2>&1 || fail "the Wine replay failed: $(cat "$work/wine.out")"
  [[ -f "$odd/data/userShopData.json" ]] || fail "the replay left no player record"
  cmp -s "$work/bot-data/userShopData.json" "$odd/data/userShopData.json" ||
    fail "the replayed player record differs from the bot's: $(diff <(tr ',' '\n' <"$work/bot-data/userShopData.json") <(tr ',' '\n' <"$odd/data/userShopData.json") | head -5)"
  level=$(grep -o '"currentLevel":[0-9]*' "$odd/data/userShopData.json")
  echo "windows replay: $frames frames of the bot's touches end on the bot's player record ($level)"
  ;;
kill)
  saver="$windows/bin/record_saver.exe"
  [[ -f "$saver" ]] || fail "$saver is missing"
  # kill_test.sh kills the process it started: the wrapper becomes Wine's process for the saver.
  cat >"$work/saver" <<EOF
#!/usr/bin/env bash
source "$here/wine_env.sh" "$windows"
exec_wine "$saver" "\$1" "\$(winpath "\$2")"
EOF
  chmod +x "$work/saver"
  bash "$here/../../scripts/kill_test.sh" "$work/saver" "${PEA_WINE_KILL_RUNS:-20}"
  ;;
concurrency)
  saver="$windows/bin/record_saver.exe"
  [[ -f "$saver" ]] || fail "$saver is missing"
  cat >"$work/saver" <<EOF
#!/usr/bin/env bash
source "$here/wine_env.sh" "$windows"
args=("\$1" "\$(winpath "\$2")")
[[ \$# -ge 3 ]] && args+=("\$(winpath "\$3")")
exec_wine "$saver" "\${args[@]}"
EOF
  chmod +x "$work/saver"
  bash "$here/../killtest/concurrency_test.sh" "$work/saver" 3 2 3 6
  ;;
link)
  # Something planted under the temporary file's name is never written through: the save
  # makes its temporary file afresh.
  saver="$windows/bin/record_saver.exe"
  [[ -f "$saver" ]] || fail "$saver is missing"
  data="$work/data"
  mkdir -p "$data"
  wine_run "$saver" once "$(winpath "$data")" >/dev/null 2>&1 || fail "the first save failed"
  echo "keep me" >"$work/victim"
  ln -s "$work/victim" "$data/userShopData.json.tmp"
  wine_run "$saver" once "$(winpath "$data")" >"$work/once.out" 2>&1 ||
    fail "the save beside a planted link failed: $(cat "$work/once.out")"
  [[ "$(cat "$work/victim" 2>/dev/null)" == "keep me" ]] ||
    fail "the save wrote through the planted link, or removed what it points at"
  grep -q '"currentLevel":3[,}]' "$data/userShopData.json" ||
    fail "the record does not hold level 3 after two saves: $(head -c 80 "$data/userShopData.json")"
  echo "windows link: a link planted as the temporary file is left alone; the record holds both saves"
  ;;
zip)
  unpack
  # The game's own licence beside the others, and the texts with Windows' line ends.
  cmake -E tar tf "$windows/prize-egg-arcade-windows.zip" >"$work/zip.txt" || fail "the zip cannot be listed"
  for f in prize-egg-arcade/LICENSE.txt prize-egg-arcade/README.txt prize-egg-arcade/licenses/ \
    prize-egg-arcade/resources/fonts-LICENSES/; do
    grep -qx "$f" "$work/zip.txt" || grep -q "^$f" "$work/zip.txt" || fail "the zip lacks $f"
  done
  for text in LICENSE.txt README.txt; do
    file="$odd/prize-egg-arcade/$text"
    lf=$(grep -c $'[^\r]$\|^$' "$file" || true)
    [[ $lf -eq 0 ]] || fail "$text has $lf lines without Windows' line end"
  done
  grep -q 'MIT' "$odd/prize-egg-arcade/LICENSE.txt" || fail "LICENSE.txt is not the game's licence"
  # The application manifest, read back from the executable's resource section: per-monitor
  # (v2) DPI awareness and the supported versions of Windows.
  x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$exe" "$work/rsrc.bin" ||
    fail "the executable's resource section cannot be read"
  tr -d '\0' <"$work/rsrc.bin" | sed -n '/<assembly /,/<\/assembly>/p' >"$work/manifest.xml"
  [[ -s "$work/manifest.xml" ]] || fail "the executable holds no application manifest"
  grep -q '<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>' "$work/manifest.xml" ||
    fail "the manifest does not ask for per-monitor v2 DPI awareness"
  grep -q '<dpiAware[^>]*>true/pm</dpiAware>' "$work/manifest.xml" ||
    fail "the manifest has no per-monitor DPI awareness for older Windows"
  for os in 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a 1f676c76-80e1-4239-95bb-83d0f6d0da78; do
    grep -q "<supportedOS Id=\"{$os}\"/>" "$work/manifest.xml" || fail "the manifest does not name Windows $os"
  done
  # --help names Windows' data folder, not the Linux one.
  wine_run "$exe" --help >"$work/help.out" 2>&1 || fail "--help under Wine failed: $(cat "$work/help.out")"
  grep -qF '%APPDATA%\PrizeEggArcade\prize-egg-arcade' "$work/help.out" || fail "--help does not name %APPDATA%"
  grep -q '\.local/share' "$work/help.out" && fail "--help names the Linux data folder"
  echo "windows zip: LICENSE.txt and README.txt with CR LF, the manifest (PerMonitorV2, supported OS), --help names %APPDATA%"
  ;;
*)
  echo "usage: wine_test.sh scripted|replay|kill|link|zip|concurrency NATIVE_BIN WINDOWS_BUILD" >&2
  exit 2
  ;;
esac
