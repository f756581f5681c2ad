#!/usr/bin/python3
"""Checks `norvik export` in GM kit mode on the drum kits Debian ships for Hydrogen.

For each seed, exports the same kit three ways with the built norvik and checks:
  hydrogen  `h2cli -c` passes the .h2drumkit; installed with `h2cli -i`, a song striking each
            instrument alone, half a second apart, renders with every instrument that has a
            sample audible; Hydrogen's GM_kit_demo1.h2song renders with the kit, and each of its
            notes lands on an instrument whose General MIDI note is the one GMRockKit (the kit
            the song was written for) has at that place, played by the pad of that note;
  sfz       every region names a file that exists, and each pad's regions cover exactly the
            General MIDI notes that play the pad;
  samples   each pad's file equals, within 24-bit rounding, a `norvik render` of the same seed
            playing one hit (velocity 127) of that pad.

    scripts/check-export.py [--norvik build/cli/norvik] [--kits /usr/share/hydrogen/data/drumkits]
                            [--seeds 10]

Prints one line per seed and format with its figures; exits 0 when every check passes. Needs
hydrogen and hydrogen-drumkits (scripts/setup.sh --tests); Python's standard library only.
"""

import argparse
import array
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

# Pad per General MIDI note, as playing/GmDrumMap plays them.
GM_NOTES = {35: 0, 36: 0, 37: 1, 38: 2, 40: 2, 39: 3, 49: 4, 52: 4, 55: 4, 57: 4, 41: 5, 43: 5, 42: 6,
            45: 7, 47: 7, 44: 8, 48: 9, 50: 9, 46: 10, 51: 11, 53: 11, 59: 11}
MAIN_NOTES = [36, 37, 38, 39, 49, 41, 42, 45, 44, 48, 46, 51]
AUDIBLE = 0.01           # peak an instrument's strike must reach in Hydrogen's render
SAMPLE_TOLERANCE = 1e-5  # 24-bit rounding is 1.2e-7; anything near this is a real difference


