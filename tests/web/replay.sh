#!/usr/bin/env bash
# The browser build's program plays the same game as the native one: a recorded bot run of
# several turns, replayed headless in node and natively from an empty record, ends on the same
# display tree and the same player record, byte for byte.
#
#   tests/web/replay.sh NATIVE_BUILD WEB_BUILD
set -euo pipefail
native="$1"
web="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
seed=4

"$native/bin/pea-bot" --turns 3 --seed "$seed" --record "$scratch/touches.txt" >"$scratch/bot.log"
frames="$(sed -n 's/^# frames: \([0-9]*\)$/\1/p' "$scratch/touches.txt")"
mkdir -p "$scratch/native" "$scratch/wasm"
"$native/bin/prize-egg-arcade" --headless --seed "$seed" --input "$scratch/touches.txt" --frames "$frames" \
  --data-dir "$scratch/native" --dump "$scratch/native.json" >"$scratch/native.log"
node --no-experimental-fetch "$web/bin/prize-egg-arcade.js" --headless --seed "$seed" \
  --input "$scratch/touches.txt" --frames "$frames" --resources "$native/bin/resources" \
  --data-dir "$scratch/wasm" --dump "$scratch/wasm.json" >"$scratch/wasm.log"

status=0
if ! cmp -s "$scratch/native.json" "$scratch/wasm.json"; then
  echo "FAIL: the wasm replay ends on another display tree than the native one:"
  diff <(tr ',' '\n' <"$scratch/native.json") <(tr ',' '\n' <"$scratch/wasm.json") | head -20
  status=1
fi
if ! cmp -s "$scratch/native/userShopData.json" "$scratch/wasm/userShopData.json"; then
  echo "FAIL: the wasm replay leaves another player record than the native one:"
  echo "  native: $(cat "$scratch/native/userShopData.json")"
  echo "  wasm:   $(cat "$scratch/wasm/userShopData.json" 2>/dev/null || echo '(none)')"
  status=1
fi
# The run must have got somewhere: past level 1, with prizes won.
if ! grep -q '"currentLevel":[2-9]' "$scratch/native/userShopData.json"; then
  echo "FAIL: the bot's run did not raise the level: $(cat "$scratch/native/userShopData.json")"
  status=1
fi
if ((status == 0)); then
  echo "PASS: $frames frames of a 3-turn bot run: the same tree and record in wasm as natively"
fi
exit "$status"
