#!/bin/bash
# recording_peer.py on 127.0.0.1: records what its client types.
#   recording_peer.sh start PORT DIR    prints its process id; the bytes go to DIR/typed
#   recording_peer.sh stop DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_process.sh"
usage="usage: recording_peer.sh start PORT DIR | stop DIR"

case "${1:-}" in
start)
  port=${2:?$usage}; dir=${3:?$usage}
  mkdir -p "$dir"
  start_peer "$dir/recording.pid" "$dir/recording.log" "^listening" \
    python3 "$here/recording_peer.py" --port "$port" --out "$dir/typed"
  ;;
stop)
  dir=${2:?$usage}
  stop_peer "$dir/recording.pid"
  ;;
*) echo "$usage" >&2; exit 2 ;;
esac
