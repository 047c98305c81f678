#!/usr/bin/env bash
# The browser build's tests, run by scripts/test.sh before CTest:
#   tests/web/run.sh NATIVE_BUILD WEB_BUILD
# builds the browser build from NATIVE_BUILD's resources (scripts/web.sh), then
#  - replay.sh: a bot run replayed in node gives the native tree and record;
#  - browser.mjs: the page in Debian's Chromium (headless, playwright-core from npm), played by
#    a recorded turn, by touch and by mouse, reloaded, and started again without a server;
#    served the first package alone, and a second build over the first's cache;
#  - storage.mjs: the page's storage refusing a write, two tabs on one store, site data cleared;
#  - ads.mjs: the web's ads (?ads=web) against a local stand-in for the AdSense script, the
#    script blocked, and the simulated networks without a publisher id.
# Installs what is missing: chromium, and playwright-core into WEB_BUILD/playwright/.
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$1"
web="$2"
playwright_version=1.66.1

scripts/web.sh --build-only --native "$native" --out "$web"

echo "== the browser build's program in node"
tests/web/replay.sh "$native" "$web"

echo "== the page in Chromium"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
# Another install running beside this one (apt, unattended upgrades) holds the package
# manager's lock: wait for it, up to ten minutes, rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)
if ! [[ -x /usr/lib/chromium/chromium ]]; then
  echo "Installing missing packages: chromium"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends chromium
fi
command -v npm >/dev/null || {
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends npm
}
pw="$web/playwright"
if ! [[ -f "$pw/node_modules/playwright-core/package.json" ]] ||
  ! grep -q "\"version\": \"$playwright_version\"" "$pw/node_modules/playwright-core/package.json"; then
  mkdir -p "$pw"
  echo '{"private": true}' >"$pw/package.json"
  # The browser is Debian's: playwright downloads none.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$pw" --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version"
fi
cp tests/web/pageKit.mjs tests/web/browser.mjs tests/web/screens.mjs tests/web/storage.mjs tests/web/ads.mjs "$pw/"

# The turn the page plays: one bot turn (a game won, the level raised, prizes), and what the
# native program makes of it.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
seed=1
"$native/bin/pea-bot" --turns 1 --seed "$seed" --record "$scratch/turn.txt" >"$scratch/bot.log"
frames="$(sed -n 's/^# frames: \([0-9]*\)$/\1/p' "$scratch/turn.txt")"
mkdir -p "$scratch/data"
"$native/bin/prize-egg-arcade" --headless --seed "$seed" --input "$scratch/turn.txt" --frames "$frames" \
  --data-dir "$scratch/data" --dump "$scratch/turn.json" >/dev/null
# The menu as the native program draws it, at the design's own size: the phone page's picture
# must be it at one scale.
mkdir -p "$scratch/menu-data"
"$native/bin/prize-egg-arcade" --headless --frames 90 --data-dir "$scratch/menu-data" \
  --screenshot "$scratch/menu.png" >/dev/null
# A second build for the page to meet over the first one's cache: the same code under other
# bytes (a custom section appended to the program) and a first package with one more file,
# written into a page folder by the build's own step (web/site.cmake).
second="$scratch/second"
mkdir -p "$second/out" "$second/site" "$second/menu"
cp -r "$web/web/packed/menu/." "$second/menu/"
echo "the second build" >"$second/menu/second-build.txt"
packager="$(command -v file_packager || ls /usr/share/emscripten/tools/file_packager{,.py} 2>/dev/null | head -1)"
(cd "$second/out" && "$packager" resources-menu.data --preload "$second/menu@/resources" \
  --js-output=resources-menu.js --no-node >/dev/null 2>&1)
cp "$web/web-out/prize-egg-arcade.js" "$web/web-out"/resources-games.* "$second/out/"
python3 - "$web/web-out/prize-egg-arcade.wasm" "$second/out/prize-egg-arcade.wasm" <<'PY'
import sys
name = b"second-build"
body = bytes([len(name)]) + name + b"B" * 16  # a custom section: its name, then its payload
data = open(sys.argv[1], "rb").read() + b"\x00" + bytes([len(body)]) + body
open(sys.argv[2], "wb").write(data)
PY
cp -r "$web/site/icons" "$second/site/"
cmake -DSOURCE=web -DOUT="$second/out" -DWEB_DIR="$second/site" -DPACKAGES="menu;games" \
  -DBROTLI="$(command -v brotli)" -DGZIP="$(command -v gzip)" -P web/site.cmake

node "$pw/browser.mjs" --page "$web/site" --server "$(pwd)/web/serve.py" --second "$second/site" --input "$scratch/turn.txt" --seed "$seed" --frames "$frames" \
  --dump "$scratch/turn.json" --record "$scratch/data/userShopData.json" --menu "$scratch/menu.png" \
  ${PEA_WEB_SHOTS:+--shots "$PEA_WEB_SHOTS"} \
  ${PEA_WEB_FIGURES:+--figures "$PEA_WEB_FIGURES"}

echo "== the page's storage in Chromium: a refused write, two tabs, site data cleared"
node "$pw/storage.mjs" --page "$web/site" --input "$scratch/turn.txt" --seed "$seed" --frames "$frames" \
  --record "$scratch/data/userShopData.json"

echo "== the web's ads in Chromium"
node "$pw/ads.mjs" --page "$web/site" --stand-in tests/web/adsense-stand-in.js ${PEA_WEB_SHOTS:+--shots "$PEA_WEB_SHOTS"}
