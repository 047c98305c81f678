#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with mingw-w64 and packs
# prize-egg-arcade-windows.zip (the executable, its resources, the licences and a README).
#
#   scripts/windows.sh [--host NATIVE_BUILD] [BUILD_DIR]
#
# BUILD_DIR defaults to build-windows. The art, the sounds and the Windows icon are generated
# by the native tools, so a native build folder of the same sources comes first: NATIVE_BUILD
# (default build-dev; made with the tests and benchmarks off when it does not exist), whose
# resources and icon are brought up to date here. The libraries come from scripts/deps.sh mingw
# (built once, then cached). Prints the zip's path on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."

host="build-dev"
if [[ "${1:-}" == "--host" ]]; then
  host="$2"
  shift 2
fi
build="${1:-build-windows}"
jobs=4
if [[ -n "${PEA_JOBS:-}" ]] && ((jobs > PEA_JOBS)); then jobs=$PEA_JOBS; fi

prefix="$(scripts/deps.sh mingw)"

if [[ ! -f "$host/CMakeCache.txt" ]]; then
  echo "windows.sh: configuring the native build $host for the resources" >&2
  scripts/setup.sh "$host" -DPEA_BUILD_TESTS=OFF -DPEA_BUILD_BENCH=OFF >&2
fi
cmake --build "$host" -j "$jobs" --target pea_resources artgen_windows_icon >&2

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DPEA_BUILD_TESTS=OFF -DPEA_BUILD_BENCH=OFF -DPEA_HOST_BUILD="$(cd "$host" && pwd)" >/dev/null
cmake --build "$build" -j "$jobs" >&2
echo "$PWD/$build/prize-egg-arcade-windows.zip"
