# Sourced after lib.sh by suites that use the real BBS of ../shared/bbs (BBS set):
# start_test_bbs builds and starts it on a free port (PORT), stopped at the end.
BBSHOME=/tmp/testbbs/home
start_test_bbs() {
  # One BBS per machine, and stop.sh stops every server of its home: wait for any other
  # run of a test that holds the lock (other checkouts' runs too, which CTest cannot see).
  mkdir -p /tmp/testbbs
  exec 9>/tmp/testbbs/test.lock
  flock -w 170 9 || { echo "FAIL: another test kept the BBS for 170 s"; exit 1; }
  bash "$BBS/build.sh" "$BBSHOME" >"$WORK/bbs-build.log" 2>&1 || { echo "FAIL: BBS build: $(tail -5 "$WORK/bbs-build.log")"; exit 1; }
  PORT=$(free_port)
  STOPS+=("bash '$BBS/stop.sh' '$BBSHOME'")
  bash "$BBS/start.sh" "$PORT" "$BBSHOME" >/dev/null || { echo "FAIL: the BBS did not start"; exit 1; }
}
