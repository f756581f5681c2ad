#!/usr/bin/python3
"""Gathers the named drum-machine and electronic one-shots that Debian's sample packages install
into labelled kits: a folder per package, holding one kit (a copy of the files and a drumkit.xml
naming each file's instrument as Debian's Hydrogen kits do), so that
scripts/fit-sound-classifier.py and scripts/measure-categories.py can judge Norvik on them.

    scripts/make-sample-kits.py OUT

writes OUT/sonic-pi/Sonic Pi Samples and OUT/lmms/LMMS Drums, from the packages that are
installed (sonic-pi-samples, lmms-common). Each file is labelled by its name alone, by the
rules below (the first that matches wins; a file no rule names is left out): loops, ambiences,
basses, guitars, rolls, vinyl noises and the like say nothing about a drum kit's sounds, and
"drum_cymbal_hard" could be a crash or a hat played hard, "elec_bell" an effect or percussion,
and "snare_rim" a rim shot (a snare) or a rim click. Sonic Pi's tabla strokes are left out too:
recordings of a hand drum, not electronic material, and most of its files. The instrument names
written are the plain names of the categories ("Kick", "Closed Hat", "Percussion", "FX"...).
Norvik plays no Ogg Vorbis, so .ogg files are written as WAV files of the same name by sox
(Debian's sox); the few sox cannot read (a WAV header around Vorbis data) are left out.
"""

import argparse
import os
import re
import shutil
import subprocess
import xml.sax.saxutils

PACKAGES = [
    ("sonic-pi", "Sonic Pi Samples", "/usr/share/sonic-pi/samples", [
        (r"^(bd_|drum_bass_|drum_heavy_kick|elec_(hollow|soft)_kick)", "kick"),
        (r"^(sn_|drum_snare_|elec_\w*snare)", "snare"),
        (r"^drum_cymbal_closed", "hat_closed"),
        (r"^drum_cymbal_open", "hat_open"),
        (r"^drum_cymbal_pedal", "hat_pedal"),
        (r"^(drum_splash_|elec_cymbal)", "cymbal"),
        (r"^(drum_tom_|elec_fuzz_tom)", "tom"),
        (r"^(drum_cowbell|elec_triangle|elec_wood|perc_snap)", "perc"),
        (r"^elec_(beep|blip|blup|bong|flip|ping|plip|pop|tick|twang|twip)", "other"),
    ]),
    ("lmms", "LMMS Drums", "/usr/share/lmms/samples/drums", [
        (r"^(bassdrum|kick)", "kick"),
        (r"^snare_rim", None),
        (r"^(nasty_rim|rim|sidestick)", "rim"),
        (r"^snare|^nasty_snare", "snare"),
        (r"^clap", "clap"),
        (r"^hihat_closed", "hat_closed"),
        (r"^hihat_opened", "hat_open"),
        (r"^hihat_foot", "hat_pedal"),
        (r"^tom", "tom"),
        (r"^crash", "crash"),
        (r"^ride", "ride"),
        (r"^(clav|shaker|wood)", "perc"),
        (r"^zap", "other"),
    ]),
]

INSTRUMENT_NAMES = {"kick": "Kick", "snare": "Snare", "clap": "Clap", "rim": "Rim Click",
                    "hat_closed": "Closed Hat", "hat_open": "Open Hat", "hat_pedal": "Pedal Hat",
                    "tom": "Tom", "crash": "Crash", "ride": "Ride", "cymbal": "Cymbal",
                    "perc": "Percussion", "other": "FX"}


def label(rules, file_name):
    for pattern, category in rules:
        if re.search(pattern, file_name.lower()):
            return category  # None: the name leaves the kind open
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    arguments = parser.parse_args()

    for source, kit, folder, rules in PACKAGES:
        if not os.path.isdir(folder):
            print("not installed, left out:", folder)
            continue

        destination = os.path.join(arguments.out, source, kit)
        os.makedirs(destination, exist_ok=True)
        instruments = []

        for file_name in sorted(os.listdir(folder)):
            category = label(rules, file_name)
            if category is None or not re.search(r"\.(wav|flac|ogg)$", file_name):
                continue
            if file_name.lower().endswith(".ogg"):
                file_name_out = file_name[:-4] + ".wav"
                converted = subprocess.run(["sox", os.path.join(folder, file_name), os.path.join(destination, file_name_out)],
                                           stderr=subprocess.DEVNULL)
                if converted.returncode != 0:
                    print("sox cannot read it, left out:", file_name)
                    continue
                file_name = file_name_out
            else:
                shutil.copyfile(os.path.join(folder, file_name), os.path.join(destination, file_name))
            instruments.append("<instrument><name>%s</name><layer><filename>%s</filename></layer></instrument>"
                               % (INSTRUMENT_NAMES[category], xml.sax.saxutils.escape(file_name)))

        with open(os.path.join(destination, "drumkit.xml"), "w") as out:
            out.write("<drumkit_info><name>%s</name><instrumentList>%s</instrumentList></drumkit_info>\n"
                      % (kit, "".join(instruments)))
        print("%s: %d files" % (destination, len(instruments)))


if __name__ == "__main__":
    main()
