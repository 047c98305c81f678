#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run (and, with --test, to test),
# then configures and builds it. Quick when nothing is missing.
#   scripts/setup.sh [--test] BUILD_DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

want_test=0
if [[ "${1:-}" == "--test" ]]; then
  want_test=1
  shift
fi
build_dir="$1"
shift

packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libmp3lame-dev fonts-comic-neue fonts-dseg fonts-dejavu-core)
if ((want_test)); then
  packages+=(xvfb xauth xdotool openbox clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "$jobs"
