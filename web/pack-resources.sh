#!/usr/bin/env bash
# Copies the resources for the browser's package, with every picture re-encoded by pngquant
# (a palette of at most 256 colours with dithering, kept only where it reaches quality 85 of
# 100 and comes out smaller): the pictures are most of the download. Without pngquant the
# pictures are copied as they are.
#   web/pack-resources.sh SOURCE DEST
set -euo pipefail
src="$1"
dest="$2"
rm -rf "$dest"
mkdir -p "$dest"
cp -r "$src"/. "$dest"/
rm -rf "$dest/icons" # the page's own, not the game's
if command -v pngquant >/dev/null; then
  # pngquant exits non-zero for the pictures it leaves as they were (98, 99): not an error.
  find "$dest" -name '*.png' -print0 |
    xargs -0 -P 4 -n 16 pngquant --force --ext .png --skip-if-larger --quality 85-100 --speed 3 || true
else
  echo "pack-resources.sh: no pngquant, the pictures go into the package as they are"
fi
