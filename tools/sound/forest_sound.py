#!/usr/bin/python3
"""Synthesises every sound clip of the client into assets/audio/ (16-bit mono WAV).

    forest_sound.py            regenerate the clips
    forest_sound.py --check    fail when a committed clip differs from what the sources make,
                               or when a clip there has no source

Plain Python (no packages beyond the standard library); the noise comes from a fixed-seed
generator, so every run writes the same samples.
"""
import argparse
import math
import os
import struct
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
AUDIO = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "audio"))
RATE = 22050
# Per-sample difference a check tolerates, for another libm rounding a sine differently.
TOLERANCE = 2

CLIPS = {}


def clip(address):
    def register(fn):
        CLIPS[address] = fn
        return fn

    return register


class Noise:
    """A 32-bit linear congruential generator: the same white noise everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def seconds(n):
    return int(round(n * RATE))


@clip("ui/click")
def click():
    """A short wooden tap: two damped partials over a 3 ms noise tick."""
    n = seconds(0.07)
    noise = Noise(7)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.001)
        body = math.exp(-t / 0.012) * (
            math.sin(2 * math.pi * 1320 * t) + 0.4 * math.sin(2 * math.pi * 2640 * t))
        tick = noise.next() * max(0.0, 1.0 - t / 0.003)
        out.append(attack * (0.55 * body + 0.25 * tick))
    return out


@clip("ui/swipe")
def swipe():
    """A soft whoosh: noise through a band-pass whose centre rises, swelling and fading."""
    n = seconds(0.28)
    noise = Noise(11)
    low = band = 0.0
    q = 0.6
    out = []
    for i in range(n):
        x = i / n
        centre = 600.0 + 2900.0 * x
        f = 2.0 * math.sin(math.pi * centre / RATE)
        # Chamberlin state-variable filter.
        low += f * band
        high = noise.next() - low - q * band
        band += f * high
        out.append(band * math.sin(math.pi * x) ** 2)
    peak = max(abs(v) for v in out)
    return [0.5 * v / peak for v in out]


# The menu loop: four bars of 4/4 at 120 beats a minute over A minor, F, C and G.
BEAT = 0.5
BARS = [
    # (pad notes, bass note)
    ((57, 60, 64), 45),
    ((53, 57, 60), 41),
    ((55, 60, 64), 48),
    ((55, 59, 62), 43),
]
MELODY = [
    # (start beat, length in beats, note)
    (0, 1, 69), (1, 0.5, 72), (1.5, 0.5, 76), (2, 1, 74), (3, 1, 72),
    (4, 1, 72), (5, 0.5, 69), (5.5, 0.5, 67), (6, 2, 69),
    (8, 1, 67), (9, 0.5, 72), (9.5, 0.5, 76), (10, 1, 79), (11, 1, 76),
    (12, 1, 74), (13, 1, 71), (14, 1.5, 67), (15.5, 0.5, 69),
]


def add_note(buf, start, length, freq, level, shape):
    """Adds one note into the loop; a tail running past the end wraps to the start."""
    n = len(buf)
    first = seconds(start)
    for i in range(seconds(length)):
        t = i / RATE
        buf[(first + i) % n] += level * shape(t, freq)


def pluck(t, freq):
    attack = min(1.0, t / 0.004)
    return attack * math.exp(-t / 0.35) * (
        math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))


def pad(t, freq):
    # Swells over 0.4 s, holds, then fades out over the bar's last 0.6 s and a short tail.
    swell = min(1.0, t / 0.4)
    fade = max(0.0, min(1.0, (2.4 - t) / 0.8))
    return swell * fade * (math.sin(2 * math.pi * freq * t)
                           + 0.11 * math.sin(6 * math.pi * freq * t))


def bass(t, freq):
    attack = min(1.0, t / 0.006)
    return attack * math.exp(-t / 0.5) * math.sin(2 * math.pi * freq * t)


@clip("music/menu")
def menu():
    """An 8-second loop that repeats without a seam."""
    bar = 4 * BEAT
    buf = [0.0] * seconds(len(BARS) * bar)
    for b, (notes, root) in enumerate(BARS):
        for note in notes:
            add_note(buf, b * bar, bar + 0.4, hz(note), 0.12, pad)
        for beat in (0, 2):
            add_note(buf, b * bar + beat * BEAT, 1.6, hz(root), 0.3, bass)
    for start, length, note in MELODY:
        add_note(buf, start * BEAT, length * BEAT + 0.6, hz(note), 0.22, pluck)
    peak = max(abs(v) for v in buf)
    return [0.6 * v / peak for v in buf]


def samples(address):
    return [max(-32767, min(32767, int(round(v * 32767)))) for v in CLIPS[address]()]


def path(address):
    return os.path.join(AUDIO, address + ".wav")


def write(address):
    data = samples(address)
    os.makedirs(os.path.dirname(path(address)), exist_ok=True)
    with wave.open(path(address), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(data)}h", *data))


def check(address):
    """Returns what is wrong with the committed clip, or None."""
    if not os.path.exists(path(address)):
        return "missing"
    with wave.open(path(address), "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            return "not 16-bit mono at %d Hz" % RATE
        raw = w.readframes(w.getnframes())
    have = struct.unpack(f"<{len(raw) // 2}h", raw)
    want = samples(address)
    if len(have) != len(want):
        return f"{len(have)} samples, the source makes {len(want)}"
    worst = max((abs(a - b) for a, b in zip(have, want)), default=0)
    if worst > TOLERANCE:
        return f"samples differ by up to {worst}"
    return None


def committed():
    found = []
    for root, _, files in os.walk(AUDIO):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), AUDIO)
            found.append(os.path.splitext(rel)[0].replace(os.sep, "/"))
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    if not args.check:
        for address in CLIPS:
            write(address)
        print(f"{len(CLIPS)} clips written to {AUDIO}")
        return 0
    problems = [f"{a}: {p}" for a in CLIPS if (p := check(a))]
    problems += [f"{a}: no source makes it" for a in committed() if a not in CLIPS]
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("run tools/sound/forest_sound.py to regenerate", file=sys.stderr)
        return 1
    print(f"{len(CLIPS)} clips match their sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
