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
  nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libmp3lame-dev fonts-comic-neue fonts-dseg fonts-dejavu-core)
if ((want_test)); then
  packages+=(xvfb xauth xdotool x11-utils openbox clang-14 libclang-rt-14-dev desktop-file-utils appstream lintian wine64)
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
  # Another install running beside this one (apt, unattended upgrades) holds the package
  # manager's lock: wait for it, up to ten minutes, rather than fail.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# One compile job per core, but no more than the memory holds: a sanitizer build's heaviest
# units take about 1.5 GB each, so a machine with many cores and little memory (or one shared
# with other builds) does not swap itself to a standstill, and one with few cores and much
# memory still uses every core.
jobs=$(nproc 2>/dev/null || echo 2)
avail_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
if [[ -n "$avail_kb" ]]; then
  by_memory=$((avail_kb / (1536 * 1024)))
  ((by_memory < 1)) && by_memory=1
  ((jobs > by_memory)) && jobs=$by_memory
fi
# PEA_JOBS caps it further, for a machine shared with other builds.
if [[ -n "${PEA_JOBS:-}" ]] && ((jobs > PEA_JOBS)); then jobs=$PEA_JOBS; fi
cmake -S . -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "$jobs"
