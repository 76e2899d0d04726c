#!/usr/bin/env python3
"""A content server for trying downloads by hand and for bench/next_level_wait.py: serves a folder on
127.0.0.1 (a free port unless --port is given) at a fixed rate, so a level's download takes as long as on a
slow line. Prints "port N" once it listens.

    bench/throttled_server.py build/content-server --rate 1048576      # 1 MiB/s
    bench/throttled_server.py build/content-server --rate 4            # a drip: 4 bytes a second
    bench/throttled_server.py build/content-server --hang              # answers nothing, ever
"""
import argparse
import http.server
import os
import socketserver
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--rate", type=int, default=1 << 20, help="bytes per second")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--hang", action="store_true", help="accept and never answer")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=folder, **k)

        def log_message(self, *a):
            pass

        def copyfile(self, source, destination):
            # In slices of a tenth of a second's worth, paced against the clock.
            piece = max(1, args.rate // 10)
            start, sent = time.monotonic(), 0
            while True:
                data = source.read(piece)
                if not data:
                    return
                destination.write(data)
                destination.flush()
                sent += len(data)
                delay = start + sent / args.rate - time.monotonic()
                if delay > 0:
                    time.sleep(delay)

        def do_GET(self):
            if args.hang:
                time.sleep(3600)
                return
            super().do_GET()

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True

    with Server(("127.0.0.1", args.port), Handler) as server:
        print("port", server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