def read_wav(path):
    """(rate, channels) with channels as lists of floats; PCM 16/24/32 and 32-bit float."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, frames = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, channels, rate, bits)
        elif chunk == b"data":
            frames = body
        pos += 8 + size + (size & 1)
    tag, channels, rate, bits = fmt
    if tag == 3 and bits == 32:
        values = array.array("f", frames)
    elif bits == 24:
        count = len(frames) // 3
        values = [int.from_bytes(frames[3 * i:3 * i + 3], "little", signed=True) / 8388608.0 for i in range(count)]
    elif bits == 16:
        values = [v / 32768.0 for v in array.array("h", frames)]
    elif bits == 32:
        values = [v / 2147483648.0 for v in array.array("i", frames)]
    else:
        raise ValueError(f"{path}: {bits}-bit format {tag} not read here")
    return rate, [list(values[c::channels]) for c in range(channels)]


def write_midi(path, notes_at_ticks):
    """A format-0 file, 960 ticks a quarter at the default 120 bpm: a tick is 25 frames at 48 kHz."""
    events, last = bytearray(), 0
    for tick, note in sorted(notes_at_ticks):
        for when, status, velocity in ((tick, 0x90, 127), (tick + 10, 0x80, 0)):
            delta, last = when - last, when
            varlen = [delta & 0x7F]
            while delta > 0x7F:
                delta >>= 7
                varlen.insert(0, (delta & 0x7F) | 0x80)
            events += bytes(varlen) + bytes([status, note, velocity])
    events += b"\x00\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 960) + b"MTrk" + struct.pack(">I", len(events)) + events)


def run(arguments, env, check=True):
    done = subprocess.run(arguments, env=env, capture_output=True, text=True)
    if check and done.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")
    return done


def export(norvik, kits, seed, fmt, out, env):
    started = time.monotonic()
    done = run([norvik, "export", "--folder", kits, "--gm-kit", "--seed", str(seed), "--format", fmt,
                "--out", out, "--name", f"Seed {seed}"], env)
    written = [line[len("wrote "):] for line in done.stdout.splitlines() if line.startswith("wrote ")]
    left_out = [line for line in done.stdout.splitlines() if line.startswith("left out")]
    return written, left_out, time.monotonic() - started


def check_hydrogen(written, name, work, env):
    folder, archive = written
    checked = run(["h2cli", "-c", archive], env, check=False)
    if checked.returncode != 0 or "is valid" not in checked.stdout + checked.stderr:
        return False, f"h2cli -c refused it: {checked.stdout[-500:]}"
    run(["h2cli", "-i", archive], env)
    with open(os.path.join(folder, "drumkit.xml"), encoding="utf-8") as f:
        kit = ET.fromstring(re.sub(r'\sxmlns(:\w+)?="[^"]*"', "", f.read()).encode("utf-8"))
    instruments, notes, voiced = [], [], []
    for index, instrument in enumerate(kit.find("instrumentList")):
        voiced.append(instrument.find("instrumentComponent/layer") is not None)
        # A song names the kit each instrument comes from, after the instrument's name.
        at = list(instrument).index(instrument.find("name")) + 1
        for offset, (tag, text) in enumerate((("drumkit", name), ("drumkitLookup", "0"))):
            element = ET.Element(tag)
            element.text = text
            instrument.insert(at + offset, element)
        instruments.append(ET.tostring(instrument, encoding="unicode"))
        notes.append(f"<note><position>{index * 48}</position><leadlag>0</leadlag><velocity>1</velocity><pan>0</pan>"
                     f"<pitch>0</pitch><probability>1</probability><key>C0</key><length>-1</length>"
                     f"<instrument>{instrument.find('id').text}</instrument><note_off>false</note_off></note>")
    size = max(192, 48 * len(notes))
    song = os.path.join(work, f"{name}.h2song")
    with open(song, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<song><version>1.2.0</version><bpm>120</bpm><volume>1</volume>'
                "<metronomeVolume>0.5</metronomeVolume><name>check</name><author>Norvik</author><notes></notes><license></license>"
                "<loopEnabled>false</loopEnabled><patternModeMode>true</patternModeMode><mode>song</mode>"
                "<componentList><drumkitComponent><id>0</id><name>Main</name><volume>1</volume></drumkitComponent></componentList>"
                f"<instrumentList>{''.join(instruments)}</instrumentList><patternList><pattern><name>p</name><category></category>"
                f"<size>{size}</size><denominator>4</denominator><info></info><noteList>{''.join(notes)}</noteList></pattern>"
                "</patternList><virtualPatternList/><patternSequence><group><patternID>p</patternID></group></patternSequence></song>\n")
    rendered = os.path.join(work, f"{name}.wav")
    run(["h2cli", "-s", song, "-k", name, "-d", "auto", "-o", rendered], env)
    rate, channels = read_wav(rendered)
    half = rate // 2
    peaks = [max(max(abs(v) for v in channel[i * half:i * half + half // 2] or [0.0]) for channel in channels)
             for i in range(len(notes))]
    silent = [i for i, peak in enumerate(peaks) if peak < AUDIBLE and voiced[i]]
    figures = f"{len(notes)} instruments, quietest strike peaks at {min(peaks):.3f}"
    return not silent, figures + (f"; silent: {silent}" if silent else "")


def strip_namespaces(path):
    with open(path, encoding="utf-8") as f:
        return ET.fromstring(re.sub(r'\sxmlns(:\w+)?="[^"]*"', "", f.read()).encode("utf-8"))


def check_gm_song(written, name, work, env, data="/usr/share/hydrogen/data"):
    """Hydrogen's GM songs name instruments by place: each note of GM_kit_demo1 must reach the
    instrument of the same General MIDI note as in GMRockKit, sounding the pad of that note."""
    folder, _ = written
    demo = os.path.join(data, "demo_songs", "GM_kit_demo1.h2song")
    gm_notes = [int(i.find("midiOutNote").text)
                for i in strip_namespaces(os.path.join(data, "drumkits", "GMRockKit", "drumkit.xml")).find("instrumentList")]
    kit = strip_namespaces(os.path.join(folder, "drumkit.xml"))
    places = {}
    for instrument in kit.find("instrumentList"):
        layer = instrument.find("instrumentComponent/layer/filename")
        pad = int(layer.text[:2]) - 1 if layer is not None else None
        places[int(instrument.find("id").text)] = (int(instrument.find("midiOutNote").text), pad)
    song_notes = [int(n.text) for n in strip_namespaces(demo).iter("instrument") if n.text and n.text.strip().isdigit()]
    wrong = []
    for place in song_notes:
        note = gm_notes[place]
        if places.get(place, (None, None)) != (note, GM_NOTES.get(note)):
            wrong.append(place)
    rendered = os.path.join(work, f"{name}-demo1.wav")
    run(["h2cli", "-s", demo, "-k", name, "-d", "auto", "-o", rendered], env)
    rate, channels = read_wav(rendered)
    figures = f"GM_kit_demo1: {len(song_notes) - len(wrong)} of {len(song_notes)} notes on their drum, {len(channels[0]) / rate:.1f} s rendered"
    return not wrong, figures + (f"; wrong places {sorted(set(wrong))}" if wrong else "")


def check_sfz(written):
    sfz = written[0]
    folder = os.path.dirname(sfz)
    keys_of, pad, missing = {}, None, []
    for line in open(sfz, encoding="utf-8"):
        comment = re.match(r"// pad (\d+):", line)
        if comment:
            pad = int(comment.group(1)) - 1
            keys_of[pad] = set()
        line = line.split("//")[0]
        if line.startswith("<region>"):
            sample = line.split("sample=", 1)[1].strip()
            if not os.path.isfile(os.path.join(folder, sample)):
                missing.append(sample)
            single = re.search(r"\bkey=(\d+)", line)
            low, high = re.search(r"lokey=(\d+)", line), re.search(r"hikey=(\d+)", line)
            first, last = (int(single.group(1)),) * 2 if single else (int(low.group(1)), int(high.group(1)))
            keys_of[pad].update(range(first, last + 1))
    wrong = [p for p, keys in keys_of.items() if keys != {n for n, q in GM_NOTES.items() if q == p}]
    regions = sum(1 for line in open(sfz, encoding="utf-8") if line.startswith("<region>"))
    ok = not missing and not wrong and keys_of
    return ok, f"{len(keys_of)} pads, {regions} regions" + (f"; missing {missing}" if missing else "") + (
        f"; wrong keys on pads {wrong}" if wrong else "")


def check_samples(norvik, kits, seed, written, work, env):
    folder = written[0]
    files = sorted(f for f in os.listdir(folder) if f.endswith(".wav"))
    hits, start = [], 0
    for name in files:
        pad = int(name[:2]) - 1
        rate, channels = read_wav(os.path.join(folder, name))
        hits.append((pad, name, start, channels))
        # The next hit starts after this one has rung out, on a tick (25 frames at 48 kHz).
        start += (len(channels[0]) // 25 + 100) * 25
    midi = os.path.join(work, f"hits-{seed}.mid")
    write_midi(midi, [(s // 25, MAIN_NOTES[pad]) for pad, _, s, _ in hits])
    render = os.path.join(work, f"render-{seed}.wav")
    run([norvik, "render", "--folder", kits, "--gm-kit", "--seed", str(seed), "--midi", midi, "--out", render], env)
    _, rendered = read_wav(render)
    worst = 0.0
    for pad, name, s, channels in hits:
        for c in range(2):
            mine = channels[min(c, len(channels) - 1)]
            theirs = rendered[c][s:s + len(mine)]
            if len(theirs) != len(mine):
                return False, f"{name}: the render ends early"
            worst = max(worst, max(abs(a - b) for a, b in zip(mine, theirs)))
    return worst <= SAMPLE_TOLERANCE, f"{len(files)} pads, largest difference {worst:.2e}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--norvik", default="build/cli/norvik")
    parser.add_argument("--kits", default="/usr/share/hydrogen/data/drumkits")
    parser.add_argument("--seeds", type=int, default=10)
    arguments = parser.parse_args()
    norvik = os.path.abspath(arguments.norvik)

    failures = 0
    with tempfile.TemporaryDirectory(prefix="norvik-export-check-") as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        # One home for every run: the sample index analyses the kits once, and Hydrogen installs there.
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
        for seed in range(1, arguments.seeds + 1):
            for fmt in ("hydrogen", "sfz", "samples"):
                out = os.path.join(work, fmt)
                os.makedirs(out, exist_ok=True)
                written, left_out, seconds = export(norvik, arguments.kits, seed, fmt, out, env)
                if fmt == "hydrogen":
                    ok, figures = check_hydrogen(written, f"Seed {seed}", work, env)
                    song_ok, song_figures = check_gm_song(written, f"Seed {seed}", work, env)
                    ok, figures = ok and song_ok, figures + "; " + song_figures
                elif fmt == "sfz":
                    ok, figures = check_sfz(written)
                else:
                    ok, figures = check_samples(norvik, arguments.kits, seed, written, work, env)
                failures += not ok
                extra = f", {len(left_out)} left out" if left_out else ""
                print(f"seed {seed:2} {fmt:8} {'ok  ' if ok else 'FAIL'} export {seconds:5.2f} s{extra}; {figures}", flush=True)
                for line in left_out:
                    print(f"             {line}")
    print(f"{failures} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
