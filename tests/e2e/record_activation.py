#!/usr/bin/python3
# Owns the bus name argv[1] and answers org.freedesktop.Application.Activate
# on /org/example/velmorade as a running copy would, printing each call's
# platform data as one line of JSON. Prints "owned" once the name is its own;
# runs until it is killed.
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


class Application(dbus.service.Object):
    @dbus.service.method("org.freedesktop.Application", in_signature="a{sv}", out_signature="")
    def Activate(self, platform_data):
        print(json.dumps({str(k): str(v) for k, v in platform_data.items()}, sort_keys=True),
              flush=True)


Application(bus, "/org/example/velmorade")
if bus.request_name(sys.argv[1], dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
    sys.exit("the name is taken")
print("owned", flush=True)
GLib.MainLoop().run()
