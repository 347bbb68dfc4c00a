# Shared by the window benchmarks against peer terminals: source it, then call
# peer_bench_setup.

# peer_bench_setup BUILD_DIR [BINARY...]: checks that quillmere, quillmere-cli and the
# BINARYs (paths under BUILD_DIR) are built and the peers installed; makes $work (gone on
# exit, with every process in $pids), builds $work/xpixels, starts Xvfb and the echo host.
peer_bench_setup() {
  local build=$1 binary tool
  shift
  for binary in src/app/quillmere src/cli/quillmere-cli "$@"; do
    [[ -x "$build/$binary" ]] || { echo "build $(basename "$binary") first" >&2; exit 2; }
  done
  for tool in Xvfb xterm mlterm qterminal telnet; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages.txt)" >&2; exit 2; }
  done
  work=$(mktemp -d)
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
  cc -O2 -Wall -Wextra -o "$work/xpixels" "$(dirname "${BASH_SOURCE[0]}")/xpixels.c" -lX11 -lXtst -lXext
  start_xvfb "$work"
  start_echo_host "$work" "$build"
}

# start_xvfb WORK: an Xvfb of its own (display number it picks itself, never reset when
# the last window closes); sets DISPLAY, and HOME to a fresh WORK/home so that no
# terminal reads or writes the user's settings.
start_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -1 "$work/display")" HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  unset WAYLAND_DISPLAY
  mkdir -p "$HOME" "$XDG_CONFIG_HOME"
}

# start_echo_host WORK BUILD_DIR: bench/view/echo_host.py on 127.0.0.1; sets ECHO_PORT
# and adds it to our site book as the site "bench".
start_echo_host() {
  local work=$1 build=$2
  python3 "$(dirname "${BASH_SOURCE[0]}")/echo_host.py" >"$work/echo-port" &
  pids+=($!)
  for _ in $(seq 50); do [[ -s "$work/echo-port" ]] && break; sleep 0.1; done
  ECHO_PORT=$(cat "$work/echo-port")
  "$build/src/cli/quillmere-cli" sites add bench "telnet://127.0.0.1:$ECHO_PORT" >/dev/null
}
