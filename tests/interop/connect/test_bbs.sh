# Sourced after lib.sh by suites that use the real BBS of ../shared/bbs (BBS set):
# start_test_bbs builds and starts it on a free port (PORT), stopped at the end.
source "$PEERS/test_bbs_lock.sh"
start_test_bbs() {
  take_test_bbs
  bash "$BBS/build.sh" "$BBSHOME" >"$WORK/bbs-build.log" 2>&1 || { echo "FAIL: BBS build: $(tail -5 "$WORK/bbs-build.log")"; exit 1; }
  PORT=$(free_port)
  STOPS+=("bash '$BBS/stop.sh' '$BBSHOME'")
  start_test_bbs_server "$PORT" >/dev/null || { echo "FAIL: the BBS did not start"; exit 1; }
}
