#!/usr/bin/env python3
"""A small HTTP(S) server for the tests, on 127.0.0.1 only.

Serves the files of --root, answers 302 for --redirect PATH=LOCATION and any
status for --status PATH=CODE. Listens on a free port, writes that port into
--ready once it accepts connections, and appends one line per connection
("connect") and per request ("GET <path>") to --log. With --cert and --key it
speaks TLS, otherwise plain HTTP. Runs until it is killed, its parent goes, or
ten minutes have passed, so that a crashed test leaves nothing behind.
"""

import argparse
import functools
import http.server
import os
import ssl
import threading
import time


def watch_parent():
    parent = os.getppid()
    end = time.monotonic() + 600
    while os.getppid() == parent and time.monotonic() < end:
        time.sleep(0.5)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--redirect", action="append", default=[])
    parser.add_argument("--status", action="append", default=[])
    args = parser.parse_args()

    redirects = dict(item.split("=", 1) for item in args.redirect)
    statuses = {path: int(code) for path, code in (item.split("=", 1) for item in args.status)}
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    def note(line):
        with open(args.log, "a") as log:
            log.write(line + "\n")

    class Handler(http.server.SimpleHTTPRequestHandler):
        def do_GET(self):
            note("GET " + self.path)
            if self.path in redirects:
                self.send_response(302)
                self.send_header("Location", redirects[self.path])
                self.send_header("Content-Length", "5")
                self.end_headers()
                self.wfile.write(b"moved")
            elif self.path in statuses:
                self.send_error(statuses[self.path])
            else:
                super().do_GET()

        def log_message(self, *unused):
            pass

    class Server(http.server.ThreadingHTTPServer):
        def get_request(self):
            connection, address = self.socket.accept()
            note("connect")
            if context:
                connection.settimeout(10)
                connection = context.wrap_socket(connection, server_side=True)
            return connection, address

    threading.Thread(target=watch_parent, daemon=True).start()
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=args.root))
    with open(args.ready + ".part", "w") as ready:
        ready.write(str(server.server_address[1]))
    os.rename(args.ready + ".part", args.ready)
    server.serve_forever()


if __name__ == "__main__":
    main()
