#!/usr/bin/python3
"""Synthesises labelled electronic drum kits: drum-machine sounds made from sines, square waves
and noise, each kit a folder with a drumkit.xml naming every file's instrument as Debian's
Hydrogen kits do, so that scripts/measure-categories.py and scripts/measure-role-levels.py can
judge Norvik on them (--kits OUT).

    scripts/make-electronic-kits.py OUT [--kits 8] [--seed 1]

The recipes (44.1 kHz, mono, 16-bit WAV; every number drawn per file within the range given, so
no two kits are alike; each file's peak level drawn between -18 and -1 dBFS):
  808 kick     a sine gliding from 100-160 Hz down to 42-58 Hz (time constant 20-60 ms), 2 ms
               rise, dying away with a time constant of 0.4-1.5 s (up to 4 s long), through a
               tanh saturation of drive 1-3: the long sine tail of an 808-style bass drum
  909 kick     a sine gliding from 200-300 Hz to 50-65 Hz (15 ms), time constant 80-200 ms,
               under a 3 ms click of differentiated noise
  snare        two sines (170-230 Hz and 1.6 times that, time constant 50 ms) under noise
               high-passed at 1.5 kHz (time constant 100-250 ms)
  clap         four bursts of noise 10 ms apart (6 ms each) and a 120 ms tail, band-passed to
               0.8-2.5 kHz
  hi-hats      six square waves at a drum machine's metallic ratios (205.3, 304.4, 369.6, 522.7,
               540 and 800 Hz, scaled by 0.9-1.2) and noise, high-passed at 7 kHz: closed 20-60
               ms, open 250-600 ms (no pedal hat: drum machines of this kind have none, and a
               closed hat with a slower rise called one taught the classifier that a short
               noise hat might be a pedal one)
  crash        the same metal and more noise, high-passed at 4 kHz, time constant 0.8-1.6 s
  ride         the metal band-passed to 3-10 kHz with little noise and a bell partial, 1.5-3 s
  toms         sines gliding from 1.6 times down to 90, 130 and 180 Hz (scaled by 0.9-1.1),
               time constant 0.2-0.45 s
  rim          a 1.7 kHz and a 450 Hz sine with a click, time constant 12 ms
  cowbell      square waves at 540 and 800 Hz band-passed to 0.5-3 kHz, 80-250 ms
  zap, blip    effects: a sine sweeping down from 3 kHz to 100 Hz in 0.1-0.2 s; a 1-3 kHz
               square-ish tone of 40-80 ms
Needs python3-numpy.
"""

import argparse
import os
import wave

import numpy

RATE = 44100
METAL_HZ = [205.3, 304.4, 369.6, 522.7, 540.0, 800.0]


def seconds(duration):
    return numpy.arange(int(duration * RATE)) / RATE


def glide_phase(t, from_hz, to_hz, glide):
    return 2 * numpy.pi * (to_hz * t + (from_hz - to_hz) * glide * (1 - numpy.exp(-t / glide)))


def shaped(x, low_hz=None, high_hz=None):
    """x filtered in the frequency domain: above low_hz and below high_hz, with fourth-order slopes."""
    spectrum = numpy.fft.rfft(x)
    hz = numpy.maximum(numpy.fft.rfftfreq(len(x), 1 / RATE), 1e-3)
    gain = numpy.ones_like(hz)
    if low_hz:
        gain /= numpy.sqrt(1 + (low_hz / hz) ** 8)
    if high_hz:
        gain /= numpy.sqrt(1 + (hz / high_hz) ** 8)
    return numpy.fft.irfft(spectrum * gain, len(x))


def metal(t, scale):
    return sum(numpy.sign(numpy.sin(2 * numpy.pi * hz * scale * t)) for hz in METAL_HZ) / len(METAL_HZ)


def kick_808(r):
    decay = r.uniform(0.4, 1.5)
    t = seconds(min(4.0, 6 * decay))
    tone = numpy.sin(glide_phase(t, r.uniform(100, 160), r.uniform(42, 58), r.uniform(0.02, 0.06)))
    x = numpy.minimum(1, t / 0.002) * numpy.exp(-t / decay) * tone
    drive = r.uniform(1, 3)
    return numpy.tanh(drive * x) / numpy.tanh(drive)


def kick_909(r):
    t = seconds(0.6)
    body = numpy.exp(-t / r.uniform(0.08, 0.2)) * numpy.sin(glide_phase(t, r.uniform(200, 300), r.uniform(50, 65), 0.015))
    click = numpy.diff(r.uniform(-1, 1, len(t) + 1)) * (t < 0.003)
    return body + 0.3 * click


def snare(r):
    t = seconds(0.6)
    hz = r.uniform(170, 230)
    tone = (numpy.sin(2 * numpy.pi * hz * t) + 0.6 * numpy.sin(2 * numpy.pi * 1.6 * hz * t)) * numpy.exp(-t / 0.05)
    noise = shaped(r.uniform(-1, 1, len(t)), low_hz=1500) * numpy.exp(-t / r.uniform(0.1, 0.25))
    return 0.5 * tone + noise


