#!/usr/bin/python3
"""Measures `norvik classify` against the labelled drum kits Debian ships for Hydrogen.

Each kit's drumkit.xml names its instruments and their layer files: the instrument's name is the
label of every file it plays. The names are mapped to Norvik's categories by the rules below;
instruments whose kind the name leaves open are dropped, and so are files that two instruments
of different kinds share. Prints precision and recall per category and per coarse group, and
the overall accuracy, with the file names used and with the sound alone (--ignore-names).

Needs hydrogen-drumkits, hydrogen-drumkits-effects and hydrogen-data installed, and a built
norvik (build/cli/norvik by default).
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

CATEGORIES = ["kick", "snare", "clap", "rim", "hat_closed", "hat_open", "hat_pedal", "tom",
              "crash", "ride", "cymbal", "perc", "other"]

COARSE_GROUPS = [
    ("kick", {"kick"}),
    ("snare+clap+rim", {"snare", "clap", "rim"}),
    ("hats", {"hat_closed", "hat_open", "hat_pedal"}),
    ("toms", {"tom"}),
    ("cymbals", {"crash", "ride", "cymbal"}),
]

UNNAMED = "unnamed"    # empty names, bare numbers, "Sample: file.flac", a note name alone
AMBIGUOUS = "ambiguous"

# Kits whose every instrument is one kind of sound, whatever its name says.
KIT_LABELS = {
    "belofilms_GuitarStrums": "other",  # guitar chords, named after their keys
}

PERCUSSION = (r"cowbell|bell|shaker|tambourine|conga|bongo|clave|woodblock|maraca|cajon|agogo|"
              r"djembe|sangban|dununba|kenkeni|whistle|snap|waterglass|percussion")

# (pattern, category) in order; the first pattern found in the lower-case name decides.
# A category of None drops the instrument as ambiguous.
NAME_RULES = [
    (r"\b(zap|fx)\b", "other"),
    (r"hat|\bhh\b|\bohh\b", "hat"),  # refined by hat_label()
    (r"kick|bass ?drum", "kick"),
    (r"crash.*ride|ride.*crash", None),  # crash/ride cymbals, or a ride stroke on a crash
    (r"stick|rim ?click", "rim"),
    (r"snare", "snare"),
    (r"clap", "clap"),
    (r"\btom", "tom"),
    (r"crash", "crash"),
    (r"ride", "ride"),
    (r"china|splash|cymbal", "cymbal"),
    (r"paiste bell", None),  # a cymbal maker's bell: a ride's bell or a bell of its own
    (PERCUSSION, "perc"),
]


def hat_label(name):
    if re.search(r"swish|choke|free", name):
        return None  # neither open nor closed
    if re.search(r"pedal|foot|\bpd\b", name):
        return "hat_pedal"
    if re.search(r"open|semi|\bop\b|\bohh\b", name):
        return "hat_open"
    return "hat_closed"


def label(kit, instrument_name):
    if kit in KIT_LABELS:
        return KIT_LABELS[kit]

    name = instrument_name.strip().lower()
    name = re.sub(r"^[a-g]#?\d\s*-\s*", "", name)  # "c#3 - stick"

    if not name or re.fullmatch(r"[\d\s]*", name) or name.startswith("sample:"):
        return UNNAMED

    for pattern, category in NAME_RULES:
        if re.search(pattern, name):
            if category == "hat":
                category = hat_label(name)
            return category if category is not None else AMBIGUOUS

    return AMBIGUOUS


def local_tag(element):
    return element.tag.rsplit("}", 1)[-1]


def labelled_files(kits_folder):
    """Path to category for every file a labelled instrument plays, and counts of what was dropped."""
    labels = {}
    conflicting = set()
    dropped = collections.Counter()

    for kit in sorted(os.listdir(kits_folder)):
        xml_path = os.path.join(kits_folder, kit, "drumkit.xml")
        if not os.path.isfile(xml_path):
            continue

        for instrument in ElementTree.parse(xml_path).getroot().iter():
            if local_tag(instrument) != "instrument":
                continue

            name = next((child.text or "" for child in instrument if local_tag(child) == "name"), "")
            files = [element.text for element in instrument.iter()
                     if local_tag(element) == "filename" and element.text]
            category = label(kit, name)

            if category in (UNNAMED, AMBIGUOUS):
                dropped[category + " instruments"] += 1
                dropped[category + " instruments' files"] += len(files)
                continue

            for file_name in files:
                path = os.path.realpath(os.path.join(kits_folder, kit, file_name))
                if not os.path.isfile(path):
                    dropped["missing files"] += 1
                elif labels.get(path, category) != category:
                    conflicting.add(path)
                else:
                    labels[path] = category

    for path in conflicting:
        del labels[path]
    dropped["files shared by instruments of different kinds"] = len(conflicting)
    return labels, dropped


def classify(norvik, kits_folder, ignore_names):
    command = [norvik, "classify"] + (["--ignore-names"] if ignore_names else []) + [kits_folder]
    output = subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    decided = {}

    for line in output.decode("utf-8", "surrogateescape").splitlines():
        category, source, escaped = line.split("\t", 2)
        path = re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "\\": "\\"}[m.group(1)], escaped)
        decided[os.path.realpath(path)] = (category, source)

    return decided


def ratio(part, whole):
    return "%6.1f%%" % (100.0 * part / whole) if whole else "      -"


def report(title, labels, decided, groups):
    print("\n== %s" % title)
    print("%-16s %7s %7s %9s %9s" % ("", "files", "chosen", "precision", "recall"))

    for group_name, members in groups:
        truth = {path for path, category in labels.items() if category in members}
        chosen = {path for path in labels if decided[path][0] in members}
        right = truth & chosen  # in a coarse group, any member for any member is right
        print("%-16s %7d %7d %9s %9s" % (group_name, len(truth), len(chosen),
                                         ratio(len(right), len(chosen)), ratio(len(right), len(truth))))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--norvik", default=os.path.join(root, "build", "cli", "norvik"))
    parser.add_argument("--kits", default="/usr/share/hydrogen/data/drumkits")
    parser.add_argument("--errors", action="store_true", help="list every file the names got wrong")
    arguments = parser.parse_args()

    labels, dropped = labelled_files(arguments.kits)
    print("Labelled files: %d" % len(labels))
    for reason, count in sorted(dropped.items()):
        print("  dropped: %d %s" % (count, reason))
    print("  per category: " + ", ".join("%s %d" % (c, n) for c, n in
                                          sorted(collections.Counter(labels.values()).items(),
                                                 key=lambda item: CATEGORIES.index(item[0]))))

    category_groups = [(category, {category}) for category in CATEGORIES]

    for title, ignore_names in (("with names", False), ("sound alone (--ignore-names)", True)):
        decided = classify(arguments.norvik, arguments.kits, ignore_names)
        missing = [path for path in labels if path not in decided]
        if missing:
            sys.exit("norvik did not list %d labelled files, e.g. %s" % (len(missing), missing[0]))

        report(title + ": per category", labels, decided, category_groups)
        report(title + ": coarse groups", labels, decided, COARSE_GROUPS)

        if not ignore_names:
            # The names' own share: files the sound decided count as not chosen.
            by_names_only = {path: (category if source != "audio" else "(sound)", source)
                             for path, (category, source) in decided.items()}
            report("names alone, per category", labels, by_names_only, category_groups)

        right = sum(1 for path, category in labels.items() if decided[path][0] == category)
        print("overall accuracy: %s (%d of %d)" % (ratio(right, len(labels)).strip(), right, len(labels)))

        by_names = [path for path in labels if decided[path][1] != "audio"]
        if by_names:
            right_by_names = sum(1 for path in by_names if decided[path][0] == labels[path])
            print("decided by names: %d of %d files (%s), right: %s (%d)"
                  % (len(by_names), len(labels), ratio(len(by_names), len(labels)).strip(),
                     ratio(right_by_names, len(by_names)).strip(), right_by_names))

        if arguments.errors and not ignore_names:
            print("\nwrong by names (label, decided, path):")
            for path in sorted(by_names):
                if decided[path][0] != labels[path]:
                    print("  %-10s %-10s %s" % (labels[path], decided[path][0], os.path.relpath(path, arguments.kits)))


if __name__ == "__main__":
    main()
