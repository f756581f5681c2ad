#!/usr/bin/python3
"""Measures how evenly `norvik render --gm-kit` sets the core drums' levels across random kits.

For each seed, renders one hit at velocity 127 of the kick, snare, closed hat, crash and ride
(General MIDI notes 36, 38, 42, 49, 51), four seconds apart so that no tail reaches the next
hit, through that seed's kit from the folder: once as the files play and once with
--match-levels. Each hit is measured from its onset to the next onset (the last to the end of
the render) in two ways, both on the K-weighted signal of ITU-R BS.1770 (its two biquads, with
the published 48 kHz coefficients, so renders are made at 48000 frames a second) and on its
scale (-0.691 + 10 log10 of the mean squares summed over left and right):

  100 ms  the highest mean square over a 100 ms sliding window, in dB: the measure the pads'
          trims are set by (source/loading/HitLoudness)
  400 ms  the highest over a 400 ms sliding window: BS.1770's momentary loudness, in LUFS

The render is measured as it is written, after the output's tanh(0.7 x) soft clip: as a
listener hears it. Per seed, the table also gives the level before the clip (the written
samples passed back through atanh(y) / 0.7) and the trim that --match-levels applied (the
difference of the two renders before the clip), so that the clip's share can be told apart
from the trim's.

Prints, per role and for kick - snare, with the switch off and on and by each measure, the
spread across the seeds (max - min), the lowest, the median and the highest level; then per
seed the file each role played.

    scripts/measure-role-levels.py [--norvik build/cli/norvik] [--kits /usr/share/hydrogen/data/drumkits]
                                   [--seeds 10]

Exits 0 when every spread with --match-levels is at most 5 dB by both measures, 1 otherwise.
Needs hydrogen-drumkits, hydrogen-drumkits-effects, hydrogen-data and python3-numpy.
"""

import os
import runpy
import struct
import subprocess
import sys
import tempfile
import types

import numpy

RATE = 48000
PPQ = 480
SECONDS_APART = 4
TICKS_APART = SECONDS_APART * 2 * PPQ  # 120 bpm: two beats a second
VELOCITY = 127
GOAL_SPREAD_DB = 5.0

# role, General MIDI note, pad the --gm-kit map puts it on
ROLES = [
    ("kick", 36, 0),
    ("snare", 38, 2),
    ("closed hat", 42, 6),
    ("crash", 49, 4),
    ("ride", 51, 11),
]

# BS.1770's K-weighting at 48 kHz: the high shelf, then the RLB high pass.
PRE_FILTER = ([1.53512485958697, -2.69169618940638, 1.19839281085285], [1.0, -1.69065929318241, 0.73248077421585])
RLB_FILTER = ([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])
OFFSET_DB = -0.691

# The RLB filter's poles lie 0.995 from the origin: after this many frames its impulse response
# has fallen by e^-160, far below a double's precision, so convolving with it is the filter.
IMPULSE_FRAMES = 1 << 15

WINDOWS = [("100 ms", 0.1), ("400 ms", 0.4)]


def load_check_script():
    """scripts/check-gm-kit.py, for its MIDI, WAV and kit-line helpers."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-gm-kit.py")
    return types.SimpleNamespace(**runpy.run_path(path))


CHECK = load_check_script()


def write_midi(path, notes):
    """notes: (tick, note) pairs on channel 10, 120 bpm, each held 60 ticks at VELOCITY."""
    events = []
    for tick, note in notes:
        events.append((tick, 1, bytes([0x99, note, VELOCITY])))
        events.append((tick + 60, 0, bytes([0x89, note, 0])))
    events.sort(key=lambda event: (event[0], event[1]))

    track = CHECK.variable_length(0) + bytes([0xFF, 0x51, 3]) + (500000).to_bytes(3, "big")
    last = 0
    for tick, _, message in events:
        track += CHECK.variable_length(tick - last) + message
        last = tick
    track += CHECK.variable_length(0) + bytes([0xFF, 0x2F, 0])

    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ) + b"MTrk" + struct.pack(">I", len(track)) + track)


def render(norvik, kits, midi, out, seed, match_levels):
    """The kit the command printed: {pad: (category, real path)}."""
    extra = ["--rate", str(RATE)] + (["--match-levels"] if match_levels else [])
    return CHECK.render(norvik, kits, midi, out, seed, extra)


def biquad_impulse_response(b, a, frames):
    x = numpy.zeros(frames)
    x[0] = 1.0
    y = numpy.zeros(frames)
    x1 = x2 = y1 = y2 = 0.0
    for i in range(frames):
        out = b[0] * x[i] + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, x[i], y1, out
        y[i] = out
    return y


def k_weighting_impulse_response():
    pre = biquad_impulse_response(*PRE_FILTER, IMPULSE_FRAMES)
    rlb = biquad_impulse_response(*RLB_FILTER, IMPULSE_FRAMES)
    return numpy.convolve(pre, rlb)[:IMPULSE_FRAMES]


def k_weighted(channel, response):
    size = 1 << int(numpy.ceil(numpy.log2(len(channel) + len(response))))
    product = numpy.fft.rfft(channel, size) * numpy.fft.rfft(response, size)
    return numpy.fft.irfft(product, size)[:len(channel)]


def peak_window_db(energy, start, end, window):
    """Highest mean K-weighted energy (summed over the channels) over `window` frames that lie
    wholly in [start, end), in dB on BS.1770's scale."""
    sums = numpy.concatenate(([0.0], numpy.cumsum(energy[start:end])))
    means = (sums[window:] - sums[:-window]) / window
    return OFFSET_DB + 10.0 * numpy.log10(max(means.max(), 1e-30))


