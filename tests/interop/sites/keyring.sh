# Sourced first by the suites that need the Secret Service: re-runs the suite inside a
# D-Bus session of its own; after lib.sh, start_keyring starts gnome-keyring in it.
for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (packages dbus-daemon, gnome-keyring)"; exit 77; }
done
if [ -z "${QM_SITES_DBUS:-}" ]; then
  QM_SITES_DBUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

# start_keyring: an unlocked gnome-keyring-daemon, stopped at the end (exit 77 when it
# does not come up).
start_keyring() {
  printf 'keyring-unlock' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$WORK/keyring.log" 2>&1 &
  STOPS+=("kill $!")
  local wait
  for wait in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  [ "$wait" -lt 50 ] || { echo "SKIP: gnome-keyring-daemon did not come up: $(cat "$WORK/keyring.log")"; exit 77; }
}
