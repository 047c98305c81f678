#!/usr/bin/env bash
# Checks the include graph of the engine and the game, and prints every arrow that breaks
# the layering:
#   - the engine includes only its own headers ("engine/...") and libraries, never the game's,
#     and its public headers keep Box2D to themselves (engine sources only);
#   - the game includes no SDL and no Box2D (it reaches the engine through game::rt());
#   - only the composition root (main/startup.cpp and the scene list it calls) includes the
#     scenes; a scene's source includes its own header;
#   - every other arrow inside the game points down the ranks below.
# Usage: scripts/check-includes.sh [REPO]   (exit 0: clean; 1: the broken arrows are listed)
set -euo pipefail
repo=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$repo"

# Ranks, low to high: a game file may include a header of a lower rank, or of its own rank in
# its own folder. Files are ranked by folder unless listed by name.
rank_of() {
  case "$1" in
    config/*) echo 0 ;;
    main/app.* | main/globals.* | main/main.*) echo 1 ;;
    utility/* | sound/* | adWaterfall/*) echo 2 ;;
    gameplay/* | main/gallery.* | main/keyControls.*) echo 3 ;;
    scenes/* | main/storageNotice.*) echo 4 ;;
    main/startup.*) echo 5 ;;
    *) echo "" ;;
  esac
}

status=0
broken() {
  echo "include-check: $1"
  status=1
}

# Quoted includes of a file, one per line.
quoted() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

# 1. The engine.
while IFS= read -r f; do
  while IFS= read -r inc; do
    [[ $inc == engine/* ]] || broken "$f includes \"$inc\": the engine includes only engine/ headers"
  done < <(quoted "$f")
done < <(find engine -name '*.hpp' -o -name '*.cpp' | sort)
while IFS= read -r f; do
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]box2d' "$f"; then
    broken "$f includes Box2D: it stays private to the engine's sources"
  fi
done < <(find engine -path '*/include/*' -name '*.hpp' | sort)

# 2. to 4. The game.
while IFS= read -r f; do
  rel=${f#game/}
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|box2d)' "$f"; then
    broken "$f includes SDL or Box2D: the game reaches the engine through game::rt()"
  fi
  own=$(rank_of "$rel")
  [[ -n $own ]] || { broken "$f: folder without a rank (add it to rank_of in $0)"; continue; }
  while IFS= read -r inc; do
    [[ $inc == engine/* ]] && continue
    if [[ $inc == scenes/scene_*.hpp || $inc == scenes/sceneList.hpp ]] && [[ $inc != scenes/sceneEffects.hpp ]]; then
      case "$rel" in
        main/startup.cpp | scenes/sceneList.cpp) ;;
        scenes/*) [[ ${inc%.hpp} == "${rel%.*}" ]] ||
          broken "$f includes \"$inc\": scenes do not include each other" ;;
        *) broken "$f includes \"$inc\": only the composition root includes scenes" ;;
      esac
      continue
    fi
    target=$(rank_of "$inc")
    [[ -n $target ]] || continue # generated or library headers
    if ((target > own)) || { ((target == own)) && [[ ${inc%%/*} != "${rel%%/*}" ]]; }; then
      broken "$f (rank $own) includes \"$inc\" (rank $target): the arrow points up or sideways"
    fi
  done < <(quoted "$f")
done < <(find game -name '*.hpp' -o -name '*.cpp' | sort)

((status == 0)) && echo "include-check: the engine includes no game header; only the composition root includes scenes; every arrow in the game points down"
exit $status
