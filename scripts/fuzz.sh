#!/usr/bin/env bash
# Runs one libFuzzer harness for a given time, on a working copy of its seed corpus.
#   scripts/fuzz.sh record|layout|input SECONDS [libFuzzer options...]
# Builds the harness with clang-14 (ASan + UBSan + libFuzzer) in build-fuzz/. New inputs go to
# build-fuzz/corpus/NAME; a crash is written to build-fuzz/crashes/NAME/ and ends the run. Copy
# an input worth keeping into tests/fuzz/corpus/NAME so that the CI replay keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

name="${1:-}"
seconds="${2:-}"
case "$name" in
record | layout | input) ;;
*)
  echo "usage: scripts/fuzz.sh record|layout|input SECONDS [libFuzzer options...]" >&2
  exit 2
  ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || {
  echo "fuzz: SECONDS must be a whole number" >&2
  exit 2
}
shift 2

for tool in clang-14 clang++-14; do
  command -v "$tool" >/dev/null || {
    echo "fuzz: $tool is missing (scripts/setup.sh --test installs it)" >&2
    exit 2
  }
done

build=build-fuzz
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEA_FUZZ=ON \
    -DPEA_BUILD_TESTS=OFF -DPEA_BUILD_BENCH=OFF -DPEA_SANITIZE=OFF >/dev/null
fi
cmake --build "$build" -j 6 --target "fuzz_$name" >/dev/null

corpus="$build/corpus/$name"
crashes="$build/crashes/$name"
mkdir -p "$corpus" "$crashes"
cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
# The game's pictures from a test build, when there is one, so that layouts draw real textures.
if [[ -d build-test/bin/resources/assets ]]; then export PEA_FUZZ_ASSETS="$PWD/build-test/bin/resources/assets"; fi
# Every record save is flushed to the disk; on a memory file system that costs nothing, and
# the record harness runs about ten times as fast.
if [[ "$name" == record && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

log="$build/fuzz-$name.log"
status=0
"$build/bin/fuzz_$name" "$corpus" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 \
  -max_len=65536 -timeout=10 -artifact_prefix="$crashes/" "$@" >"$log" 2>&1 || status=$?
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
found=$(find "$crashes" -type f | wc -l)
echo "fuzz $name: ${runs:-?} executions in ${seconds} s, $found crash file(s) in $crashes (log: $log)"
exit "$status"
