#!/usr/bin/env python3
"""Writes the seed corpora: corpus/frames, shared by the frame fuzz targets (a
few frames of the kinds the camera stores, some with the parameters the
targets read after the frame), and corpus/kalun-frame, text as kalun-frame's
arguments take it. Run from anywhere; deterministic."""
import pathlib
import random
import struct

WIDTH, HEIGHT, ROW_STRIDE, FRAME_BYTES = 96, 72, 192, 13827
CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def disc_frame(cx, cy, radius, seed):
    """A drifting background with noise and a target-coloured disc."""
    rnd = random.Random(seed)
    frame = bytearray(FRAME_BYTES)
    for y in range(HEIGHT):
        for k in range(WIDTH // 2):
            inside = (2 * k - cx) ** 2 + (y - cy) ** 2 <= radius * radius
            at = y * ROW_STRIDE + 4 * k
            noise = rnd.randrange(16)
            frame[at] = 78 + noise if inside else 120 + k // 4 + noise
            frame[at + 1] = frame[at + 3] = 100 + noise if inside else 60 + 2 * y + noise
            frame[at + 2] = 105 + noise if inside else 130 + y // 8 + noise
    frame[FRAME_BYTES - 3:] = bytes((cx, cy, radius))
    return frame


def write(folder, seeds):
    out = CORPUS / folder
    out.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (out / name).write_bytes(data)


def main():
    disc = disc_frame(48, 36, 12, 1)
    seeds = {
        "empty.bin": b"",
        "image-only.bin": bytes(disc_frame(20, 15, 6, 2)[:WIDTH * HEIGHT * 2]),
        "disc.bin": bytes(disc),
        "disc-edge.bin": bytes(disc_frame(92, 68, 9, 3)),
        # width 40, height 30, plots 96 x 40 and 40 x 72
        "disc-small-image.bin": bytes(disc) + bytes((40, 30, 96, 40, 40, 72)),
        # readout at (95.5, 71.25) and (-0.0, NaN)
        "disc-readout-corner.bin": bytes(disc) + struct.pack("<dd", 95.5, 71.25),
        "disc-readout-nan.bin": bytes(disc) + struct.pack("<dd", -0.0, float("nan")),
    }
    write("frames", seeds)
    write("kalun-frame", {
        "at.txt": b"12,34",
        "at-corner.txt": b"95,71",
        "at-signs.txt": b"-1,+5",
        "frame-name.txt": b"kalun001.bin",
    })


if __name__ == "__main__":
    main()