def measure_hits(audio, response):
    """Per hit: {window name: dB} for the written samples and for the samples before the clip,
    and the loudest written sample."""
    longest = int(max(seconds for _, seconds in WINDOWS) * RATE)
    padded = numpy.concatenate((audio.astype(numpy.float64), numpy.zeros((longest, 2))))
    unclipped = numpy.arctanh(numpy.clip(padded, -1 + 1e-7, 1 - 1e-7)) / 0.7
    energies = {}
    for name, signal in (("out", padded), ("pre", unclipped)):
        filtered = [k_weighted(signal[:, c], response) for c in range(2)]
        energies[name] = filtered[0] ** 2 + filtered[1] ** 2

    # Each hit runs to the next one's onset; the last to the end of the render and then through
    # a window of silence, into which the filters ring and a short last hit fits a whole window.
    hits = []
    frames_apart = SECONDS_APART * RATE
    for index in range(len(ROLES)):
        start = index * frames_apart
        end = start + frames_apart if index + 1 < len(ROLES) else len(padded)
        hit = {"peak": float(numpy.abs(padded[start:end]).max()),
               "amplitude": float(numpy.abs(unclipped[start:end]).max())}
        for name, energy in energies.items():
            for window_name, seconds in WINDOWS:
                hit[(name, window_name)] = peak_window_db(energy, start, end, int(round(seconds * RATE)))
        hits.append(hit)
    return hits


def summary_line(label, values):
    values = numpy.array(values)
    return "  %-16s spread %5.1f   min %6.1f   median %6.1f   max %6.1f" % (
        label, values.max() - values.min(), values.min(), numpy.median(values), values.max())


def main():
    arguments = CHECK.parse_render_arguments(__doc__)

    folder = tempfile.mkdtemp(prefix="norvik-role-levels-")
    midi, wav = os.path.join(folder, "hits.mid"), os.path.join(folder, "hits.wav")
    write_midi(midi, [(index * TICKS_APART, note) for index, (_, note, _) in enumerate(ROLES)])
    response = k_weighting_impulse_response()

    # levels[switch][(signal, window)][role] = [dB per seed]
    levels = {switch: {} for switch in ("off", "on")}
    picks = {}
    details = {}

    for seed in range(1, arguments.seeds + 1):
        for switch in ("off", "on"):
            kit = render(arguments.norvik, arguments.kits, midi, wav, seed, switch == "on")
            rate, audio = CHECK.read_float_wav(wav)
            if rate != RATE or audio.shape[1] != 2:
                raise RuntimeError("expected a stereo render at %d, got %d channels at %d" % (RATE, audio.shape[1], rate))
            seed_picks = [kit[pad] for _, _, pad in ROLES]
            if picks.setdefault(seed, seed_picks) != seed_picks:
                raise RuntimeError("seed %d picked other files with --match-levels" % seed)
            hits = measure_hits(audio, response)
            details[(seed, switch)] = hits
            for key in hits[0]:
                if isinstance(key, tuple):
                    table = levels[switch].setdefault(key, {})
                    for (role, _, _), hit in zip(ROLES, hits):
                        table.setdefault(role, []).append(hit[key])
                    table.setdefault("kick - snare", []).append(hits[0][key] - hits[1][key])

    print("Levels after the output's tanh soft clip, across %d seeds (dB; the 400 ms figures are LUFS)" % arguments.seeds)
    goal_met = True
    for switch in ("off", "on"):
        print()
        print("--match-levels %s" % switch)
        for window_name, _ in WINDOWS:
            print(" %s:" % ("highest 100 ms, dB" if window_name == "100 ms" else "momentary (highest 400 ms), LUFS"))
            for role, values in levels[switch][("out", window_name)].items():
                print(summary_line(role, values))
                if switch == "on" and max(values) - min(values) > GOAL_SPREAD_DB:
                    goal_met = False

    print()
    print("Before the clip (atanh), highest 100 ms:")
    for switch in ("off", "on"):
        print(" --match-levels %s" % switch)
        for role, values in levels[switch][("pre", "100 ms")].items():
            print(summary_line(role, values))

    print()
    print("Per seed: role, category, file; then, after the clip, 100 ms and 400 ms off -> on; before the clip,")
    print("100 ms on; the trim --match-levels applied; the loudest written sample on")
    for seed in range(1, arguments.seeds + 1):
        print("seed %d" % seed)
        off, on = details[(seed, "off")], details[(seed, "on")]
        for (role, _, _), (category, path), hit_off, hit_on in zip(ROLES, picks[seed], off, on):
            trim = 20.0 * numpy.log10(hit_on["amplitude"] / hit_off["amplitude"]) if hit_off["amplitude"] > 0 else float("nan")
            print("  %-10s %-10s %6.1f -> %6.1f  %6.1f -> %6.1f  pre %6.1f  trim %+6.1f  peak %.2f  %s" % (
                role, category,
                hit_off[("out", "100 ms")], hit_on[("out", "100 ms")],
                hit_off[("out", "400 ms")], hit_on[("out", "400 ms")],
                hit_on[("pre", "100 ms")], trim, hit_on["peak"],
                os.path.relpath(path, arguments.kits)))

    print()
    print("goal (every spread with --match-levels at most %.0f dB by both measures): %s" % (
        GOAL_SPREAD_DB, "met" if goal_met else "NOT met"))
    return 0 if goal_met else 1


if __name__ == "__main__":
    sys.exit(main())
