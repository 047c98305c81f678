#!/usr/bin/env bash
# Sets everything up and runs every test (sanitizer build), ending with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test build-test -DCMAKE_BUILD_TYPE=Debug -DPEA_SANITIZE=ON -DPEA_BUILD_BENCH=OFF \
  -DPEA_WINDOWS_BUILD="$PWD/build-windows"
# The Windows cross build, from this build's resources; CTest runs it under Wine beside the
# native game (tests/windows).
scripts/windows.sh --host build-test build-windows >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
# The browser build and its tests (in node and in Chromium), before CTest; a failure there
# still lets CTest run, and fails the whole run.
web=0
tests/web/run.sh build-test build-web || web=1
cd build-test
# Scratch folders under this build: test runs of other build folders on the machine use the
# same folder names.
mkdir -p tmp
export TMPDIR="$PWD/tmp"
status=0
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 || status=$?
if ((web)); then
  echo "The browser build's tests FAILED (see tests/web/run.sh's output above CTest's)"
  exit 1
fi
exit "$status"
