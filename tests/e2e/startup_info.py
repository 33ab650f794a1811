#!/usr/bin/python3
# Listens on the display's root window for the messages of the start-up
# notification protocol (_NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO,
# 20 bytes each, up to a NUL) and prints each whole message on a line.
# With "send MESSAGE", sends that message instead, as a launcher does.
import sys

from Xlib import X, display, protocol

d = display.Display()
root = d.screen().root
begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
more = d.intern_atom("_NET_STARTUP_INFO")

if len(sys.argv) > 2 and sys.argv[1] == "send":
    window = root.create_window(-100, -100, 1, 1, 0, X.CopyFromParent, X.InputOnly)
    data = sys.argv[2].encode() + b"\0"
    for offset in range(0, len(data), 20):
        piece = data[offset:offset + 20].ljust(20, b"\0")
        event = protocol.event.ClientMessage(window=window, client_type=begin if offset == 0 else more,
                                             data=(8, piece))
        root.send_event(event, event_mask=X.PropertyChangeMask)
    window.destroy()
    d.sync()
    sys.exit(0)

root.change_attributes(event_mask=X.PropertyChangeMask)
d.sync()
print("listening", flush=True)
pending = {}
while True:
    event = d.next_event()
    if event.type != X.ClientMessage or event.client_type not in (begin, more):
        continue
    if event.client_type == begin:
        pending[event.window.id] = b""
    elif event.window.id not in pending:
        continue
    chunk = bytes(event.data[1])
    pending[event.window.id] += chunk
    if b"\0" in chunk:
        message = pending.pop(event.window.id)
        print(message.split(b"\0", 1)[0].decode("utf-8", "replace"), flush=True)
