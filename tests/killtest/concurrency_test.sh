#!/usr/bin/env bash
# Several copies of the game on one data folder, winning turns at once: the first holds the
# record and every later one is told that it is in use (and plays on beside it, as the
# player's "play here" does). After a few seconds, whatever the interleaving: no record set
# aside as undecodable, no temporary file left, the level raised once for every turn won and
# every prize won by any copy held once.
#   concurrency_test.sh SAVER [SECONDS [COUNTS...]]
# SAVER is record_saver (or a wrapper that runs it elsewhere, such as under Wine); SECONDS of
# play per round (3); COUNTS the numbers of copies, one round each (2 3 6).
set -uo pipefail
saver="$1"
seconds="${2:-3}"
shift 2 2>/dev/null || shift $#
counts=("$@")
((${#counts[@]})) || counts=(2 3 6)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Waits (without a time limit: the checks never depend on speed) until every log has a line
# matching the pattern, or a saver has stopped by itself.
wait_for() {
  local pattern="$1"
  shift
  local f
  for f in "$@"; do
    until grep -qE "$pattern" "$f"; do
      for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || { grep -qE "$pattern" "$f" && break 2; fail "a saver stopped: $(cat "$f" "$f.err" 2>/dev/null | tail -5)"; }; done
      sleep 0.05
    done
  done
}

for n in "${counts[@]}"; do
  data="$work/data-$n"
  stop="$work/stop-$n"
  mkdir -p "$data"
  pids=()
  logs=()
  for ((i = 0; i < n; i++)); do
    log="$work/log-$n-$i"
    : >"$log"
    "$saver" wins "$data" "$stop" >"$log" 2>"$log.err" &
    pids+=($!)
    logs+=("$log")
    # The first holds the record before the others start, so that each of them finds it in use.
    ((i == 0)) && wait_for $'^own\r?$' "$log"
  done
  wait_for $'^(own|in use)\r?$' "${logs[@]}"
  sleep "$seconds"
  touch "$stop"
  for p in "${pids[@]}"; do wait "$p" || fail "$n copies: a saver failed: $(cat "$work"/log-"$n"-*.err | tail -5)"; done
  pids=()

  owners=$(cat "${logs[@]}" | tr -d '\r' | grep -c '^own$')
  told=$(cat "${logs[@]}" | tr -d '\r' | grep -c '^in use$')
  [[ "$owners" == 1 && "$told" == $((n - 1)) ]] ||
    fail "$n copies: $owners held the record and $told were told it was in use (want 1 and $((n - 1)))"
  compgen -G "$data/*.corrupt*" >/dev/null && fail "$n copies: a record was set aside: $(ls "$data")"
  compgen -G "$data/*.tmp*" >/dev/null && fail "$n copies: temporary files were left: $(ls "$data")"
  state=$("$saver" state "$data") || fail "$n copies: the record is $state"
  state=${state%$'\r'}
  turns=0
  for t in $(cat "${logs[@]}" | tr -d '\r' | sed -n 's/^turns //p'); do turns=$((turns + t)); done
  won=$(cat "${logs[@]}" | tr -d '\r' | grep -c '^won ')
  distinct=$(cat "${logs[@]}" | tr -d '\r' | grep '^won ' | sort -u | wc -l)
  ((won == distinct)) || fail "$n copies: a prize was awarded twice ($won awards, $distinct prizes)"
  [[ "$state" == "$((turns + 1)) $won" ]] ||
    fail "$n copies: the record holds level and prizes '$state', the copies won $turns turns and $won prizes"
  cat "$work"/log-"$n"-*.err | grep -q . && fail "$n copies: console lines: $(cat "$work"/log-"$n"-*.err | head -3)"
  echo "$n copies: $turns turns and $won prizes won, every one in the record (level $((turns + 1)))"
done
