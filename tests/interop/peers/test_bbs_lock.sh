# Sourced by the tests that use the real BBS of ../shared/bbs (BBS set to its folder).
# One BBS per machine, in /tmp/testbbs/home, and stop.sh stops every server of that home:
# a test waits for the lock any other run holds (other checkouts' runs too, which CTest's
# resource lock cannot see).
BBSHOME=/tmp/testbbs/home
take_test_bbs() {
  mkdir -p /tmp/testbbs
  exec 9>/tmp/testbbs/test.lock
  flock -w 170 9 || { echo "FAIL: another test kept the BBS for 170 s"; exit 1; }
  # The lock is ours: whatever still runs from the home was left by a run that was killed.
  bash "$BBS/stop.sh" "$BBSHOME" >/dev/null 2>&1 || true
}
# start.sh PORT without the lock's descriptor: the daemons it leaves behind must not hold
# the lock after a run killed on a timeout, which never reaches its stop.
start_test_bbs_server() { bash "$BBS/start.sh" "$1" "$BBSHOME" 9>&-; }
