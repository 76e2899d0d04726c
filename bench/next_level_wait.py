#!/usr/bin/env python3
"""How long a player who wins a level waits for the next one when it comes from a slow content server.

Serves the build's content-server tree through bench/throttled_server.py (1 MiB/s unless --rate says
otherwise), lets the bot play levels L and L+1 in a real window under Xvfb (frames paced at 60 a second) on a
fresh data folder, and prints the frames from the victory screen of level L to level L+1 announced. The bot
reads the victory screen for the same 40 frames before it taps Continue in every build, so the figure less
those frames (0.67 s in a window paced at 60 frames a second) is the wait from the button.

    bench/next_level_wait.py                          # build/bin/findscape, levels 5 and 6 (6 needs a new scene)
    bench/next_level_wait.py --findscape OTHER/bin/findscape --level 5
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BOT_READ_FRAMES = 40


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--findscape", default=os.path.join(HERE, "..", "build", "bin", "findscape"))
    parser.add_argument("--level", type=int, default=5)
    parser.add_argument("--rate", type=int, default=1 << 20, help="bytes per second")
    args = parser.parse_args()
    findscape = os.path.abspath(args.findscape)
    tree = os.path.join(os.path.dirname(os.path.dirname(findscape)), "content-server")

    server = subprocess.Popen([sys.executable, os.path.join(HERE, "throttled_server.py"), tree, "--rate", str(args.rate)],
                              stdout=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline().split()[1])
        victory = announced = None
        lines = []
        with tempfile.TemporaryDirectory() as data:
            # Read as they come, so the run can stop at the next level.
            game = subprocess.Popen(
                ["xvfb-run", "-a", "-s", "-screen 0 1920x1200x24", findscape,
                 "--consent", "no", "--autoplay", "--levels", f"{args.level}-{args.level + 1}", "--seed", "1",
                 "--frames", "20000", "--content-server", f"http://127.0.0.1:{port}/", "--data-dir", data],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True)
            try:
                for line in game.stdout:
                    lines.append(line)
                    m = re.match(r"frame\s+(\d+)\s+(.*)", line.rstrip())
                    if not m:
                        continue
                    stamp = int(m.group(1))
                    if m.group(2) == "screen GameVictoryLayer shown on layer 38" and announced is None:
                        victory = stamp
                    if m.group(2) == f"level {args.level + 1} announced":
                        announced = stamp
                        break
            finally:
                # The whole group: xvfb-run, the X server and the game, which must stop writing into `data`.
                os.killpg(game.pid, signal.SIGTERM)
                game.wait()
                time.sleep(0.5)
    finally:
        server.terminate()
        server.wait()

    if victory is None or announced is None:
        print("".join(lines[-40:]))
        print("next_level_wait: the run did not reach the next level", file=sys.stderr)
        return 1
    frames = announced - victory
    wait = frames - BOT_READ_FRAMES
    print(f"{findscape}: level {args.level} victory shown -> level {args.level + 1} announced: {frames} frames "
          f"({frames / 60:.2f} s); from the button: {wait} frames ({wait / 60:.2f} s) at {args.rate} bytes/s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
