#!/usr/bin/env bash
# What recording costs the receive path: quillmere-cli replay --format none of the 8 MB
# BBS corpora with and without --record (the recorder the session uses, fed the same
# reads), median times of 25 runs each, alternating, and the median cost of a round.
#
# usage: bench/record/record_cost.sh [RUNS] [MEGABYTES] [REPEAT]
#   RUNS runs per command (default 25: one run on a busy machine swings by a fifth),
#   corpora of MEGABYTES each (default 8), each run
#   replays its corpus REPEAT times (default 4). BUILD_DIR (default build/release) is
#   the Release build used.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
runs=${1:-25}
megabytes=${2:-8}
repeat=${3:-4}
build=${BUILD_DIR:-$top/build/release}
work="$build/record-bench"
mkdir -p "$work"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quillmere-cli >/dev/null
python3 "$top/bench/receive/make_corpora.py" "$work/corpora" "$megabytes"
python3 "$here/measure_record.py" "$build/src/cli/quillmere-cli" "$work" "$runs" "$repeat"
