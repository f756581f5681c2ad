#!/usr/bin/python3
"""Measures how Norvik names electronic drums, source by source, against the acoustic kits.

    scripts/measure-electronic.py [--norvik build/cli/norvik] [--dump build/bench/NorvikFeatureDump]

The sources are those scripts/fit-sound-classifier.py fits on: the synthesised drum-machine
kits (scripts/make-electronic-kits.py), the kits of Debian's sonic-pi-samples and lmms-common
(scripts/make-sample-kits.py), Hydrogen's electronic kits, and Hydrogen's other kits together as
the acoustic kits. For each, `norvik classify` as scripts/measure-categories.py runs it: every
labelled file's category right with the file names and by the sound alone. The command's model
was fitted on Hydrogen's kits, so its by-sound figures on them are not held out; the held-out ones follow,
from scripts/fit-sound-classifier.py --no-write: each source classified by a model fitted without
it, and the acoustic kits each without itself.

Needs python3-numpy, sox and a built norvik and feature-dump program.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HYDROGEN_KITS = "/usr/share/hydrogen/data/drumkits"
ELECTRONIC_KITS = ["TR808EmulationKit", "HardElectro1", "ElectricEmpireKit"]


def link_kits(folder, names):
    """A folder holding links to the named Hydrogen kits: measure-categories.py reads a folder of kits."""
    os.makedirs(folder)
    for name in names:
        os.symlink(os.path.join(HYDROGEN_KITS, name), os.path.join(folder, name))
    return folder


def accuracies(scripts, norvik, kits):
    """(with names, sound alone): measure-categories.py's overall accuracy lines."""
    output = subprocess.run([sys.executable, os.path.join(scripts, "measure-categories.py"), "--norvik", norvik,
                             "--kits", kits], check=True, capture_output=True, text=True).stdout
    return re.findall(r"overall accuracy: (\S+) \((\d+) of (\d+)\)", output)


def main():
    repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    scripts = os.path.join(repository, "scripts")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--norvik", default=os.path.join(repository, "build", "cli", "norvik"))
    parser.add_argument("--dump", default=os.path.join(repository, "build", "bench", "NorvikFeatureDump"))
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(scripts, "make-electronic-kits.py"),
                        os.path.join(folder, "synthesised")], check=True)
        subprocess.run([sys.executable, os.path.join(scripts, "make-sample-kits.py"), folder], check=True,
                       stdout=subprocess.DEVNULL)
        sources = [(name, os.path.join(folder, name)) for name in ("synthesised", "sonic-pi", "lmms")
                   if os.path.isdir(os.path.join(folder, name))]
        sources += [(kit, link_kits(os.path.join(folder, "hydrogen", kit), [kit])) for kit in ELECTRONIC_KITS]
        acoustic = sorted(kit for kit in os.listdir(HYDROGEN_KITS) if kit not in ELECTRONIC_KITS
                          and os.path.isfile(os.path.join(HYDROGEN_KITS, kit, "drumkit.xml")))
        sources.append(("acoustic kits", link_kits(os.path.join(folder, "acoustic"), acoustic)))

        print("`norvik classify`, every labelled file's category right:")
        print("  %-20s %7s %22s %22s" % ("source", "files", "with names", "by sound alone"))
        for name, kits in sources:
            (named, right_named, total), (sound, right_sound, _) = accuracies(scripts, arguments.norvik, kits)
            print("  %-20s %7s %12s (%4s) %16s (%4s)" % (name, total, named, right_named, sound, right_sound))

    print("\nHeld out, by sound alone (scripts/fit-sound-classifier.py --no-write):")
    output = subprocess.run([sys.executable, os.path.join(scripts, "fit-sound-classifier.py"), "--no-write",
                             "--dump", arguments.dump], check=True, capture_output=True, text=True).stdout
    print(output[output.index("held out, by sound alone:"):].rstrip())


if __name__ == "__main__":
    main()
