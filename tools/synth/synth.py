#!/usr/bin/env python3
"""The game's sounds and music, synthesised from the recipes below and encoded to Ogg Vorbis with oggenc.

    tools/synth/synth.py [--out DIR] [--wav-dir DIR] [--only KEY]
    tools/synth/synth.py --check     compare with the committed files; exit 1 if any differs

Writes DIR/sfx/<key>.ogg and DIR/music/<key>.ogg (DIR defaults to assets/bundles/audio), one per key of the audio
table. Everything is made from sines, a few harmonics and seeded noise, so a run always gives the same sounds.
Each clip is normalised to a peak below full scale; the music is one period of a periodic signal (every tail
that runs past the end is added to the start), so it loops without a click.
"""

import argparse
import math
import pathlib
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2 * math.pi


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


class Track:
    """A mono buffer that voices add into; with `wrap`, what runs past the end comes in at the start."""

    def __init__(self, seconds, wrap=False):
        self.data = [0.0] * int(seconds * RATE)
        self.wrap = wrap

    def add(self, start, samples):
        n = len(self.data)
        first = int(start * RATE)
        for i, s in enumerate(samples):
            j = first + i
            if j >= n:
                if not self.wrap:
                    break
                j %= n
            self.data[j] += s


def envelope(count, attack, decay_rate, release=0.0):
    """Attack in seconds, then exponential decay (per second), with a short fade at the very end."""
    a = max(1, int(attack * RATE))
    r = int(release * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        e = (i / a) if i < a else math.exp(-decay_rate * (t - attack))
        if r and i > count - r:
            e *= (count - i) / r
        out.append(e)
    return out


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=6.0, release=0.02, vibrato=0.0, glide=1.0):
    """Additive tone: partials as (ratio, level); `glide` is the frequency ratio reached at the end."""
    count = int(seconds * RATE)
    env = envelope(count, attack, decay, release)
    out = [0.0] * count
    for ratio, level in partials:
        phase = 0.0
        for i in range(count):
            t = i / RATE
            f = freq * ratio * (glide ** (i / count)) * (1 + vibrato * math.sin(TAU * 5.0 * t))
            phase += TAU * f / RATE
            out[i] += level * math.sin(phase) * env[i]
    return out


def noise(seconds, seed, cutoff, attack=0.001, decay=40.0, release=0.005):
    """Seeded white noise through a one-pole low-pass at `cutoff` Hz."""
    rng = random.Random(seed)
    count = int(seconds * RATE)
    env = envelope(count, attack, decay, release)
    k = 1 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for i in range(count):
        y += k * (rng.uniform(-1, 1) - y)
        out.append(y * env[i])
    return out


BELL = ((1, 1.0), (2.76, 0.35), (5.40, 0.12))
BRASS = ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.1))
SOFT = ((1, 1.0), (2, 0.2), (3, 0.05))
COIN = ((1, 1.0), (1.52, 0.6), (2.41, 0.3), (3.83, 0.15))


def button_click():
    t = Track(0.09)
    t.add(0, noise(0.09, 1, 3500, decay=90))
    t.add(0, tone(1800, 0.09, SOFT, attack=0.001, decay=70))
    return t


def item_collect():
    t = Track(0.55)
    t.add(0, tone(note("E6"), 0.55, BELL, attack=0.002, decay=8))
    t.add(0.06, tone(note("B6"), 0.49, BELL, attack=0.002, decay=9))
    return t


def item_collect_finish():
    t = Track(0.8)
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        t.add(i * 0.07, tone(note(n), 0.8 - i * 0.07, BELL, attack=0.002, decay=7))
    return t


def item_wrong():
    t = Track(0.3)
    t.add(0, tone(120, 0.3, ((1, 1.0), (2, 0.25)), attack=0.003, decay=14, glide=0.55))
    t.add(0, noise(0.12, 2, 400, decay=30))
    return t


def stage_done():
    t = Track(1.5)
    for i, n in enumerate(["C5", "E5", "G5"]):
        t.add(i * 0.12, tone(note(n), 0.3, BRASS, attack=0.02, decay=5, release=0.05))
    for n in ["C5", "E5", "G5", "C6"]:
        t.add(0.36, tone(note(n), 1.14, BRASS, attack=0.03, decay=2.2, release=0.2, vibrato=0.004))
    return t


def level_victory():
    t = Track(2.6)
    for i, n in enumerate(["G4", "C5", "E5", "G5", "E5", "G5"]):
        t.add(i * 0.13, tone(note(n), 0.35, BRASS, attack=0.015, decay=5, release=0.05))
    for n in ["C5", "E5", "G5", "C6", "E6"]:
        t.add(0.8, tone(note(n), 1.8, BRASS, attack=0.04, decay=1.6, release=0.3, vibrato=0.005))
    t.add(0.8, tone(note("C7"), 1.5, BELL, attack=0.003, decay=3))
    return t


def level_fail():
    t = Track(1.8)
    for i, n in enumerate(["E5", "D5", "C5", "A4"]):
        length = 0.5 if i < 3 else 1.8 - 3 * 0.32
        t.add(i * 0.32, tone(note(n), length, SOFT, attack=0.03, decay=2.5, release=0.15, vibrato=0.006))
    t.add(0.96, tone(note("A3"), 0.84, SOFT, attack=0.05, decay=2.0, release=0.2))
    return t


