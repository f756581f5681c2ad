#!/usr/bin/python3
"""Measures Together on the drum kits Debian ships for Hydrogen, through `norvik render`.

For seeds 1 to N it reads the kit the command prints (pad, note, category, path) and reports:
  - pads without roles at --together 0 and 100: the share of a roll's pads from its most
    frequent kit (a kit being a folder below --kits);
  - GM kit mode at 0 and 100: the share of the pads whose role the roll's kit has (a file the
    library puts in that category) that come from it, the share of the labelled pads (kick,
    snare, hats, crash, ride) holding a file the kit's drumkit.xml labels as that instrument,
    and how many of the kits with a kick, a snare and a hat some roll was mostly made of;
  - a kit file locking pad 0 to one kit's kick, at 100: the share of the other pads from it;
  - every file linked into one flat folder under neutral names, at 0 and 100: the share of a
    roll's pads from its most frequent kit;
  - with --parts types: every file linked into a folder of its category under its own name
    (Kicks/, Snares/, ... as libraries sorted by type are), at 0 and 100, with and without
    --gm-kit: the share of a roll's pads from its most frequent kit;
  - with --baseline (a norvik built without Together), how many seeds give the same kit at
    --together 0 as the baseline does without the option, with and without --gm-kit.

    scripts/measure-together.py [--norvik build/cli/norvik] [--kits /usr/share/hydrogen/data/drumkits]
                                [--seeds 100] [--baseline OTHER/norvik]

Needs hydrogen-drumkits and hydrogen-drumkits-effects (and hydrogen-data for the labels).
The sample index lives in a scratch HOME kept between runs (printed), so only the first run
analyses the files.
"""

import argparse
import collections
import hashlib
import importlib.util
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

GM_ROLES = ["kick", "rim", "snare", "clap", "crash", "tom", "hat_closed", "tom", "hat_pedal", "tom", "hat_open", "ride"]
PAD_LABELS = {0: {"kick"}, 2: {"snare"}, 6: {"hat_closed"}, 8: {"hat_pedal", "hat_closed"}, 10: {"hat_open"},
              4: {"crash"}, 11: {"ride"}}
AUDIO = (".wav", ".flac", ".aif", ".aiff", ".mp3")


def load_labels(kits):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "measure-categories.py")
    spec = importlib.util.spec_from_file_location("measure_categories", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.labelled_files(kits)[0]


def instrument(label):
    """A label with the hi-hat's playing left out."""
    return "hat" if label.startswith("hat_") else label


def write_midi(path):
    """One kick at the start: the render is only wanted for the kit it prints."""
    track = bytes([0, 0x99, 36, 100, 60, 0x89, 36, 0, 0, 0xFF, 0x2F, 0])
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track)


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "\\": "\\"}[m.group(1)], field)


