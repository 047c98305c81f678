#!/usr/bin/env bash
# Prepares the resources for the browser's packages, split so that the page can start on the
# first and fetch the rest behind it:
#   DEST/menu/    what start-up, the menu and the gallery need: the layout files, the fonts,
#                 the menu's sounds and pictures, the gallery's and the banner;
#   DEST/games/   everything else: the map, the five games, the popups, the interstitial, and
#                 their sounds (the browser's audio looks again for a sound not in at start-up).
#
# Every picture is made smaller without a visible change: pngquant's palette of at most 256
# colours (kept only where it reaches quality 85 of 100 and comes out smaller), then WebP (see
# to_webp below). The names stay as the game knows them
# (".png"): SDL_image tells the format from the file's first bytes. The fonts keep only the
# glyphs the game's texts can use (Latin-1 and common punctuation; the game's texts are ASCII),
# with their hinting and layout tables.
# The sounds are the browser's copies from SOUNDS (the native build's web-sounds/, written by the
# sound generator at the browser's bitrates, all MP3 under the game's own names), in place of the
# game's own.
#   web/pack-resources.sh SOURCE DEST SOUNDS
set -euo pipefail
src="$1"
dest="$2"
sounds="$3"
here="$(cd "$(dirname "$0")" && pwd)"
export here
for tool in pngquant cwebp dwebp pyftsubset; do
  if ! command -v "$tool" >/dev/null; then
    echo "pack-resources.sh: $tool is missing (Debian packages pngquant, webp, fonttools)" >&2
    exit 1
  fi
done
rm -rf "$dest"
mkdir -p "$dest/menu" "$dest/games"
cp -r "$src"/. "$dest/menu"/
rm -rf "$dest/menu/icons" # the page's own, not the game's

# What start-up, the menu and the gallery use stays in the first package (a file that the menu
# shows but this list misses would be drawn as a placeholder: tests/web plays the menu served
# from the first package alone); everything else under assets/ moves to the second.
menu_files=(
  images/icon.png images/background/menu_background.png images/background/galleryframe.png
  images/ads/promo_banner.png images/gallery/ images/buttons/play.png images/buttons/gallery.png
  images/buttons/logo.png images/buttons/more_games.png images/buttons/music_on.png
  images/buttons/music_off.png images/buttons/sound.png images/buttons/sound_off.png
  images/buttons/demo_button.png images/buttons/pageleft.png images/buttons/pageright.png
  images/buttons/galleryclose.png
  sound/music_background.mp3 sound/button.mp3 sound/button_click.wav sound/Tap.mp3)
(
  cd "$dest/menu/assets"
  find . -type f | sed 's|^\./||' | while IFS= read -r f; do
    keep=0
    for m in "${menu_files[@]}"; do
      if [[ $f == "$m" || ($m == */ && $f == "$m"*) ]]; then keep=1; fi
    done
    ((keep)) && continue
    mkdir -p "$dest/games/assets/$(dirname "$f")"
    mv "$f" "$dest/games/assets/$f"
  done
  find . -type d -empty -delete
)

# Every sound has its browser's copy: one missing is a build out of step, not a smaller sound lost.
while IFS= read -r -d '' f; do
  name="$(basename "$f")"
  if ! [[ -f "$sounds/$name" ]]; then
    echo "pack-resources.sh: no browser copy of $name in $sounds" >&2
    exit 1
  fi
  cp "$sounds/$name" "$f"
done < <(find "$dest" -path '*/assets/sound/*' -type f -print0)

jobs="${PEA_JOBS:-4}"
# The pictures as drawn, for the lossy encoding's comparison (below).
find "$dest" -name '*.png' -print0 | xargs -0 -I{} cp {} {}.orig.png
# pngquant exits non-zero for the pictures it leaves as they were (98, 99): not an error.
find "$dest" -name '*.png' ! -name '*.orig.png' -print0 |
  xargs -0 -P "$jobs" -n 16 pngquant --force --ext .png --skip-if-larger --quality 85-100 --speed 3 || true
# Lossless WebP of the quantised pixels where it is smaller. A picture full of soft gradients
# (a motion blur, a shaded table) compresses badly without loss: there lossy WebP at quality 95
# (the alpha kept exact) is taken when it is smaller still and, decoded as the game decodes it,
# within 40 dB PSNR of the drawn picture in what it shows (colour times alpha, and alpha;
# web/psnr.py): past what an eye tells apart on such pictures. -exact keeps the colour under transparent pixels, which
# filtering at an edge may sample.
to_webp() {
  for f in "$@"; do
    orig="$f.orig.png"
    if ! cwebp -quiet -lossless -exact -z 6 -metadata none "$f" -o "$f.webp"; then
      echo "pack-resources.sh: cwebp failed on $f (kept as PNG)" >&2
      rm -f "$f.webp" "$orig"
      continue
    fi
    if (($(stat -c %s "$f.webp") < $(stat -c %s "$f"))); then mv "$f.webp" "$f"; else rm "$f.webp"; fi
    # Small pictures have little to gain.
    if (($(stat -c %s "$f") < 16384)); then
      rm -f "$orig"
      continue
    fi
    if cwebp -quiet -q 95 -m 6 -alpha_q 100 -exact -metadata none "$orig" -o "$f.lossy" &&
      (($(stat -c %s "$f.lossy") < $(stat -c %s "$f"))) && dwebp -quiet "$f.lossy" -o "$f.decoded.png" &&
      psnr=$(python3 "$here/psnr.py" "$orig" "$f.decoded.png") &&
      awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p >= 40) }'; then
      mv "$f.lossy" "$f"
    fi
    rm -f "$f.lossy" "$f.decoded.png" "$orig"
  done
}
export -f to_webp
find "$dest" -name '*.png' ! -name '*.orig.png' -print0 | xargs -0 -P "$jobs" -n 8 bash -c 'to_webp "$@"' _

# Basic Latin, Latin-1, and the punctuation, currency and arrow signs a text may carry.
unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD"
for font in "$dest"/menu/*.ttf "$dest"/menu/*.otf; do
  [[ -f $font ]] || continue
  pyftsubset "$font" --unicodes="$unicodes" --layout-features='*' --hinting --notdef-outline \
    --output-file="$font.subset"
  mv "$font.subset" "$font"
done
