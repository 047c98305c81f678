#!/usr/bin/env bash
# Builds the benchmarks in an optimised build (build-bench/) and runs them. Extra arguments go
# to Google Benchmark (e.g. --benchmark_filter=Frame).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPEA_BUILD_BENCH=ON -DPEA_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)" --target pea_bench pea_resources
exec build-bench/bin/pea_bench "$@"
