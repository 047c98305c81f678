#!/usr/bin/env bash
# Builds the game's libraries for a cross target from Debian's own source packages, as static
# libraries, into a cache folder outside any build tree, and prints that folder (the prefix).
#
#   scripts/deps.sh TARGET        TARGET: wasm (emscripten, emcmake) or mingw (64-bit Windows)
#
# Libraries: SDL2, SDL2_image (PNG and JPEG through stb_image; for wasm also WebP, through
# libwebp), SDL2_ttf (with HarfBuzz, as the Debian build the desktop game links), SDL2_mixer
# (MP3 through dr_mp3, WAV), FreeType, HarfBuzz and Box2D, and the header-only nlohmann_json. The cache is keyed by the source
# versions, the toolchain's version and a recipe number (bump `recipe` below when the options
# change), so a second run only checks and prints; a changed recipe or toolchain builds afresh
# into a new folder. Progress goes to stderr; stdout is the prefix alone:
#
#   prefix=$(scripts/deps.sh wasm)
#   emcmake cmake -S . -B build-web -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
#   prefix=$(scripts/deps.sh mingw)
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
#
# Both toolchains search only under their find roots, hence the prefix in both variables.
#
# What consumers need besides the prefix:
#  - Link the static targets: SDL2::SDL2-static (and SDL2::SDL2main on Windows),
#    SDL2_image::SDL2_image-static, SDL2_ttf::SDL2_ttf-static, SDL2_mixer::SDL2_mixer-static,
#    box2d::box2d. Their CMake configs pull FreeType and HarfBuzz in through find_dependency.
#  - wasm: SDL 2.26's JavaScript calls `dynCall`, which this emscripten (3.1.6) leaves out by
#    default: link with -sDYNCALLS=1 -sEXPORTED_RUNTIME_METHODS=dynCall (seen to link and
#    run a program using all of these libraries). Its audio code also calls
#    `autoResumeAudioContext`, which this emscripten's library lacks: provide it (a
#    --js-library shim). Do not use -sUSE_SDL=2 and friends: those ports download. Node 20
#    runs the output only with --no-experimental-fetch (this emscripten loads the .wasm through
#    fetch when it exists).
#  - mingw: link with -static (libstdc++, libgcc, winpthread) and SDL's Windows libraries come
#    through SDL2::SDL2-static's interface (user32, gdi32, winmm, imm32, ole32, oleaut32,
#    version, uuid, advapi32, setupapi, shell32).
#
# Environment: PEA_DEPS_CACHE overrides the cache folder; PEA_DEPS_JOBS the build's job count
# (4 by default, never more).
set -euo pipefail

target="${1:-}"
case "$target" in
wasm | mingw) ;;
*)
  echo "usage: scripts/deps.sh wasm|mingw" >&2
  exit 2
  ;;
esac

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
jobs="${PEA_DEPS_JOBS:-4}"
((jobs > 4)) && jobs=4
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
cache="${PEA_DEPS_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/prize-egg-arcade/deps}"
log() { echo "deps.sh: $*" >&2; }

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
# Another install running beside this one (apt, unattended upgrades) holds the package
# manager's lock: wait for it, up to ten minutes, rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)

# --- packages -----------------------------------------------------------------------------
packages=(cmake make dpkg-dev xz-utils ca-certificates)
case "$target" in
wasm) packages+=(emscripten) ;;
mingw) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev) ;;
esac
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
updated=0
apt_update() {
  ((updated)) && return 0
  log "apt-get update"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${apt[@]}" update -qq >&2
  updated=1
}
if ((${#missing[@]})); then
  apt_update
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
fi

# --- source lists -------------------------------------------------------------------------
# A deb-src twin of the machine's own Debian sources: same URIs, suites and components.
sources_d=/etc/apt/sources.list.d
src_file="$sources_d/prize-egg-arcade-src.sources"
have_src() { apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; }
if ! have_src; then
  if [[ -f "$sources_d/debian.sources" ]]; then
    entries="$(awk 'BEGIN { RS = ""; ORS = "" }
      {
        n = split($0, line, "\n"); deb = 0; out = ""
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^[ \t]*#/) continue
          if (line[i] ~ /^Types:/) {
            if (line[i] ~ /[ \t]deb([ \t]|$)/) deb = 1
            line[i] = "Types: deb-src"
          }
          out = out line[i] "\n"
        }
        if (deb) print out "\n"
      }' "$sources_d/debian.sources")"
    dest="$src_file"
  elif [[ -f /etc/apt/sources.list ]]; then
    entries="$(sed -n 's/^[ \t]*deb[ \t]\+/deb-src /p' /etc/apt/sources.list)"
    dest="$sources_d/prize-egg-arcade-src.list"
  else
    entries=""
  fi
  if [[ -z "$entries" ]]; then
    echo "deps.sh: no Debian sources file to copy a deb-src entry from" >&2
    exit 1
  fi
  # The file stays: every later run reads the source packages' versions through it (the cache
  # key). `rm FILE && apt-get update` takes it away.
  log "adding deb-src entries in $dest (kept for later runs; remove it with: rm $dest && apt-get update)"
  printf '%s\n' "$entries" | "${sudo[@]}" tee "$dest" >/dev/null
  updated=0
  apt_update
  if ! have_src; then
    echo "deps.sh: apt still finds no source packages after adding $dest" >&2
    exit 1
  fi
fi

# --- versions and the cache key -----------------------------------------------------------
srcpkgs=(freetype harfbuzz libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d nlohmann-json3)
# The browser build's pictures are WebP (smaller downloads), so its SDL_image decodes WebP.
[[ $target == wasm ]] && srcpkgs+=(libwebp)
declare -A version
for p in "${srcpkgs[@]}"; do
  v="$(apt-cache showsrc --only-source "$p" | awk '/^Version:/ { print $2 }' | sort -V | tail -1)"
  if [[ -z "$v" ]]; then
    echo "deps.sh: no source package $p" >&2
    exit 1
  fi
  version[$p]="$v"
done
case "$target" in
wasm)
  # The first line of emcc's banner, read whole: a pipe closed early (head) breaks its Python.
  emcc_banner="$(emcc --version)"
  toolchain="${emcc_banner%%$'\n'*} $(dpkg-query -W -f='${Version}' emscripten)"
  ;;
mingw)
  toolchain="$(x86_64-w64-mingw32-g++-posix --version | head -1)"
  toolchain+=" $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
  ;;
