#!/bin/bash
# Creates (once) the local account the sshd and telnetd peers log in to.
#   make_test_user.sh [USER] [PASSWORD]     default quilltest / quill-pass-123
# Needs root. Safe to run from parallel tests: the account files are edited under a lock.
set -euo pipefail
user=${1:-quilltest}
password=${2:-quill-pass-123}
[ "$(id -u)" = 0 ] || { echo "make_test_user.sh: must run as root" >&2; exit 1; }

exec 9>/tmp/quill-make-test-user.lock
flock -w 30 9

if ! id -u "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/bash "$user"
fi
# The password goes through stdin, never the command line.
printf '%s:%s\n' "$user" "$password" | chpasswd
passwd -u "$user" >/dev/null 2>&1 || true   # an account made locked would refuse every login
echo "user $user ready"
