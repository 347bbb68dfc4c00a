#!/bin/bash
# quillmere-cli connect telnet --lang uao: typed text goes out by the Big5-UAO table.
source "$(dirname "$0")/lib.sh"

# typed TEXT LANG WANTED: types TEXT in a LANG session to a fresh recording host, which
# must receive the bytes WANTED (in hex).
typed() {
  local text=$1 lang=$2 wanted=$3 port
  port=$(free_port)
  start_server recording_peer.sh "$WORK/$lang" "$port" "$WORK/$lang"
  run "$lang: typed '$text' arrives as $wanted" telnet 127.0.0.1 "$port" --lang "$lang" \
    --expect 'ready> ' --send "$text\\r" --expect "got: $wanted"
  check 0 "^got: $wanted\$"
  [ "$RC" = 0 ] && [ "$(cat "$WORK/$lang/typed")" != "$wanted" ] && fail "the host recorded $(cat "$WORK/$lang/typed")"
}

typed 'ぁ丗' uao 'c6 e7 81 40'
typed 'ぁ丗' big5 '3f 3f'  # plain Big5 has neither

finish
