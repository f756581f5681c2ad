#!/usr/bin/env python3
"""Checks a DAW render of the Norvik groove note by note: every note-on of the MIDI file must
be heard as its own pad's hit, starting within a tolerance of the frame where the MIDI puts it,
at a level that follows its velocity. Standard library only.

usage: check_render.py RENDER.wav GROOVE.mid PAD_FREQUENCIES.txt [options]
  --region-start FRAMES  where the MIDI region starts in the render (default 0)
  --tolerance FRAMES     largest onset error allowed (default 2)
  --shift FRAMES         move every expectation (a negative control: must then fail)
  --rotate-pads N        expect pad (n + N) % 12 for note n (a negative control too)
Prints "key: value" lines and one line per note; exit status 0 pass, 1 fail, 2 bad input.

The render is 32-bit float WAV. The groove's hits are spaced so that they never overlap: each
note is looked for between the midpoints to its neighbours, and its onset is the first frame
there whose magnitude reaches a quarter of the hit's peak (the hits start at full level).
"""
import argparse
import array
import math
import os
import struct
import sys

sys.dont_write_bytecode = True  # keeps __pycache__ out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "ardour-check"))
from inject_midi import parse_smf  # noqa: E402  (the parser that put the MIDI into the session)
from wavdiff import chunks as wav_chunks  # noqa: E402  (the RIFF reader the render comparison uses)

ONSET_FRACTION = 0.25
PRESENT_PEAK = 1e-3          # -60 dBFS: quieter than that, the hit is missing
PITCH_WINDOW_FRAMES = 1024
LEVEL_TOLERANCE = 0.10       # relative, peak against tanh(0.7 * velocity / 127)


def read_float_wav(path):
    chunks = wav_chunks(path)
    fmt = chunks[b"fmt "]
    tag, channels, rate = struct.unpack("<HHI", fmt[:8])
    bits = struct.unpack("<H", fmt[14:16])[0]
    if tag == 0xFFFE and len(fmt) >= 26:  # WAVE_FORMAT_EXTENSIBLE: the sub-format's tag
        tag = struct.unpack("<H", fmt[24:26])[0]
    if tag != 3 or bits != 32:
        raise SystemExit("error: %s is not 32-bit float (format %d, %d bits)" % (path, tag, bits))
    samples = array.array("f")
    samples.frombytes(chunks[b"data"][:len(chunks[b"data"]) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, [samples[c::channels] for c in range(channels)]


def goertzel_power(x, start, count, frequency, rate):
    w = 2.0 * math.pi * frequency / rate
    coeff = 2.0 * math.cos(w)
    s1 = s2 = 0.0
    for v in x[start:start + count]:
        s1, s2 = v + coeff * s1 - s2, s1
    return s1 * s1 + s2 * s2 - coeff * s1 * s2


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("render")
    ap.add_argument("midi")
    ap.add_argument("pad_frequencies")
    ap.add_argument("--region-start", type=int, default=0)
    ap.add_argument("--tolerance", type=int, default=2)
    ap.add_argument("--shift", type=int, default=0)
    ap.add_argument("--rotate-pads", type=int, default=0)
    a = ap.parse_args()

    rate, channels = read_float_wav(a.render)
    frames = len(channels[0])
    magnitude = [max(abs(v) for v in frame) for frame in zip(*channels)]
    frequencies = [float(line) for line in open(a.pad_frequencies) if line.strip()]
    pads = len(frequencies)

    _, _, ppqn, events, tempos = parse_smf(a.midi)
    if any(t[1] != tempos[0][1] for t in tempos) or (tempos and tempos[0][0] != 0):
        raise SystemExit("error: the groove must keep one tempo from its start")
    usec_per_quarter = tempos[0][1] if tempos else 500000
    notes = [(tick, ev[1], ev[2]) for tick, _, _, ev in events
             if (ev[0] & 0xF0) == 0x90 and len(ev) > 2 and ev[2] > 0]
    if not notes:
        raise SystemExit("error: no note-ons in %s" % a.midi)

    def frame_of(tick):  # exact: the groove's ticks land on whole frames
        return a.region_start + round(tick * usec_per_quarter * rate / (ppqn * 1e6)) + a.shift

    expected = [frame_of(tick) for tick, _, _ in notes]
    print("render_rate: %d" % rate)
    print("render_frames: %d" % frames)
    print("notes: %d" % len(notes))

    failures, errors = [], []
    for i, ((tick, note, velocity), e) in enumerate(zip(notes, expected)):
        lo = 0 if i == 0 else (expected[i - 1] + e) // 2
        hi = frames if i == len(notes) - 1 else (e + expected[i + 1]) // 2
        lo, hi = max(0, min(lo, frames)), max(0, min(hi, frames))
        peak = max(magnitude[lo:hi], default=0.0)
        pad = (note + a.rotate_pads) % pads
        if peak < PRESENT_PEAK:
            print("note %d: key %d pad %d at frame %d: no hit (peak %.2g)" % (i, note, pad, e, peak))
            failures.append("note %d (frame %d) is missing" % (i, e))
            continue
        onset = next(f for f in range(lo, hi) if magnitude[f] >= ONSET_FRACTION * peak)
        error = onset - e
        errors.append(error)
        count = min(PITCH_WINDOW_FRAMES, frames - onset)
        powers = [goertzel_power(channels[0], onset, count, f, rate) for f in frequencies]
        heard = max(range(pads), key=powers.__getitem__)
        want_peak = math.tanh(0.7 * velocity / 127.0)
        level = peak / want_peak
        print("note %d: key %d pad %d velocity %d expected frame %d onset %d error %+d heard pad %d level %.3f"
              % (i, note, pad, velocity, e, onset, error, heard, level))
        if abs(error) > a.tolerance:
            failures.append("note %d: onset %+d frames from frame %d" % (i, error, e))
        if heard != pad:
            failures.append("note %d: heard pad %d, expected pad %d" % (i, heard, pad))
        if abs(level - 1.0) > LEVEL_TOLERANCE:
            failures.append("note %d: peak %.3f, velocity %d wants %.3f" % (i, peak, velocity, want_peak))

    if errors:
        print("onset_error_frames: min %+d max %+d" % (min(errors), max(errors)))
    print("hits_found: %d of %d" % (len(errors), len(notes)))
    for f in failures:
        print("failure: %s" % f)
    print("result: %s" % ("PASS" if not failures else "FAIL"))
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
