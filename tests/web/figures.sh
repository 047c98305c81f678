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
echo "download (bytes: raw, and as served: the brotli copy where there is one):"
total=0
served=0
for f in "$web"/site/index.html "$web"/site/sw.js "$web"/site/manifest.webmanifest "$web"/site/prize-egg-arcade.*.js \
  "$web"/site/prize-egg-arcade.*.wasm "$web"/site/resources-*.data "$web"/site/resources-*.js "$web"/site/icons/*.png; do
  r=$(stat -c %s "$f")
  s=$r
  [[ -f $f.br ]] && s=$(stat -c %s "$f.br")
  printf '  %-40s %10d %10d\n' "${f#"$web"/site/}" "$r" "$s"
  total=$((total + r))
  served=$((served + s))
done
printf '  %-40s %10d %10d\n' total "$total" "$served"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Seed 23's first turn is a pinball game.
"$native/bin/pea-bot" --turns 1 --seed 23 --record "$scratch/turn.txt" >/dev/null
cp tests/web/figures.mjs "$web/playwright/figures.mjs"
node "$web/playwright/figures.mjs" --page "$web/site" --server "$(pwd)/web/serve.py" \
  --floor "$web/floor" --input "$scratch/turn.txt" --seed 23 ${shots:+--shots "$shots"}
echo "Chromium's CPU per second, beside the browser's floors (bench/web):"
cp tests/web/pageKit.mjs tests/web/cpu-figures.mjs "$web/playwright/"
node "$web/playwright/cpu-figures.mjs" --page "$web/site" --floor "$web/floor" --pinball "$scratch/turn.txt"
