#!/bin/bash
# cmake --install puts the two programs, the desktop entry and its icon under the
# prefix, and the entry names what was installed.
#   install_test.sh BUILD-DIR
set -uo pipefail
build=${1:?usage: $0 BUILD-DIR}
prefix=$(mktemp -d /tmp/quill-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
failures=0
for file in bin/quillmere bin/quillmere-cli share/applications/quillmere.desktop share/icons/hicolor/256x256/apps/quillmere.png; do
  [ -s "$prefix/$file" ] && echo "PASS: $file" || { echo "FAIL: $file missing"; failures=$((failures + 1)); }
done
entry="$prefix/share/applications/quillmere.desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$prefix/bin/$exec_name" ] && echo "PASS: Exec=$exec_name" || { echo "FAIL: Exec=$exec_name not installed"; failures=$((failures + 1)); }
[ -s "$prefix/share/icons/hicolor/256x256/apps/$icon_name.png" ] && echo "PASS: Icon=$icon_name" || { echo "FAIL: Icon=$icon_name not installed"; failures=$((failures + 1)); }
[ "$failures" = 0 ]
