#!/usr/bin/env bash
# The browser build's figures (not a test): download size, load to first frame, CPU per frame on
# the menu and in pinball, the page at landscape and portrait sizes; screenshots into SHOTS.
#   tests/web/figures.sh NATIVE_BUILD WEB_BUILD [SHOTS]
# Needs tests/web/run.sh to have run once (the build, playwright-core).
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$1"
web="$2"
shots="${3:-}"
echo "download (bytes, raw and gzip -9):"
total=0
gz=0
for f in prize-egg-arcade.wasm prize-egg-arcade.js resources.data resources.js index.html sw.js \
  manifest.webmanifest icons/icon-192.png icons/icon-512.png; do
  r=$(stat -c %s "$web/site/$f")
  g=$(gzip -9c "$web/site/$f" | wc -c)
  printf '  %-24s %10d %10d\n' "$f" "$r" "$g"
  total=$((total + r))
  gz=$((gz + g))
done
printf '  %-24s %10d %10d\n' total "$total" "$gz"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Seed 23's first turn is a pinball game.
"$native/bin/pea-bot" --turns 1 --seed 23 --record "$scratch/turn.txt" >/dev/null
cp tests/web/figures.mjs "$web/playwright/figures.mjs"
node "$web/playwright/figures.mjs" --page "$web/site" --input "$scratch/turn.txt" --seed 23 ${shots:+--shots "$shots"}
echo "Chromium's CPU per second, beside the browser's floors (bench/web):"
cp tests/web/cpu-figures.mjs "$web/playwright/cpu-figures.mjs"
node "$web/playwright/cpu-figures.mjs" --page "$web/site" --floor "$web/floor" --pinball "$scratch/turn.txt"
