"""Reads the running quillmere window through the accessibility bus, as a screen reader
does: prints the text of the terminal (role terminal) and, for each item named on the
command line, "NAME: ROLE checked=B" (Qt 6.4's bridge passes a menu item's checked
state on, not its checkable one)."""
import sys

import pyatspi


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and "quillmere" in (a.name or "").lower()), None)
    if app is None:
        print("no quillmere application on the bus:", [a.name for a in apps if a is not None])
        return 1
    nodes = list(walk(app))
    terminals = [n for n in nodes if n.getRole() == pyatspi.ROLE_TERMINAL]
    if not terminals:
        print("no terminal in the tree")
        return 1
    text = terminals[0].queryText()
    print(text.getText(0, text.characterCount))
    for name in sys.argv[1:]:
        item = next((n for n in nodes if n.name == name), None)
        if item is None:
            print(f"{name}: missing")
            continue
        states = item.getState()
        print(f"{name}: {item.getRoleName()} checked={states.contains(pyatspi.STATE_CHECKED)}")
    return 0


sys.exit(main())
