# Sourced first by the window tests on the real BBS of ../shared/bbs, with the tools the
# test needs besides it: skips (exit 77) with what is missing, else sets BBS and brings
# the BBS lock's functions (test_bbs_lock.sh).
#   source "$HERE/bbs_window.sh" TOOL...
BBS=$(realpath -m "$HERE/../../../../shared/bbs")
[ -x "$BBS/start.sh" ] || { echo "SKIP: no test BBS at $BBS (../shared/bbs beside the source tree)"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIP: the test BBS needs root"; exit 77; }
for tool in "$@"; do command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }; done
source "$HERE/../peers/test_bbs_lock.sh"
