# Sourced by the window tests: runs the calling script again under its own bare X server, and
# closes the game's window as a window manager would.
#   reexec_under_xvfb SCRIPT [TOOL...] -- ARGS...
# Exits 77 (skipped) when xvfb-run or one of the tools is not installed; otherwise runs
# "SCRIPT --inner ARGS..." under xvfb-run, with the sanitizers' leak suppressions, and does
# not return.
reexec_under_xvfb() {
  local script=$1
  shift
  local tools=(xvfb-run)
  while [[ $# -gt 0 && "$1" != -- ]]; do
    tools+=("$1")
    shift
  done
  shift
  local tool
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  local here
  here=$(cd "$(dirname "$script")" && pwd)
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" --inner "$@"
}

# close_and_wait WINDOW: asks the window to close with the test's "$closer", waits for the game
# ("$pid") to end and expects it to exit 0; calls the test's fail otherwise.
close_and_wait() {
  "$closer" "$1" || fail "could not ask the window to close"
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end when its window was closed"
  wait "$pid"
  local rc=$?
  pid=
  [[ $rc == 0 ]] || fail "the game exited with $rc"
}
