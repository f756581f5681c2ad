#!/usr/bin/env python3
"""Line up many renders of the same session and groove (peer-lv2-shift.sh's round trips).

usage: line_up_renders.py <groove.mid> <render.wav>...   (32-bit float WAVs, as ardour7-export -b float)

The most common audio (compared exactly, from the first second to the last half second) is on
time. A render that is that audio moved by L frames as a whole is "whole render early by L".
Any other render is lined up note by note: for each note of the groove that the on-time render
plays, the lag within 128 frames that best fits the slope of 288 frames around the note. That shows
a synth that starts notes on a block grid of its own (avldrums: fluidsynth's 64 frames), where
MIDI arriving a few frames early moves only the notes just after a grid line, and by a whole
block.
prints one "export:" line per render and a "summary:" block; exit 1 when a render is missing.
"""
import array
import collections
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "ardour-check"))
from wavdiff import chunks  # noqa: E402


def note_frames(path, rate):
    """Frames of the MIDI file's note-ons, at the 120 bpm NorvikDawFixture writes."""
    d = open(path, "rb").read()
    tpq, i, frames = struct.unpack(">H", d[12:14])[0], 14, []
    while i + 8 <= len(d):
        n = struct.unpack(">I", d[i + 4:i + 8])[0]
        t, i = d[i + 8:i + 8 + n], i + 8 + n
        p, tick, status = 0, 0, 0

        def vlq():
            nonlocal p
            v = 0
            while True:
                b, p = t[p], p + 1
                v = (v << 7) | (b & 0x7F)
                if not b & 0x80:
                    return v

        while p < len(t):
            tick += vlq()
            if t[p] in (0xFF, 0xF0, 0xF7):  # meta and sysex: skip their bytes
                p += 2 if t[p] == 0xFF else 1
                size = vlq()  # (read before p moves past its bytes)
                p += size
                continue
            if t[p] & 0x80:
                status, p = t[p], p + 1
            if status >> 4 == 9 and t[p + 1]:
                frames.append(round(tick * rate * 0.5 / tpq))
            p += 1 if status >> 4 in (0xC, 0xD) else 2
    return sorted(frames)


def main():
    groove, renders = sys.argv[1], sys.argv[2:]
    audio = {}
    for p in renders:
        if os.path.isfile(p) and os.path.getsize(p) > 0:
            c = chunks(p)
            audio[p] = (c[b"data"], int.from_bytes(c[b"fmt "][12:14], "little"),
                        int.from_bytes(c[b"fmt "][4:8], "little"))
    if not audio:
        raise SystemExit("error: no renders")
    align, rate = next(iter(audio.values()))[1:]
    ch, w0 = align // 4, rate
    w1 = min(len(a[0]) for a in audio.values()) // align - rate // 2

    def window(p, lag=0):
        return audio[p][0][(w0 - lag) * align:(w1 - lag) * align]

    ref = collections.Counter(window(p) for p in audio).most_common(1)[0][0]
    ref_path = next(p for p in audio if window(p) == ref)
    x = array.array("f", audio[ref_path][0])
    notes = note_frames(groove, rate)

    def slope(a):  # first difference of the first channel: attacks stand out of the tails
        return [a[i * ch] - a[(i - 1) * ch] for i in range(1, len(a) // ch)]

    dx = slope(x)

    def note_lags(p):
        """frames early: how many notes, and for a lag other than 0 their frames mod 64. Only
        notes with an attack of their own count (slope energy 10 times the 288 frames before);
        "?" is a note no lag fits to 5 % (a moved note's tail under it)."""
        dy, lags = slope(array.array("f", audio[p][0])), collections.defaultdict(list)
        for f in notes:
            lo, hi = f - 96, f + 192
            if lo - 288 < 128 or hi + 128 > len(dx) \
                    or sum(v * v for v in dx[lo:hi]) < 10 * sum(v * v for v in dx[lo - 288:lo]) + 1e-9:
                continue  # at the ends, or no attack: a note this plug-in does not play

            def err(lag):
                return sum((dx[i] - dy[i - lag]) ** 2 for i in range(lo, hi))
            lag = min(range(-128, 129), key=lambda lag: (err(lag), abs(lag)))
            fits = err(lag) <= 0.05 * sum(v * v for v in dx[lo:hi])
            lags[("%+d" % lag) if fits else "?"].append(f % 64)
        return " ".join("%s:%d%s" % (k, len(v), "" if k in ("+0", "?") else " (at %s mod 64)" % ",".join(map(str, v)))
                        for k, v in sorted(lags.items()))

    result, whole, parts = {}, collections.Counter(), 0
    for p in renders:
        if p not in audio:
            result[p] = "missing"
        elif window(p) == ref:
            result[p] = "on time"
        else:
            lag = next((lag for lag in sorted(range(-256, 257), key=abs)
                        if lag and w0 - lag >= 0 and window(p, lag) == ref), None)
            if lag is not None:
                whole[lag] += 1
                result[p] = "whole render early by %d frames" % lag
            else:
                parts += 1
                result[p] = "notes moved (frames early:notes) " + note_lags(p)
        print("export: %s %s" % (p, result[p]))
    print("summary: (on time: the most common render, as %s)" % ref_path)
    print("  exports: %d" % len(renders))
    print("  on time: %d" % sum(1 for v in result.values() if v == "on time"))
    print("  whole render moved: %d %s" % (sum(whole.values()),
          " ".join("(early by %+d: %d)" % kv for kv in sorted(whole.items()))))
    print("  some notes moved: %d" % parts)
    print("  missing: %d" % sum(1 for v in result.values() if v == "missing"))
    sys.exit(0 if "missing" not in result.values() else 1)


if __name__ == "__main__":
    main()
