#!/usr/bin/python3
"""Checks `norvik render --gm-kit` on the labelled drum kits Debian ships for Hydrogen.

For each seed, renders a General MIDI groove and reads the kit the command prints: the kick,
snare, closed hat, pedal (or closed) hat, open hat, crash and ride pads (C, D, F#, G#, A#, E,
B) must each hold a file that its kit's drumkit.xml labels as that instrument (labels as
scripts/measure-categories.py reads them; a file no instrument names plainly counts as wrong).
Then renders each cymbal note of the General MIDI map alone through the same seed's kit: every
one must sound, the crash notes (49, 52, 55, 57) exactly as 49 does, the ride notes (51, 53,
59) exactly as 51 does, and 49 otherwise than 51: the cymbals play on the crash and ride pads.

    scripts/check-gm-kit.py [--norvik build/cli/norvik] [--kits /usr/share/hydrogen/data/drumkits]
                            [--seeds 10]

Exits 0 when every seed passes. Needs hydrogen-drumkits, hydrogen-drumkits-effects,
hydrogen-data and python3-numpy.
"""

import argparse
import importlib.util
import os
import re
import struct
import subprocess
import sys
import tempfile

import numpy

PAD_LABELS = {
    0: ("C", {"kick"}),
    2: ("D", {"snare"}),
    6: ("F#", {"hat_closed"}),
    8: ("G#", {"hat_pedal", "hat_closed"}),
    10: ("A#", {"hat_open"}),
    4: ("E", {"crash"}),
    11: ("B", {"ride"}),
}

PPQ = 480
CRASH_NOTES = [49, 52, 55, 57]
RIDE_NOTES = [51, 53, 59]


def load_measure_script():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "measure-categories.py")
    spec = importlib.util.spec_from_file_location("measure_categories", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def write_midi(path, notes):
    """notes: (tick, note) pairs on channel 10, 120 bpm, each held 60 ticks at velocity 100."""
    events = []
    for tick, note in notes:
        events.append((tick, 1, bytes([0x99, note, 100])))
        events.append((tick + 60, 0, bytes([0x89, note, 0])))
    events.sort(key=lambda event: (event[0], event[1]))

    track = variable_length(0) + bytes([0xFF, 0x51, 3]) + (500000).to_bytes(3, "big")
    last = 0
    for tick, _, message in events:
        track += variable_length(tick - last) + message
        last = tick
    track += variable_length(0) + bytes([0xFF, 0x2F, 0])

    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ) + b"MTrk" + struct.pack(">I", len(track)) + track)


def groove_notes():
    """Four bars of rock groove: kick and snare, closed hats in eighths with a pedal hat on the
    off-sixteenths, an open hat at each bar's end, a crash on the one, the ride in the last bar."""
    notes = []
    for bar in range(4):
        base = bar * 4 * PPQ
        if bar == 0:
            notes.append((base, 49))
        for beat in range(4):
            tick = base + beat * PPQ
            notes.append((tick, 36 if beat % 2 == 0 else 38))
            notes.append((tick, 51 if bar == 3 else 42))
            notes.append((tick + PPQ // 2, 46 if beat == 3 else 42))
            notes.append((tick + PPQ // 4, 44))
    return notes


def read_float_wav(path):
    with open(path, "rb") as wav:
        data = wav.read()
    position, rate, channels, samples = 12, None, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            channels, rate = struct.unpack("<HI", body[2:8])
        elif chunk == b"data":
            samples = numpy.frombuffer(body, dtype="<f4").reshape(-1, channels)
        position += 8 + size + (size & 1)
    return rate, samples


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "\\": "\\"}[m.group(1)], field)


def render(norvik, kits, midi, out, seed, extra=()):
    """The kit the command printed: {pad: (category, real path)}."""
    command = [norvik, "render", "--folder", kits, "--midi", midi, "--out", out, "--seed", str(seed), "--gm-kit", *extra]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("norvik render failed: " + result.stderr.decode("utf-8", "replace"))
    kit = {}
    for line in result.stdout.decode("utf-8", "surrogateescape").splitlines():
        pad, note, category, path = line.split("\t", 3)
        kit[int(pad)] = (category, os.path.realpath(unescape(path)))
    return kit


def cymbals_play_on_their_pads(norvik, kits, folder, seed):
    """Problems found rendering each cymbal note alone, a beat in."""
    renders = {}
    for note in CRASH_NOTES + RIDE_NOTES:
        midi, wav = os.path.join(folder, "note.mid"), os.path.join(folder, "note.wav")
        write_midi(midi, [(PPQ, note)])
        render(norvik, kits, midi, wav, seed)
        renders[note] = read_float_wav(wav)[1]

    problems = ["note %d is silent" % note for note, audio in renders.items() if numpy.abs(audio).max() < 0.01]
    for group in (CRASH_NOTES, RIDE_NOTES):
        for note in group[1:]:
            if not numpy.array_equal(renders[note], renders[group[0]]):
                problems.append("note %d does not play the pad of note %d" % (note, group[0]))
    if numpy.array_equal(renders[CRASH_NOTES[0]], renders[RIDE_NOTES[0]]):
        problems.append("the crash and the ride play the same")
    return problems


def parse_render_arguments(description):
    """The command, the Hydrogen kits and the number of seeds, as every render script takes them."""
    parser = argparse.ArgumentParser(description=description.split("\n\n")[0])
    parser.add_argument("--norvik", default="build/cli/norvik")
    parser.add_argument("--kits", default="/usr/share/hydrogen/data/drumkits")
    parser.add_argument("--seeds", type=int, default=10)
    return parser.parse_args()


def main():
    arguments = parse_render_arguments(__doc__)

    labels, _ = load_measure_script().labelled_files(arguments.kits)
    folder = tempfile.mkdtemp(prefix="norvik-gm-check-")
    groove = os.path.join(folder, "groove.mid")
    write_midi(groove, groove_notes())
    passed = 0

    for seed in range(1, arguments.seeds + 1):
        kit = render(arguments.norvik, arguments.kits, groove, os.path.join(folder, "groove.wav"), seed)
        problems = []
        for pad, (note, wanted) in PAD_LABELS.items():
            category, path = kit[pad]
            label = labels.get(path, "unlabelled")
            if label not in wanted:
                problems.append("pad %s holds %s, labelled %s" % (note, os.path.relpath(path, arguments.kits), label))

        problems += cymbals_play_on_their_pads(arguments.norvik, arguments.kits, folder, seed)

        print("seed %d: %s" % (seed, "pass" if not problems else "FAIL"))
        for problem in problems:
            print("  " + problem)
        passed += not problems

    print("%d of %d seeds pass" % (passed, arguments.seeds))
    return 0 if passed == arguments.seeds else 1


if __name__ == "__main__":
    sys.exit(main())
