#!/usr/bin/python3
# Owns the bus name argv[1] on the session bus and never answers a call made
# to it (no main loop reads the connection), until it is killed. Prints
# "owned" once the name is its own.
import sys
import time

import dbus

bus = dbus.SessionBus()
if bus.request_name(sys.argv[1], dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
    sys.exit("the name is taken")
print("owned", flush=True)
while True:
    time.sleep(3600)