def reward_claim():
    t = Track(0.8)
    for i, (at, n) in enumerate([(0.0, "E6"), (0.08, "A6"), (0.17, "C#7"), (0.27, "E7")]):
        t.add(at, tone(note(n), 0.8 - at, COIN, attack=0.001, decay=11))
        t.add(at, noise(0.02, 10 + i, 6000, decay=200))
    return t


def hint_use():
    t = Track(0.7)
    t.add(0, tone(note("C5"), 0.7, SOFT, attack=0.15, decay=3, release=0.15, glide=2.0))
    for i, n in enumerate(["G6", "C7", "E7", "G7"]):
        t.add(0.2 + i * 0.08, tone(note(n), 0.45, BELL, attack=0.002, decay=10))
    return t


def bgm_main():
    """12 bars of 4 beats at 72 beats a minute: 40 s, looped."""
    beat = 60 / 72
    bar = 4 * beat
    chords = [
        ["C4", "E4", "G4", "B4"], ["A3", "C4", "E4", "G4"], ["F3", "A3", "C4", "E4"], ["G3", "B3", "D4", "A4"],
        ["C4", "E4", "G4", "B4"], ["E3", "G3", "B3", "D4"], ["F3", "A3", "C4", "E4"], ["D3", "F3", "A3", "C4"],
        ["A3", "C4", "E4", "G4"], ["F3", "A3", "C4", "E4"], ["D3", "F3", "A3", "C4"], ["G3", "B3", "D4", "F4"],
    ]
    length = bar * len(chords)
    left, right = Track(length, wrap=True), Track(length, wrap=True)
    pad = ((1, 1.0), (2, 0.12), (3, 0.04))
    for b, chord in enumerate(chords):
        start = b * bar
        bass = note(chord[0]) / 2
        voice = tone(bass, bar + 1.0, SOFT, attack=0.4, decay=0.6, release=0.8)
        left.add(start, [s * 0.5 for s in voice])
        right.add(start, [s * 0.5 for s in voice])
        for k, n in enumerate(chord):
            f = note(n)
            sway = 0.5 + 0.35 * math.sin(k * 1.7)
            voice = tone(f * (1.0015 if k % 2 else 0.9985), bar + 1.2, pad, attack=1.0, decay=0.25, release=1.0,
                         vibrato=0.002)
            left.add(start, [s * 0.22 * sway for s in voice])
            right.add(start, [s * 0.22 * (1 - sway) for s in voice])
        # A gentle plucked arpeggio, an octave up, on the off-beats.
        pattern = [0, 2, 1, 3, 2, 1, 3, 2]
        for step, k in enumerate(pattern):
            f = note(chord[k]) * 2
            voice = tone(f, 1.6, BELL, attack=0.004, decay=3.5, release=0.3)
            pan = 0.3 + 0.4 * (step % 2)
            at = start + step * beat / 2 + beat / 4
            left.add(at, [s * 0.16 * pan for s in voice])
            right.add(at, [s * 0.16 * (1 - pan) for s in voice])
    return left, right


SOUNDS = {
    "sfx/button_click": button_click,
    "sfx/item_collect": item_collect,
    "sfx/item_collect_finish": item_collect_finish,
    "sfx/item_wrong": item_wrong,
    "sfx/stage_done": stage_done,
    "sfx/level_victory": level_victory,
    "sfx/level_fail": level_fail,
    "sfx/reward_claim": reward_claim,
    "sfx/hint_use": hint_use,
    "music/bgm_main": bgm_main,
}


def normalised(channels, peak):
    top = max(max(abs(s) for s in c) for c in channels)
    return [[s * peak / top for s in c] for c in channels]


def write_wav(path, channels):
    frames = bytearray()
    for samples in zip(*channels):
        for s in samples:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def same_file(a, b):
    return b.exists() and a.read_bytes() == b.read_bytes()


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=root / "assets/bundles/audio")
    parser.add_argument("--wav-dir", type=pathlib.Path, help="keep the WAV files here too")
    parser.add_argument("--only", help="one key, e.g. sfx/item_collect")
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args()
    committed = args.out
    with tempfile.TemporaryDirectory() as scratch:
        if args.check:
            args.out = pathlib.Path(scratch) / "out"
        for serial, (name, recipe) in enumerate(SOUNDS.items(), start=1):
            if args.only and name != args.only:
                continue
            made = recipe()
            tracks = made if isinstance(made, tuple) else (made,)
            # Music sits under the effects; every clip keeps its peak well below full scale.
            channels = normalised([t.data for t in tracks], 0.5 if name.startswith("music/") else 0.7)
            wav_dir = args.wav_dir or pathlib.Path(scratch)
            wav = wav_dir / (name.replace("/", "_") + ".wav")
            wav.parent.mkdir(parents=True, exist_ok=True)
            write_wav(wav, channels)
            out = args.out / (name + ".ogg")
            out.parent.mkdir(parents=True, exist_ok=True)
            quality = "3" if name.startswith("music/") else "5"
            subprocess.run(["oggenc", "--quiet", "-q", quality, "--serial", str(serial), "-o", str(out), str(wav)],
                           check=True)
            if not args.check:
                print(f"{out}")
        if args.check:
            differs = [name for name in SOUNDS if (not args.only or name == args.only)
                       and not same_file(args.out / (name + ".ogg"), committed / (name + ".ogg"))]
            for name in differs:
                print(f"differs: {committed / (name + '.ogg')}", file=sys.stderr)
            return 1 if differs else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
