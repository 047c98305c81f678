#!/usr/bin/env bash
# Sets everything up, builds the game and starts it. Options go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEA_BUILD_TESTS=OFF -DPEA_BUILD_BENCH=OFF
exec build/bin/prize-egg-arcade "$@"
