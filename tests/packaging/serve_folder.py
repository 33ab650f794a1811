#!/usr/bin/python3
"""Serves a folder over HTTP on 127.0.0.1 at a port the system picks, and
prints the port on its first line. Usage: serve_folder.py FOLDER"""
import functools
import http.server
import sys

handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
