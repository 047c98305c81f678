#!/usr/bin/env bash
# Builds the benchmarks in an optimised build (build-bench/) and runs them. Extra arguments go
# to Google Benchmark (e.g. --benchmark_filter=Frame, --benchmark_repetitions=5). Without a
# display, the run goes under xvfb-run when it is installed, so that the window benchmarks run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPEA_BUILD_BENCH=ON -DPEA_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "${PEA_JOBS:-6}" --target pea_bench pea_resources
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bin/pea_bench "$@"
fi
exec build-bench/bin/pea_bench "$@"