def clap(r):
    t = seconds(0.5)
    envelope = sum(numpy.where(t >= start, numpy.exp(-(t - start) / 0.006), 0) for start in (0, 0.01, 0.02))
    envelope += numpy.where(t >= 0.03, numpy.exp(-(t - 0.03) / 0.12), 0)
    return shaped(r.uniform(-1, 1, len(t)) * envelope, low_hz=800, high_hz=2500)


def hat(r, decay):
    t = seconds(max(0.2, 6 * decay))
    source = metal(t, r.uniform(0.9, 1.2)) + 0.5 * r.uniform(-1, 1, len(t))
    return shaped(source * numpy.exp(-t / decay), low_hz=7000)


def crash(r):
    t = seconds(4.0)
    source = metal(t, r.uniform(0.9, 1.2)) + r.uniform(-1, 1, len(t))
    return shaped(source * numpy.exp(-t / r.uniform(0.8, 1.6)), low_hz=4000)


def ride(r):
    t = seconds(5.0)
    scale = r.uniform(0.9, 1.2)
    source = metal(t, scale) + 0.15 * r.uniform(-1, 1, len(t))
    bell = 0.3 * numpy.sin(2 * numpy.pi * 2 * METAL_HZ[5] * scale * t) * numpy.exp(-t / 0.4)
    return shaped(source * numpy.exp(-t / r.uniform(1.5, 3.0)), low_hz=3000, high_hz=10000) + bell


def tom(r, hz):
    t = seconds(1.5)
    hz *= r.uniform(0.9, 1.1)
    return numpy.exp(-t / r.uniform(0.2, 0.45)) * numpy.sin(glide_phase(t, 1.6 * hz, hz, 0.03))


def rim(r):
    t = seconds(0.15)
    tone = numpy.sin(2 * numpy.pi * 1700 * t) + 0.7 * numpy.sin(2 * numpy.pi * 450 * t)
    click = numpy.diff(r.uniform(-1, 1, len(t) + 1)) * (t < 0.002)
    return tone * numpy.exp(-t / 0.012) + 0.5 * click


def cowbell(r):
    t = seconds(0.8)
    source = numpy.sign(numpy.sin(2 * numpy.pi * 540 * t)) + numpy.sign(numpy.sin(2 * numpy.pi * 800 * t))
    return shaped(source * numpy.exp(-t / r.uniform(0.08, 0.25)), low_hz=500, high_hz=3000)


def zap(r):
    length = r.uniform(0.1, 0.2)
    t = seconds(0.4)
    hz = 100 + 2900 * numpy.exp(-t / (length / 3))
    return numpy.sin(2 * numpy.pi * numpy.cumsum(hz) / RATE) * numpy.exp(-t / 0.15)


def blip(r):
    t = seconds(r.uniform(0.04, 0.08))
    return numpy.tanh(3 * numpy.sin(2 * numpy.pi * r.uniform(1000, 3000) * t)) * numpy.minimum(1, (t[-1] - t) / 0.005)


# (file name, instrument name in drumkit.xml, recipe)
SOUNDS = [
    ("808 Kick Long", "Kick 808", kick_808),
    ("909 Kick", "Kick 909", kick_909),
    ("808 Kick Sub", "Kick 808 Sub", kick_808),
    ("Snare", "Snare", snare),
    ("Clap", "Clap", clap),
    ("Rim Click", "Rim Click", rim),
    ("Closed Hat", "Closed Hat", lambda r: hat(r, r.uniform(0.02, 0.06))),
    ("Open Hat", "Open Hat", lambda r: hat(r, r.uniform(0.25, 0.6))),
    ("Crash", "Crash", crash),
    ("Ride", "Ride", ride),
    ("Tom Lo", "Tom Lo", lambda r: tom(r, 90)),
    ("Tom Mid", "Tom Mid", lambda r: tom(r, 130)),
    ("Tom Hi", "Tom Hi", lambda r: tom(r, 180)),
    ("Cowbell", "Cowbell", cowbell),
    ("FX Zap", "Zap", zap),
    ("FX Blip", "FX Blip", blip),
]


def write_wav(path, x, peak_db):
    x = x / max(1e-9, numpy.max(numpy.abs(x))) * 10 ** (peak_db / 20)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes((numpy.clip(x, -1, 1) * 32767).astype("<i2").tobytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--kits", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()

    for kit in range(1, arguments.kits + 1):
        r = numpy.random.default_rng(arguments.seed * 1000 + kit)
        name = "Synth Kit %02d" % kit
        folder = os.path.join(arguments.out, name)
        os.makedirs(folder, exist_ok=True)
        instruments = []

        for file_name, instrument, recipe in SOUNDS:
            file_name = "SK%02d %s.wav" % (kit, file_name)
            write_wav(os.path.join(folder, file_name), recipe(r), r.uniform(-18, -1))
            instruments.append("<instrument><name>%s</name><layer><filename>%s</filename></layer></instrument>"
                               % (instrument, file_name))

        with open(os.path.join(folder, "drumkit.xml"), "w") as out:
            out.write("<drumkit_info><name>%s</name><instrumentList>%s</instrumentList></drumkit_info>\n"
                      % (name, "".join(instruments)))


if __name__ == "__main__":
    main()
