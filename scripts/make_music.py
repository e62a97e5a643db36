#!/usr/bin/env python3
"""Writes the game's music loops into content/Resources/Music: short 22 kHz mono 16-bit WAV files,
each a repeating figure of soft tones on its own root note, so that each track sounds distinct.
Deterministic: running it again writes the same bytes.

    python3 scripts/make_music.py [output folder]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
SECONDS = 3.0

# name: (root frequency in Hz, semitone steps of the figure, notes per second)
TRACKS = {
    "Menu theme": (220.00, [0, 4, 7, 12, 7, 4], 4),
    "Airliner cruise": (196.00, [0, 7, 12, 7], 2),
    "Airliner approach": (174.61, [0, 3, 7, 10, 7, 3], 3),
    "Open skies": (261.63, [0, 4, 7, 11], 4),
    "Tailwind": (293.66, [0, 2, 4, 7, 9, 7, 4, 2], 6),
    "Cloud base": (246.94, [0, 5, 7, 12], 2),
    "Combat alert": (164.81, [0, 1, 0, 6], 8),
    "Pause lounge": (207.65, [0, 4, 9, 4], 1),
}


def render(root, steps, rate_notes):
    frames = int(RATE * SECONDS)
    note_len = RATE / rate_notes
    out = bytearray()
    for n in range(frames):
        k = int(n // note_len)
        f = root * 2 ** (steps[k % len(steps)] / 12)
        t = (n - k * note_len) / RATE          # seconds into the note
        env = min(1.0, t * 80) * math.exp(-3.0 * t)
        tail = min(1.0, (frames - n) / (RATE * 0.02))  # no click at the loop point
        v = env * tail * (0.6 * math.sin(2 * math.pi * f * n / RATE) + 0.2 * math.sin(4 * math.pi * f * n / RATE))
        out += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 20000)))
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "Resources", "Music")
    os.makedirs(folder, exist_ok=True)
    for name, (root, steps, rate_notes) in TRACKS.items():
        with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(render(root, steps, rate_notes))


if __name__ == "__main__":
    main()
