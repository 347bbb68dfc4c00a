#!/usr/bin/env bash
# Receive-path throughput: quillmere-cli replay --format none against a libvterm
# replayer on the same corpora, in the same run (median of several runs each).
#
# usage: bench/receive/replay_vs_libvterm.sh [RUNS] [MEGABYTES] [REPEAT]
#   RUNS runs per command (default 5), corpora of MEGABYTES each (default 8),
#   each run replays its corpus REPEAT times (default 4).
#   BUILD_DIR (default build/bench-receive) is the Release build used.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
runs=${1:-5}
megabytes=${2:-8}
repeat=${3:-4}
build=${BUILD_DIR:-$top/build/bench-receive}
work="$build/receive-bench"
mkdir -p "$work"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quillmere-cli >/dev/null
cc -O2 -Wall -Wextra -o "$work/vterm_replay" "$here/vterm_replay.c" $(pkg-config --cflags --libs vterm)
python3 "$here/make_corpora.py" "$work/corpora" "$megabytes"

python3 "$here/measure.py" "$build/src/cli/quillmere-cli" "$work/vterm_replay" "$work/corpora" "$runs" "$repeat"
