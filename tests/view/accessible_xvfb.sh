#!/bin/bash
# The terminal's accessibility events, which Qt passes on only while a reader listens:
# the view tests' accessibility cases on X (Xvfb) with a private session bus and the
# accessibility bus started in it.
#   accessible_xvfb.sh PATH-TO-test_view
set -uo pipefail
TESTS=${1:?usage: $0 PATH-TO-test_view}
source "$(dirname "$0")/../app/window_session.sh"
WORK=$(mktemp -d /tmp/quill-a11y.XXXXXX)
trap 'ws_stop_all; rm -rf "$WORK"' EXIT

ws_start_xvfb "$WORK" || exit 1
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher & launcher=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  "$1" --gtest_filter="AccessibleTest.*"
  status=$?
  kill "$launcher"
  wait "$launcher"
  exit $status' bash "$TESTS"
