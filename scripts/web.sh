#!/usr/bin/env bash
# Builds the browser build and serves it on 127.0.0.1, installing what is missing.
#
#   scripts/web.sh [--port N] [--build-only] [--native DIR] [--out DIR]
#
#   --port N       serve on this port (default 8080)
#   --build-only   build, do not serve
#   --native DIR   the native build whose resources (art, sounds, fonts) the browser build
#                  packs; default build/, configured and built here as scripts/play.sh does
#   --out DIR      the browser build's folder (default build-web); the page is DIR/site/
#
# The libraries come from scripts/deps.sh wasm (built once from Debian's source packages,
# then cached). DIR/bin/prize-egg-arcade.js is the same program for node (headless runs).
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=1
native=build
native_given=0
out=build-web
while (($#)); do
  case "$1" in
  --port)
    port="${2:?--port needs a number}"
    shift 2
    ;;
  --build-only)
    serve=0
    shift
    ;;
  --native)
    native="${2:?--native needs a folder}"
    native_given=1
    shift 2
    ;;
  --out)
    out="${2:?--out needs a folder}"
    shift 2
    ;;
  *)
    echo "usage: scripts/web.sh [--port N] [--build-only] [--native DIR] [--out DIR]" >&2
    exit 2
    ;;
  esac
done
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  echo "scripts/web.sh: --port takes a port number (1 to 65535), not '$port'" >&2
  exit 2
fi

# What the browser build needs beyond the native build's packages: emscripten, node (emcc runs
# on it), python (emcc, and the server), and for a smaller download pngquant and webp (the
# pictures), fonttools (the fonts' subsets) and brotli (the compressed copies).
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
# Another install running beside this one (apt, unattended upgrades) holds the package
# manager's lock: wait for it, up to ten minutes, rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)
missing=()
dpkg-query -W -f='${Status}' emscripten 2>/dev/null | grep -q 'install ok installed' || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v python3 >/dev/null || missing+=(python3)
command -v pngquant >/dev/null || missing+=(pngquant)
command -v cwebp >/dev/null || missing+=(webp)
command -v pyftsubset >/dev/null || missing+=(fonttools)
command -v brotli >/dev/null || missing+=(brotli)
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
if [[ -n "${PEA_JOBS:-}" ]] && ((jobs > PEA_JOBS)); then jobs=$PEA_JOBS; fi
if ((native_given)); then
  cmake --build "$native" -j "$jobs" --target pea_resources prize-egg-arcade
else
  scripts/setup.sh "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEA_BUILD_TESTS=OFF -DPEA_BUILD_BENCH=OFF
fi

prefix="$(scripts/deps.sh wasm)"
# A build folder configured against another cache (older libraries) keeps their paths in its
# CMake cache: it is configured afresh.
if [[ -f "$out/CMakeCache.txt" ]] && grep -q '^SDL2_image_DIR:PATH=' "$out/CMakeCache.txt" &&
  ! grep -q "^SDL2_image_DIR:PATH=$prefix/" "$out/CMakeCache.txt"; then
  echo "scripts/web.sh: $out was configured against other libraries; configuring it afresh"
  rm -f "$out/CMakeCache.txt"
fi
# emcc's optimising passes load acorn and terser from Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DPEA_HOST_BUILD="$(cd "$native" && pwd)" >/dev/null
cmake --build "$out" -j "$jobs"

if ((serve)); then
  echo "The game is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
  # The compressed copies go out with their Content-Encoding (web/serve.py; the README says
  # what another host must send).
  exec python3 web/serve.py --port "$port" "$out/site"
fi