esac
# Bump when a target's build options change, so its cache is rebuilt.
declare -A recipe=([wasm]=3 [mingw]=1)
manifest="target $target recipe ${recipe[$target]}
toolchain $toolchain"
if [[ $target == mingw ]]; then
  manifest+=$'\n'"toolchain file $(sha256sum <"$repo/cmake/mingw-w64-x86_64.cmake" | cut -c1-16)"
fi
for p in "${srcpkgs[@]}"; do manifest+=$'\n'"$p ${version[$p]}"; done
key="$(printf '%s\n' "$manifest" | sha256sum | cut -c1-12)"
prefix="$cache/$target-$key"

if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock-$target"
flock 9
if [[ -f "$prefix/.complete" ]]; then # another run built it meanwhile
  echo "$prefix"
  exit 0
fi
log "building $target libraries into $prefix"
rm -rf "$prefix"
work="$cache/work-$target-$key"
rm -rf "$work"
mkdir -p "$work" "$prefix"

# --- sources ------------------------------------------------------------------------------
# Unpacked once per version (Debian's patches applied), shared by both targets.
declare -A srcdir
for p in "${srcpkgs[@]}"; do
  d="$cache/src/${p}_${version[$p]}"
  if [[ ! -f "$d/.complete" ]]; then
    rm -rf "$d"
    mkdir -p "$d"
    log "fetching source $p ${version[$p]}"
    if ! (cd "$d" && apt-get source -qq --only-source "$p=${version[$p]}") >"$d.log" 2>&1; then
      cat "$d.log" >&2
      echo "deps.sh: apt-get source $p failed" >&2
      exit 1
    fi
    rm -f "$d.log"
    touch "$d/.complete"
  fi
  tree="$(find "$d" -mindepth 1 -maxdepth 1 -type d | head -1)"
  srcdir[$p]="$tree"
done

# --- building -----------------------------------------------------------------------------
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)
case "$target" in
wasm) configure=(emcmake cmake) ;;
mingw)
  configure=(cmake)
  common+=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake")
  ;;
esac

build() { # NAME SOURCE_PACKAGE CMAKE_OPTIONS...
  local name="$1" pkg="$2"
  shift 2
  local b="$work/$name"
  log "building $name (${version[$pkg]})"
  if ! {
    "${configure[@]}" -S "${srcdir[$pkg]}" -B "$b" "${common[@]}" "$@" &&
      cmake --build "$b" -j "$jobs" &&
      cmake --install "$b"
  } >"$work/$name.log" 2>&1; then
    tail -40 "$work/$name.log" >&2
    echo "deps.sh: building $name failed; the whole log: $work/$name.log" >&2
    exit 1
  fi
}

build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# No pthreads: a wasm object built with -pthread cannot link into a single-threaded module, and
# on Windows HarfBuzz locks with critical sections.
build harfbuzz harfbuzz -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_INSTALL_TESTS=OFF
# PNG and JPEG through the stb backend, which pulls in no third-party code and keeps the
# installed config from asking for libpng. The browser's SDL_image also reads WebP, through
# Debian's libwebp built here (decoding only, no threads); its installed config then finds
# libwebp.a in the same prefix.
if [[ $target == wasm ]]; then
  build libwebp libwebp -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF
  build sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_WEBP_SHARED=OFF
  # Its installed config asks for libjpeg and libpng whenever it is not vendored, though the stb
  # backend needs neither: only WebP is looked for.
  sed -i -e 's/^if(SDL2IMAGE_JPG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_JPG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    -e 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
else
  build sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
fi
build sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
build sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# Header-only, but the host's copy lives in /usr/include, which a cross build must not search.
build nlohmann_json nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON

# Licences, for whoever ships these libraries.
mkdir -p "$prefix/licenses"
for p in "${srcpkgs[@]}"; do
  cp "${srcdir[$p]}/debian/copyright" "$prefix/licenses/$p.copyright"
done
printf '%s\n' "$manifest" >"$prefix/versions.txt"
rm -rf "$work"
touch "$prefix/.complete"
log "done"
echo "$prefix"
