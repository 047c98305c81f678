# shellcheck shell=bash
# Sourced: Wine for the Windows build's tests, headless, in its own prefix inside the build.
#   source wine_env.sh WINDOWS_BUILD
# Gives wine_run EXE ARGS... (runs to the end), exec_wine EXE ARGS... (becomes the process) and
# winpath PATH (the path as the program sees it, on Wine's Z: drive).
windows_build="$1"
export WINEPREFIX="$windows_build/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop integration.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# Arguments reach the program in UTF-8; no display, no sound device.
export LC_ALL=C.UTF-8
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
# The prefix's user folder is named after the user, for the scripts that source this.
# shellcheck disable=SC2034
USER_NAME="$(id -un)"

wine_bin="$(command -v wine64 || true)"
[[ -n "$wine_bin" ]] || wine_bin=/usr/lib/wine/wine64
if [[ ! -x "$wine_bin" ]]; then
  echo "FAIL: wine64 is not installed (scripts/test.sh installs it)"
  exit 1
fi

# The prefix is made once, by whichever test comes first.
if [[ ! -f "$WINEPREFIX/.ready" ]]; then
  mkdir -p "$windows_build"
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/.ready" ]]; then
      rm -rf "$WINEPREFIX"
      "$wine_bin" wineboot --init >/dev/null 2>&1
      "${wine_bin%/*}/wineserver" -w 2>/dev/null || true
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$windows_build/.wine-prefix.lock"
fi

# One server for the whole test, kept a minute past its last program: a program started just as
# an idle server shuts down can lose its connection to it.
"${wine_bin%/*}/wineserver" -p60 >/dev/null 2>&1 || true

winpath() {
  echo "Z:$1"
}
wine_run() {
  "$wine_bin" "$@"
}
exec_wine() {
  exec "$wine_bin" "$@"
}
