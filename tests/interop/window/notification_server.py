#!/usr/bin/env python3
"""A desktop notification server of the tests' own on the session bus.

usage: notification_server.py LOG
Owns org.freedesktop.Notifications and writes each Notify call to LOG as one JSON line
{"id", "app", "replaces", "summary", "body", "actions"}. The test picks a notification
as a reader would with
  dbus-send --session --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.quillmere.Test.Invoke uint32:ID
which emits ActionInvoked(ID, "default"). After org.quillmere.Test.PickNextAtOnce the next
notification is picked before its Notify call returns, as a reader's click can overtake
the reply on a busy bus.
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.last = 0
        self.pick_next = False

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = int(replaces) or self.last + 1
        self.last = max(self.last, nid)
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(json.dumps({"id": nid, "app": str(app), "replaces": int(replaces), "summary": str(summary),
                                  "body": str(body), "actions": [str(a) for a in actions]},
                                 ensure_ascii=False) + "\n")
        if self.pick_next:
            self.pick_next = False
            self.ActionInvoked(nid, "default")
        return nid

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ["test", "quillmere", "1", "1.2"]

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, nid):
        self.NotificationClosed(nid, 3)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.method("org.quillmere.Test", in_signature="u")
    def Invoke(self, nid):
        self.ActionInvoked(nid, "default")

    @dbus.service.method("org.quillmere.Test")
    def PickNextAtOnce(self):
        self.pick_next = True


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)  # noqa: F841 (kept while serving)
    Server(bus, sys.argv[1])
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
