#!/usr/bin/env bash
# Kills runs that save the player record with SIGKILL at random moments and checks after each
# that the record is whole and holds the old or the new state: the level last saved, or, when
# the kill landed inside a save, that save's level.
#   scripts/kill_test.sh [RECORD_SAVER [RUNS]]
# RECORD_SAVER defaults to the test build's; RUNS to 300.
set -uo pipefail
cd "$(dirname "$0")/.."
saver="${1:-build-test/bin/record_saver}"
runs="${2:-300}"
[[ -x "$saver" ]] || {
  echo "kill test: $saver not found (build the record_saver target)" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
log="$work/log"
fail() {
  echo "FAIL: $*"
  exit 1
}

inside=0
for ((i = 1; i <= runs; i++)); do
  # Emptied here, before the saver starts: the saver's own redirection empties the log only
  # once its process runs, and until then the wait below would read the last run's end line.
  : >"$log"
  "$saver" save "$data" >>"$log" 2>"$work/err" &
  pid=$!
  # Let at least one save finish, then kill at a random moment within the next 150 ms.
  for ((w = 0; w < 3000; w++)); do
    grep -q '^end' "$log" && break
    kill -0 "$pid" 2>/dev/null || fail "run $i: the saver stopped by itself: $(cat "$work/err")"
    sleep 0.005
  done
  sleep "$(printf '0.%03d' $((RANDOM % 150)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null

  last=$(tail -n 1 "$log")
  saved=$(grep '^end' "$log" | tail -n 1 | cut -d' ' -f2)
  [[ -n "$saved" ]] || fail "run $i: no save finished before the kill"
  level=$("$saver" check "$data") || fail "run $i: the record is $level after the kill"
  if [[ "$last" == begin* ]]; then
    inside=$((inside + 1))
    next=${last#begin }
    [[ "$level" == "$saved" || "$level" == "$next" ]] ||
      fail "run $i: killed during the save of level $next, the record holds $level (old $saved)"
  else
    [[ "$level" == "$saved" ]] || fail "run $i: killed after the save of level $saved, the record holds $level"
  fi
done
compgen -G "$data/*.corrupt*" >/dev/null && fail "a record was set aside as undecodable"
echo "kill test: $runs runs killed, $inside kills landed inside a save; the record was always the old or the new state"
