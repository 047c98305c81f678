#!/usr/bin/env bash
# A long soak of the game: many pea-bot turns over many seeds, on a build with AddressSanitizer
# and UBSan, each seed in its own process. Reports the turns played, the wall time, sanitizer
# errors, hangs, crashes, and whether memory stays flat: each process's live heap (the bytes its
# allocator holds for it) when a quarter of its turns are done, against the end. Resident memory
# is reported too, but not judged: under AddressSanitizer it holds up to the quarantine's 256 MB
# of freed memory kept back to catch late uses, which fills over a run whatever the game keeps.
# Not run by CI: it takes as long as asked.
#
#   scripts/soak.sh [--seeds N] [--turns T] [--first-seed S] [--jobs J] [--build DIR]
#
# Defaults: 20 seeds of 500 turns (10 000 turns), 6 at a time, built in build-soak (optimised,
# with the sanitizers). Logs go to DIR/soak/: seed-S.out (the bot's table) and seed-S.err.
# Exit status: 0 when every seed played all its turns cleanly and memory stayed flat, 1 otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."

seeds=20 turns=500 first=1 jobs=6 build=build-soak
while (($#)); do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --turns) turns=$2; shift 2 ;;
    --first-seed) first=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "soak: unknown option '$1' (see --help)"; exit 2 ;;
  esac
done

# Optimised so that the soak gets through turns, still with both sanitizers.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEA_SANITIZE=ON -DPEA_BUILD_TESTS=OFF \
  -DPEA_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target pea-bot >/dev/null || { echo "soak: the build failed"; exit 1; }

logs="$build/soak"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "soak: $seeds seeds x $turns turns from seed $first, $jobs at a time ($build, sanitizers on)"
start=$(date +%s)
last=$((first + seeds - 1))
seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c \
  "'$build/bin/pea-bot' --seed {} --turns $turns --memory >'$logs/seed-{}.out' 2>'$logs/seed-{}.err'; echo \$? >'$logs/seed-{}.rc'"
wall=$(($(date +%s) - start))

played=0 clean=0 hangs=0 unknown=0 crashes=0 sanitizer=0 grew=0
quarter_mb=() end_mb=() peak_mb=() heap_quarter_mb=() heap_end_mb=()
for ((s = first; s <= last; s++)); do
  out="$logs/seed-$s.out" err="$logs/seed-$s.err" rc=$(cat "$logs/seed-$s.rc" 2>/dev/null || echo 99)
  n=$(sed -n 's/^pea-bot: \([0-9]*\) turn(s).*/\1/p' "$out" | head -1)
  played=$((played + ${n:-0}))
  errors=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$err")
  sanitizer=$((sanitizer + errors))
  case "$rc" in
    0) clean=$((clean + 1)) ;;
    3) hangs=$((hangs + 1)); echo "soak: seed $s hung: $(grep '^pea-bot: ' "$out" | tail -1)" ;;
    4) unknown=$((unknown + 1)); echo "soak: seed $s met an unknown screen: $(grep '^pea-bot: ' "$out" | tail -1)" ;;
    *) ((errors)) || crashes=$((crashes + 1)); echo "soak: seed $s ended with status $rc (see $err)" ;;
  esac
  # The first sample is a quarter of the way through, the last one at the end.
  q=$(sed -n 's/^memory after turn [0-9]*: \([0-9.]*\) MB resident.*/\1/p' "$out" | head -1)
  e=$(sed -n 's/^memory after turn [0-9]*: \([0-9.]*\) MB resident.*/\1/p' "$out" | tail -1)
  p=$(sed -n 's/^memory after turn [0-9]*: .*peak \([0-9.]*\) MB.*/\1/p' "$out" | tail -1)
  hq=$(sed -n 's/^memory after turn [0-9]*: .*heap \([0-9.]*\) MB live.*/\1/p' "$out" | head -1)
  he=$(sed -n 's/^memory after turn [0-9]*: .*heap \([0-9.]*\) MB live.*/\1/p' "$out" | tail -1)
  [[ -n $q && -n $e ]] && quarter_mb+=("$q") end_mb+=("$e") peak_mb+=("$p")
  if [[ -n $hq && -n $he ]]; then
    heap_quarter_mb+=("$hq") heap_end_mb+=("$he")
    # Flat: the live heap at the end within 10% (and half a megabyte: it is about 1 MB, and
    # differs by a few hundred kB between screens) of the quarter mark.
    awk -v q="$hq" -v e="$he" 'BEGIN { exit !(e > q * 1.10 && e > q + 0.5) }' && {
      grew=$((grew + 1))
      per=$(awk -v q="$hq" -v e="$he" -v t="$turns" 'BEGIN { printf "%.1f", (e - q) * 1024 / (t * 3 / 4) }')
      echo "soak: seed $s's live heap grew from $hq MB to $he MB ($per kB a turn)"
    }
  fi
done

stats() { printf '%s\n' "$@" | awk 'NF { n++; s += $1; if (n == 1 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
  END { if (n) printf "mean %.1f MB (%.1f to %.1f)", s / n, lo, hi; else printf "none" }'; }
echo "soak: $played turns in ${wall} s over $seeds seeds; $clean clean, $hangs hung, $unknown unknown screens," \
  "$crashes crashed, $sanitizer sanitizer errors"
echo "soak: live heap at a quarter: $(stats "${heap_quarter_mb[@]}"); at the end: $(stats "${heap_end_mb[@]}")"
echo "soak: resident memory at a quarter: $(stats "${quarter_mb[@]}"); at the end: $(stats "${end_mb[@]}");" \
  "peak: $(stats "${peak_mb[@]}")"
if ((grew)); then echo "soak: memory grew in $grew seed(s)"; else echo "soak: memory stayed flat"; fi
((clean == seeds && grew == 0))
