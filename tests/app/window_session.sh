# Sourced by the window's end-to-end test and the README screenshot script: a virtual
# X server on a free display, the Big5 BBS peer on a free loopback port, the real
# quillmere with a temporary config folder, driven with xdotool like a person would.
# Every process started here is stopped by its process id (stop_all).
WS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$WS_HERE/../interop/peers/peer_process.sh"  # stop_tree, alive
WS_PIDS=()
failures=0

# ws_start_xvfb WORK: starts Xvfb on a display number it picks itself; sets DISPLAY.
# Never reset: the server would reset whenever its last client left, such as an
# xdotool search that ends while the program is still connecting.
ws_start_xvfb() {
  local work=$1
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  WS_PIDS+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY
}

# ws_start_peer WORK: the Big5 BBS on 127.0.0.1; sets PEER_PORT. Lines it receives
# go to WORK/lines.
ws_start_peer() {
  local work=$1
  python3 "$WS_HERE/big5_bbs_peer.py" "$work/port" "$work/lines" 2>"$work/peer.log" &
  WS_PIDS+=($!)
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || { echo "the BBS peer did not start"; cat "$work/peer.log"; return 1; }
  PEER_PORT=$(cat "$work/port")
}

# ws_start_quillmere BINARY WORK [ARGS]: sets QM_PID and QM_WINDOW.
ws_start_quillmere() {
  local binary=$1 work=$2
  shift 2
  mkdir -p "$work/config" "$work/home"
  # On the X server, whatever platform the caller's tests run on.
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" HOME="$work/home" LANG=C.UTF-8 \
    "$binary" "$@" >"$work/quillmere.log" 2>&1 &
  QM_PID=$!
  WS_PIDS+=($QM_PID)
  QM_WINDOW=$(ws_window '^QuillmereTelnet ver:1\.0\.5$') || { echo "no main window"; cat "$work/quillmere.log"; return 1; }
}

# ws_window TITLE-REGEX: the id of the visible window with that title, waiting up to 10 s.
ws_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# ws_focus WINDOW: gives it the keyboard (there is no window manager to do it).
ws_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
}

# ws_visible_windows: how many windows of the program are mapped (menus count).
ws_visible_windows() { xdotool search --onlyvisible --pid "$QM_PID" 2>/dev/null | wc -l; }

# ws_menu WINDOW ALT-KEY KEYS...: opens a menu of WINDOW by its access key, waits for
# it to show, presses KEYS in it, and waits a moment for it to close (a dialog the
# item opens keeps the count up).
ws_menu() {
  local window=$1 opener=$2 before key
  shift 2
  ws_focus "$window"
  before=$(ws_visible_windows)
  xdotool key --clearmodifiers "$opener"
  for _ in $(seq 100); do [ "$(ws_visible_windows)" -gt "$before" ] && break; sleep 0.05; done
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.1
  done
  for _ in $(seq 5); do [ "$(ws_visible_windows)" -le "$before" ] && break; sleep 0.05; done
}

# ws_connect_dialog PORT: opens the connect dialog by its access keys (Alt+C, R),
# types 127.0.0.1 and the port (the port edit is last in the tab order) and connects.
ws_connect_dialog() {
  local port=$1 dialog
  ws_menu "$QM_WINDOW" alt+c r
  dialog=$(ws_window '^Connect$') || { echo "no connect dialog"; return 1; }
  ws_focus "$dialog"
  xdotool key ctrl+a && xdotool type --delay 30 "127.0.0.1"
  xdotool key shift+Tab ctrl+a && xdotool type --delay 30 "$port"
  xdotool key Return
  sleep 1
}

# ws_screenshot WINDOW FILE: the window as a PNG.
ws_screenshot() {
  xwd -silent -id "$1" | convert xwd:- "$2"
}

# Stops the program, the peer and the X server, the last started first, forcing after 5 s.
ws_stop_all() {
  local i pid
  for ((i = ${#WS_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${WS_PIDS[i]}
    stop_tree "$pid"
    for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
    alive "$pid" && kill -KILL "$pid" 2>/dev/null
  done
  WS_PIDS=()
}

# Checks, counted in failures; the page caption and the screen's text as the reader
# gets them.
check() {  # check NAME ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then echo "PASS: $1"
  else echo "FAIL: $1: got [$2], wanted [$3]"; failures=$((failures + 1)); fi
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# The active page's caption, as Change Tab Name offers it (pre-filled, selected).
tab_caption() {
  local query
  # The menu opens on Copy; Up wraps round to Big5<-->GB Translate, then Change Tab Name.
  ws_menu "$QM_WINDOW" alt+e Up Up Return
  query=$(ws_window '^new Tab Name$') || { echo "(no rename dialog)"; return; }
  ws_focus "$query"
  xdotool key ctrl+c
  sleep 0.2
  clipboard
  xdotool key Escape
  sleep 0.3
}
# The terminal's text: Edit > Select All, Edit > Copy.
screen_text() {
  ws_menu "$QM_WINDOW" alt+e a
  ws_menu "$QM_WINDOW" alt+e c
  clipboard
}
