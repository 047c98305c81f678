#!/usr/bin/env bash
# Every executable's command line against one table: arguments, the exit code, and what goes to
# each stream. --help and --version print on standard output and run nothing; a bad value, a
# missing one or an unknown option is one line on standard error naming it, and exit 2; errors
# reach standard error with --quiet too.
#   cli_table_test.sh BIN_DIR
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
bad() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One row: EXECUTABLE | ARGUMENTS | EXIT | STDOUT | STDERR
#   STDOUT: '-' nothing, '+' something, else a text the output holds
#   STDERR: '-' nothing, else a text that the one line on standard error holds
# ARGUMENTS are split on spaces; @W@ is the scratch folder.
rows=()
for exe in prize-egg-arcade pea-bot pea-screens pea-plinko-drops pea-coinroll-figures pea-pinball artgen \
  pea_soundgen prize_preview; do
  rows+=("$exe | --help | 0 | Usage: $exe | -"
    "$exe | -h | 0 | Usage: $exe | -"
    "$exe | --version | 0 | $exe (Prize Egg Arcade) | -"
    "$exe | --nope | 2 | - | --nope")
done
rows+=(
  # The game: both value forms, a missing and a malformed value, errors with --quiet.
  "prize-egg-arcade | --headless --quiet --frames 1 --data-dir @W@/d --seed=5 | 0 | - | -"
  "prize-egg-arcade | --headless --quiet --frames 1 --data-dir @W@/d --seed 5 | 0 | - | -"
  "prize-egg-arcade | --headless --data-dir=@W@/d --frames=1 --ads=off | 0 | + | -"
  "prize-egg-arcade | --headless --seed | 2 | - | --seed"
  "prize-egg-arcade | --headless --seed abc | 2 | - | --seed: takes a whole number from 0, not 'abc'"
  "prize-egg-arcade | --headless --seed=-3 | 2 | - | '-3'"
  "prize-egg-arcade | --headless --frames=2x | 2 | - | --frames"
  "prize-egg-arcade | --headless --draw=sideways | 2 | - | --draw: takes auto, gpu or software, not 'sideways'"
  "prize-egg-arcade | --headless --window-size 10 | 2 | - | --window-size"
  "prize-egg-arcade | --headless --quiet --nope | 2 | - | --nope"
  "prize-egg-arcade | --headless --quiet --frames 1 --data-dir @W@/d --screenshot /dev/full | 1 | - | SCREENSHOT NOT WRITTEN: /dev/full"
  "prize-egg-arcade | --headless --quiet --frames 1 --data-dir @W@/d --dump @W@/no/such/dir/t.json | 1 | - | DUMP NOT WRITTEN"
  "prize-egg-arcade | --help --screenshot @W@/help.png | 0 | Usage: | -"
  # The tools: their numbers are read whole, their words checked.
  "pea-bot | --turns=1 --seed=2 --ads off | 0 | + | -"
  "pea-bot | --turns abc | 2 | - | --turns: takes a whole number from 1"
  "pea-bot | --turns | 2 | - | --turns"
  "pea-bot | --seed=-1 | 2 | - | --seed"
  "pea-bot | --ads sometimes | 2 | - | --ads: takes on, off, fail-first or fail-all, not 'sometimes'"
  "pea-bot | --help --record @W@/bot.txt | 0 | Usage: | -"
  "pea-screens | - | 2 | - | OUTDIR"
  "pea-screens | @W@/shots --help | 0 | Usage: | -"
  "pea-plinko-drops | abc | 2 | - | not 'abc'"
  "pea-plinko-drops | 0 | 2 | - | not '0'"
  "pea-plinko-drops | 1 2 3 | 2 | - | 3"
  "pea-plinko-drops | 3 7 | 0 | 3 drops | -"
  "pea-coinroll-figures | --games abc | 2 | - | --games: takes a whole number from 1"
  "pea-coinroll-figures | --games=0 | 2 | - | --games"
  "pea-coinroll-figures | --games | 2 | - | --games"
  "pea-pinball | - | 2 | - | a mode is needed"
  "pea-pinball | bounce | 2 | - | bounce"
  "pea-pinball | stats --games abc | 2 | - | --games: takes a whole number from 1"
  "pea-pinball | stats --first-seed=x | 2 | - | --first-seed"
  "pea-pinball | stats --help | 0 | Usage: pea-pinball stats | -"
  "pea-pinball | trace --style sideways | 2 | - | --style: takes flipping or launch, not 'sideways'"
  "pea-pinball | film | 2 | - | DIR"
  "pea-pinball | film @W@/film --every=0 | 2 | - | --every"
  "artgen | --jobs abc | 2 | - | --jobs"
  "artgen | --rotate egg | 2 | - | --rotate: takes NAME=DEGREES"
  "artgen | - | 2 | - | nothing to do"
  "pea_soundgen | @W@/sounds | 2 | - | REPORT-FILE"
  "prize_preview | - | 2 | - | OUT.png"
)

trim() {
  local s="$1"
  s="${s#"${s%%[![:space:]]*}"}"
  printf '%s' "${s%"${s##*[![:space:]]}"}"
}
for row in "${rows[@]}"; do
  IFS='|' read -r exe args code want_out want_err <<<"$row"
  exe=$(trim "$exe")
  code=$(trim "$code")
  want_out=$(trim "$want_out")
  want_err=$(trim "$want_err")
  args=$(trim "$args")
  [[ "$args" == "-" ]] && args=""
  args=${args//@W@/$work}
  # shellcheck disable=SC2086
  (cd "$work" && "$bin/$exe" $args) >"$work/out.txt" 2>"$work/err.txt" </dev/null
  rc=$?
  what="'$exe $args'"
  [[ $rc -eq $code ]] || bad "$what exited $rc, not $code (stderr: $(head -3 "$work/err.txt"))"
  case "$want_out" in
  -) [[ -s "$work/out.txt" ]] && bad "$what printed on standard output: $(head -2 "$work/out.txt")" ;;
  +) [[ -s "$work/out.txt" ]] || bad "$what printed nothing on standard output" ;;
  *) grep -qF -- "$want_out" "$work/out.txt" || bad "$what: standard output lacks '$want_out': $(head -2 "$work/out.txt")" ;;
  esac
  if [[ "$want_err" == "-" ]]; then
    [[ -s "$work/err.txt" ]] && bad "$what printed on standard error: $(head -2 "$work/err.txt")"
  else
    lines=$(wc -l <"$work/err.txt")
    [[ $lines -eq 1 ]] || bad "$what printed $lines lines on standard error, not one: $(head -3 "$work/err.txt")"
    grep -qF -- "$want_err" "$work/err.txt" || bad "$what: standard error lacks '$want_err': $(cat "$work/err.txt")"
  fi
done
# --help and --version run nothing: no screenshot, no record, no screenshot folder.
for left in help.png bot.txt shots; do
  [[ -e "$work/$left" ]] && bad "a --help run made $left"
done
((failures == 0)) || { echo "$failures of ${#rows[@]} rows failed"; exit 1; }
echo "command lines: ${#rows[@]} rows passed"
