#!/usr/bin/python3
"""The desktop's notification service, as the end-to-end tests play it.

    notification_service.py RECORD

Owns org.freedesktop.Notifications on the session bus and writes every call it gets to RECORD,
one JSON object a line, the first {"event": "ready"} once it owns the name. What a person does
with a notification the test asks for through a control interface of the service's own:
Click(id) sends ActionInvoked(id, "default"), Dismiss(id) sends NotificationClosed(id, 2).
"""

import json
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CONTROL = "org.quorbrowser.test.NotificationControl"

INTROSPECTION = """<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities">
      <arg type="as" direction="out"/>
    </method>
    <method name="Notify">
      <arg type="s" direction="in"/>
      <arg type="u" direction="in"/>
      <arg type="s" direction="in"/>
      <arg type="s" direction="in"/>
      <arg type="s" direction="in"/>
      <arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/>
      <arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification">
      <arg type="u" direction="in"/>
    </method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed">
      <arg type="u"/>
      <arg type="u"/>
    </signal>
    <signal name="ActionInvoked">
      <arg type="u"/>
      <arg type="s"/>
    </signal>
  </interface>
  <interface name="%s">
    <method name="Click">
      <arg type="u" direction="in"/>
    </method>
    <method name="Dismiss">
      <arg type="u" direction="in"/>
    </method>
  </interface>
</node>""" % CONTROL


class Service:
    def __init__(self, record):
        self.record = open(record, "a", encoding="utf-8")
        self.last_id = 0
        self.connection = None
        self.loop = GLib.MainLoop()

    def write(self, entry):
        self.record.write(json.dumps(entry) + "\n")
        self.record.flush()

    def emit(self, name, signature, values):
        self.connection.emit_signal(None, PATH, NAME, name, GLib.Variant(signature, values))

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        args = parameters.unpack()
        if interface == CONTROL:
            if method == "Click":
                self.emit("ActionInvoked", "(us)", (args[0], "default"))
            else:
                self.emit("NotificationClosed", "(uu)", (args[0], 2))
            invocation.return_value(None)
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body", "body-markup"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("quor-e2e", "QuorBrowser tests",
                                                            "1", "1.2")))
        elif method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = args
            if replaces:
                notice_id = replaces
            else:
                self.last_id += 1
                notice_id = self.last_id
            image = hints.get("image-data")
            self.write({"method": "Notify", "id": notice_id, "sender": sender, "app": app,
                        "replaces": replaces, "icon": icon, "summary": summary, "body": body,
                        "actions": list(actions), "timeout": timeout,
                        "hints": sorted(hints),
                        # Width, height, row stride, alpha, bits, channels and the bytes' count.
                        "image": list(image[:6]) + [len(image[6])] if image else None})
            invocation.return_value(GLib.Variant("(u)", (notice_id,)))
        elif method == "CloseNotification":
            self.write({"method": "CloseNotification", "id": args[0], "sender": sender})
            invocation.return_value(None)
            self.emit("NotificationClosed", "(uu)", (args[0], 3))
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def acquired(self, connection, name):
        self.connection = connection
        node = Gio.DBusNodeInfo.new_for_xml(INTROSPECTION)
        for interface in node.interfaces:
            connection.register_object(PATH, interface, self.call, None, None)

    def owned(self, connection, name):
        self.write({"event": "ready"})

    def lost(self, connection, name):
        self.write({"event": "lost"})
        self.loop.quit()


def main(argv):
    service = Service(argv[1])
    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, service.acquired,
                     service.owned, service.lost)
    service.loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