class Norvik:
    def __init__(self, program, home, scratch):
        self.program, self.scratch = program, scratch
        self.environment = dict(os.environ, HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.midi = os.path.join(scratch, "one.mid")
        write_midi(self.midi)

    def run(self, arguments):
        result = subprocess.run([self.program, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=self.environment)
        if result.returncode != 0:
            raise RuntimeError("norvik failed: " + result.stderr.decode("utf-8", "replace"))
        return result.stdout.decode("utf-8", "surrogateescape")

    def render(self, folder, seed, extra=()):
        """[(category, real path)] for pads 0 to 11."""
        out = self.run(["render", "--folder", folder, "--midi", self.midi, "--out", os.path.join(self.scratch, "out.wav"),
                        "--seed", str(seed), *extra])
        kit = []
        for line in out.splitlines():
            _, _, category, path = line.split("\t", 3)
            kit.append((category, os.path.realpath(unescape(path)) if path else ""))
        return kit

    def categories(self, folder):
        out = self.run(["classify", folder])
        return {os.path.realpath(unescape(path)): category
                for category, _, path in (line.split("\t", 2) for line in out.splitlines())}


def most_common_share(kit_names):
    counts = collections.Counter(name for name in kit_names if name)
    return max(counts.values()) / len(kit_names) if counts else 0.0


def mean(values):
    return sum(values) / len(values) if values else float("nan")


def flat_library(kits, folder):
    """Every audio file of the kits hard-linked (else copied) into folder as 00001.ext ...; the
    kit each came from."""
    os.makedirs(folder, exist_ok=True)
    origin = {}
    files = sorted(os.path.join(root, name) for root, _, names in os.walk(kits)
                   for name in names if name.lower().endswith(AUDIO))
    # A fixed shuffle, so neighbouring numbers are not neighbours in the kits.
    files.sort(key=lambda path: hashlib.md5(os.path.relpath(path, kits).encode()).hexdigest())
    for number, path in enumerate(files):
        target = os.path.join(folder, "%05d%s" % (number, os.path.splitext(path)[1].lower()))
        link_or_copy(path, target)
        origin[os.path.realpath(target)] = os.path.relpath(path, kits).split(os.sep)[0]
    return origin


def link_or_copy(path, target):
    """target as a hard link to path, else a copy of it; an existing target is kept."""
    if not os.path.exists(target):
        try:
            os.link(path, target)
        except OSError:
            subprocess.run(["cp", path, target], check=True)


def type_library(kits, folder, categories):
    """Every audio file of the kits hard-linked (else copied) into folder/<its category>/ under its
    own name (a second file of one name gets " 2", ...), as libraries sorted by type keep them;
    the kit each came from."""
    origin = {}
    for path in sorted(categories):
        if not path.startswith(kits + os.sep):
            continue
        target_folder = os.path.join(folder, categories[path])
        os.makedirs(target_folder, exist_ok=True)
        stem, extension = os.path.splitext(os.path.basename(path))
        target, number = os.path.join(target_folder, stem + extension), 1
        while os.path.exists(target) and not os.path.samefile(target, path):
            number += 1
            target = os.path.join(target_folder, "%s %d%s" % (stem, number, extension))
        link_or_copy(path, target)
        origin[os.path.realpath(target)] = os.path.relpath(path, kits).split(os.sep)[0]
    return origin


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--norvik", default="build/cli/norvik")
    parser.add_argument("--kits", default="/usr/share/hydrogen/data/drumkits")
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--baseline")
    parser.add_argument("--parts", default="roles,gm,locked,flat,baseline",
                        help="which measurements to make, comma-separated")
    parser.add_argument("--home", default=os.path.join(tempfile.gettempdir(), "norvik-measure-together-home"))
    arguments = parser.parse_args()

    kits = os.path.realpath(arguments.kits)
    os.makedirs(arguments.home, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="norvik-together-")
    norvik = Norvik(os.path.abspath(arguments.norvik), arguments.home, scratch)
    seeds = range(1, arguments.seeds + 1)
    print("scratch home %s" % arguments.home)

    def kit_of(path):
        return os.path.relpath(path, kits).split(os.sep)[0] if path.startswith(kits + os.sep) else ""

    categories = norvik.categories(kits)
    roles_of_kit = collections.defaultdict(set)
    for path, category in categories.items():
        roles_of_kit[kit_of(path)].add(category)
    labels = load_labels(kits)

    parts = arguments.parts.split(",")

    for together in (0, 100) if "roles" in parts else ():
        shares = [most_common_share([kit_of(path) for _, path in norvik.render(kits, seed, ["--together", str(together)])])
                  for seed in seeds]
        print("pads without roles, together %3d: %.1f %% of a roll's pads from one kit" % (together, 100 * mean(shares)))

    # The kits a GM roll could be made of: a kick, a snare and a hat, as the library puts them.
    whole_kits = sorted(kit for kit, roles in roles_of_kit.items()
                        if kit and {"kick", "snare"} <= roles and roles & {"hat_closed", "hat_open", "hat_pedal"})

    for together in (0, 100) if "gm" in parts else ():
        in_kit, right, right_instrument, drawn = [], [], [], collections.Counter()
        for seed in seeds:
            kit = norvik.render(kits, seed, ["--gm-kit", "--together", str(together)])
            chosen = collections.Counter(kit_of(path) for _, path in kit if path).most_common(1)[0][0]
            having = [kit_of(path) == chosen for pad, (_, path) in enumerate(kit) if GM_ROLES[pad] in roles_of_kit[chosen]]
            in_kit.append(mean(having))
            right.append(mean([labels.get(kit[pad][1], "unlabelled") in wanted for pad, wanted in PAD_LABELS.items()]))
            right_instrument.append(mean([instrument(labels.get(kit[pad][1], "unlabelled")) in {instrument(w) for w in wanted}
                                          for pad, wanted in PAD_LABELS.items()]))
            drawn[chosen] += 1
        print("GM kit mode, together %3d: %.1f %% of the pads whose role the kit has from it; %.1f %% of labelled pads right"
              " (%.1f %% the right instrument, a hi-hat of any playing for a hi-hat)"
              % (together, 100 * mean(in_kit), 100 * mean(right), 100 * mean(right_instrument)))
        print("  kits with a kick, a snare and a hat drawn: %d of %d; never: %s"
              % (sum(1 for kit in whole_kits if drawn[kit]), len(whole_kits),
                 ", ".join(kit for kit in whole_kits if not drawn[kit]) or "none"))
        print("  rolls per kit: " + ", ".join("%s %d" % item for item in sorted(drawn.items())))

    kicks = sorted(path for path, category in categories.items() if category == "kick" and kit_of(path))
    kits_with_kicks = sorted({kit_of(path) for path in kicks})
    locked_shares = []
    for seed in seeds if "locked" in parts else ():
        wanted = kits_with_kicks[seed % len(kits_with_kicks)]
        candidates = [path for path in kicks if kit_of(path) == wanted]
        locked = candidates[seed % len(candidates)]
        kit_file = os.path.join(scratch, "locked.json")
        with open(kit_file, "w") as out:
            json.dump({"samples": [locked] + [""] * 11, "locks": [True] + [False] * 11, "folderPath": kits}, out)
        kit = norvik.render(kits, seed, ["--together", "100", "--kit", kit_file])
        assert kit[0][1] == os.path.realpath(locked), "the locked pad kept its file"
        locked_shares.append(mean([kit_of(path) == wanted for _, path in kit[1:]]))
    if locked_shares:
        print("a locked kick, together 100: %.1f %% of the other pads from its kit" % (100 * mean(locked_shares)))

    flat = os.path.join(arguments.home, "flat")
    origin = flat_library(kits, flat) if "flat" in parts else {}
    for together in (0, 100) if "flat" in parts else ():
        shares = [most_common_share([origin.get(path, "") for _, path in norvik.render(flat, seed, ["--together", str(together)])])
                  for seed in seeds]
        print("one flat folder, together %3d: %.1f %% of a roll's pads from one kit" % (together, 100 * mean(shares)))

    typed = os.path.join(arguments.home, "types")
    typed_origin = type_library(kits, typed, categories) if "types" in parts else {}
    for together in (0, 100) if "types" in parts else ():
        for extra in ([], ["--gm-kit"]):
            shares = [most_common_share([typed_origin.get(path, "") for _, path in
                                         norvik.render(typed, seed, ["--together", str(together)] + extra)])
                      for seed in seeds]
            print("folders by type, %s, together %3d: %.1f %% of a roll's pads from one kit"
                  % ("GM kit mode" if extra else "no roles", together, 100 * mean(shares)))

    if arguments.baseline and "baseline" in parts:
        baseline = Norvik(os.path.abspath(arguments.baseline), arguments.home, scratch)
        for extra in ([], ["--gm-kit"]):
            same = sum(norvik.render(kits, seed, extra + ["--together", "0"]) == baseline.render(kits, seed, extra)
                       for seed in seeds)
            print("together 0 %s: %d of %d seeds give the baseline's kit" % (" ".join(extra) or "(no roles)", same, len(seeds)))

    return 0


if __name__ == "__main__":
    sys.exit(main())
