#!/bin/bash
# Runs the desktop notifier's test in a D-Bus session of its own, with the tests'
# notification server on it.   desktop_notifier_dbus.sh PATH-TO-test_app_notifier
set -uo pipefail
TEST=${1:?usage: $0 PATH-TO-test_app_notifier}
SERVER=$(cd "$(dirname "$0")/../interop/window" && pwd)/notification_server.py
# Debian's own Python has python3-dbus and python3-gi (another python3 may come first on PATH).
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: python3-dbus and python3-gi are missing"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is missing"; exit 77; }
if [ -z "${QM_NOTIFY_DBUS:-}" ]; then
  QM_NOTIFY_DBUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
WORK=$(mktemp -d /tmp/quill-notifier.XXXXXX)
/usr/bin/python3 "$SERVER" "$WORK/notes" &
SERVER_PID=$!
trap 'kill $SERVER_PID; rm -rf "$WORK"' EXIT
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null | grep -q true && break
  sleep 0.1
done
QM_NOTIFY_LOG="$WORK/notes" QT_QPA_PLATFORM=offscreen "$TEST" --gtest_filter='DesktopNotifier.*'
