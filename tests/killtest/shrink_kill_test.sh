#!/usr/bin/env bash
# The in-place save, killed between writing a shorter record and cutting the file to its
# length: the record must still decode, holding the new state. A prize won shrinks the record
# by a byte ("false" to "true"); the folder takes no new files (the save goes in place) and
# strace kills the saver as it calls ftruncate.
#   shrink_kill_test.sh SAVER
set -uo pipefail
saver="$1"
command -v strace >/dev/null || {
  echo "shrink kill test: SKIPPED (no strace)"
  exit 0
}
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
data="$work/data"
mkdir -p "$data"
"$saver" award "$data" >/dev/null || fail "the first prize was not saved"
[[ "$("$saver" state "$data")" == "1 1" ]] || fail "the record does not hold one prize"
# Folder modes bind root only when it gives up its rights: the saver runs as nobody then.
as=()
if ((EUID == 0)); then
  command -v setpriv >/dev/null || {
    echo "shrink kill test: SKIPPED (root without setpriv)"
    exit 0
  }
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 0755 "$work"
fi
chmod 0666 "$data/userShopData.json"
chmod 0555 "$data"
size=$(stat -c %s "$data/userShopData.json")
# In a shell of its own, which reports the kill as its status and says nothing about it.
bash -c '"$@" >"$0" 2>&1; exit $?' "$work/out" strace -f -qq -o /dev/null -e trace=ftruncate \
  -e inject=ftruncate:signal=KILL "${as[@]}" "$saver" award "$data" 2>/dev/null
status=$?
((status == 137)) || fail "the saver was not killed at ftruncate (status $status): $(cat "$work/out")"
chmod 0755 "$data"
[[ "$(stat -c %s "$data/userShopData.json")" == "$size" ]] || fail "the record's length changed before the cut"
state=$("$saver" state "$data") || fail "the record left by the kill does not decode"
[[ "$state" == "1 2" ]] || fail "the record holds '$state', not the new state (level 1, 2 prizes)"
compgen -G "$data/*.corrupt*" >/dev/null && fail "a record was set aside"
echo "shrink kill test: killed at ftruncate, the in-place record decodes and holds the new prize"
