#!/usr/bin/python3
"""Fits the sound classifier on acoustic and electronic drums from Debian; writes its constants.

    scripts/fit-sound-classifier.py [--dump build/bench/NorvikFeatureDump]
                                    [--kits /usr/share/hydrogen/data/drumkits]
                                    [--output source/library/SoundClassifierModel.h]
                                    [--no-write] [--acoustic-only] [--nested]

The sources: Hydrogen's kits, and three electronic sources made in a temporary folder, the
drum-machine kits that scripts/make-electronic-kits.py synthesises (SYNTHESISED_KITS kits) and
the kits scripts/make-sample-kits.py gathers from Debian's sonic-pi-samples and lmms-common (a
package not installed gives none). Every kit's drumkit.xml names its instruments and their
layer files; hand-written rules map the instrument names to categories and drop the ones that
say too little. The feature-dump program measures every file. The model is a multinomial
logistic regression on standardised features over the drum categories, perc and, learnt from
the electronic sources alone, other (their zaps, blips and beeps), every category weighing the
same. Before the final fit on everything, each group in turn is held out and classified by a
model fitted on the others: each Hydrogen kit on its own, and each electronic source whole (the
synthesised kits share their recipes, so one of them held out alone would be judged by its
twins). This is done for each strength of regularisation in REGULARISATIONS; the strength with
the most files right exactly is kept. (Before other was learnt, the most files right on the
five coarse groups (kick; snare, clap and rim; hats; toms; cymbals) chose; they cannot see perc
and other, which the model now answers, and would choose 0.03, with 66.1% of the acoustic kits'
files right exactly held out against 71.3%; the groups SoundClassifier decides first, perc and
other among them, would choose 0.01, with 69.1%.) That choice is made on the held-out groups,
so its figures are slightly optimistic; --nested also measures the whole fit with the strength
chosen without each held-out group. The held-out figures are printed on the coarse groups, on
the drum categories exactly, and on all 13 categories; then for the acoustic kits alone
(Hydrogen's kits but ELECTRONIC_KITS), and for each electronic source (ELECTRONIC_KITS each a
source of its own) exactly and on the coarse groups. Like SoundClassifier, the model answers
the coarse group (or perc, or other) it believes most in total, then that group's likeliest
category. --acoustic-only fits as before the electronic sources: Hydrogen's kits alone, without
other.

The constants in SoundClassifierModel.h are --acoustic-only's: fitted with the electronic
sources, the acoustic kits lose on the five coarse groups held out (figures below), and the
acoustic kits' figures are not to fall. Run without it to measure the joint fit.

Held out, with the electronic sources the acoustic kits have 71.3% of their files right exactly
against 69.9% (454 against 445 of 637: more perc is found), 76.8% against 77.5% on the drum
categories exactly and 88.7% against 91.4% on the five coarse groups (462 against 476 of 521),
while the electronic sources gain (exactly / coarse groups, against the fit on Hydrogen's kits
alone): synthesised 64.8 / 72.1% (62.5 / 72.1%), sonic-pi 62.7 / 85.7% (59.3 / 81.0%), lmms
69.6 / 80.0% (62.3 / 76.7%), ElectricEmpireKit 65.4 / 73.9% (65.4 / 69.6%), HardElectro1 64.3 /
81.8% (57.1 / 72.7%), TR808EmulationKit 68.8 / 83.3% (75.0 / 75.0%). At 0.01 the electronic
sources gain more on the coarse groups (synthesised 84.6%, sonic-pi 88.1%, lmms 81.7%) and the
acoustic kits lose more. Tried with the electronic sources (a synthesised set that still held
pedal hats) and not kept, as none kept the acoustic kits' figures and none gained more on the
electronic ones: weighing an electronic file 0.05 to 0.3 of an acoustic one (acoustic 89.6% to
90.6% on the coarse groups, the electronic gains shrinking with the weight); no other (89.3%);
a separate class for every category's electronic sounds (89.4%); leaving one category's
electronic sounds out of the fit (87.3% to 89.6%); a smaller prior for other; input limits of 4
and 6; a one-hidden-layer network of 16 units (86.6%); and, one at a time and together,
features of the long tail and of tone against noise: the ratio of the zero-crossing rates in
the first 30 ms and from 60 to 200 ms (a sine's pitch glide), the flatness of the strike and of
the body apart, the body's strongest peak over its mean power, the level 0.1 and 0.3 s after
the onset, the change in the share above 5 kHz from strike to body (87.3% to 90.2%, no
electronic source gaining more than two files).

Before the electronic sources, tried held out by kit and not kept: none beat this model's 89.9%
on the five coarse groups (the best of each scored 82% to 90.3%, within the spread of the
choice itself). 14 more features (band levels in three windows after the strike, the strike's
pitch glide, the body's flatness); training also on the same files retuned by three semitones
and with the top 6 dB darker or brighter; training also on the drum samples of Debian's General
MIDI SoundFonts (315 files), or on the named drum samples of Debian's sonic-pi-samples and
lmms-common (118 files); features relative to the kit's median; a one-hidden-layer network,
random forests, extra trees, gradient boosting and an RBF support-vector machine; a loss on the
coarse groups; weights per kit or per instrument. Shuffling files into ten folds regardless of
kit scores 93.6%.

Needs python3-numpy. Deterministic: the same files give the same constants.
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import numpy

CATEGORIES = ["kick", "snare", "clap", "rim", "hat_closed", "hat_open", "hat_pedal", "tom",
              "crash", "ride", "cymbal", "perc", "other"]

ENUMERATORS = {"kick": "kick", "snare": "snare", "clap": "clap", "rim": "rim",
               "hat_closed": "hatClosed", "hat_open": "hatOpen", "hat_pedal": "hatPedal",
               "tom": "tom", "crash": "crash", "ride": "ride", "cymbal": "cymbal",
               "perc": "perc", "other": "other"}

COARSE_GROUPS = {"kick": "kick", "snare": "snare/clap/rim", "clap": "snare/clap/rim",
                 "rim": "snare/clap/rim", "hat_closed": "hats", "hat_open": "hats",
                 "hat_pedal": "hats", "tom": "toms", "crash": "cymbals", "ride": "cymbals",
                 "cymbal": "cymbals"}
COARSE_ORDER = ["kick", "snare/clap/rim", "hats", "toms", "cymbals"]

# The model names drums and percussion. Other sounds are too varied to learn from these kits
# (nearly all are one kit of guitar chords, so held out by kit nothing would be learnt):
# SoundClassifier answers other for recordings of several hits by rule, and names find the rest.
FITTED_CATEGORIES = set(COARSE_GROUPS) | {"perc"}

# Hydrogen's kits of drum machines and synthesised sounds: each an electronic source of its own.
ELECTRONIC_KITS = {"TR808EmulationKit", "HardElectro1", "ElectricEmpireKit"}

# The synthesised source: scripts/make-electronic-kits.py's kits.
SYNTHESISED_KITS = 8
SYNTHESISED_SEED = 1



def is_trainable(label, electronic, fit_effects):
    """Electronic effects (zaps, blips, beeps) are one-shots of a kind of their own, and the
    model learns them as other; the acoustic kits' other sounds are not (see FITTED_CATEGORIES)."""
    return label in FITTED_CATEGORIES or (fit_effects and electronic and label == "other")

# Kits whose every instrument is of one kind whatever it is called.
WHOLE_KIT_CATEGORIES = {"belofilms_GuitarStrums": "other", "circAfrique v4": "perc"}

# (pattern, category or None to drop), first match wins; matched against the lower-case name.
NAME_RULES = [
    (r"^\d+$|^none$|^sample:|^[a-g]#?\d - *$", None),   # unnamed slots and loop slices
    (r"snare roll|super opaco|hat free|hat low|hat ring|side o?hh|choke|crash/ride|ride-crash"
     r"|finger snap|^click$|^(varibreaks )?drum \d", None),              # ambiguous
    (r"zap|\bfx\b|blip|whistle", "other"),
    (r"cowbell|conga|bongo|shaker|tambourine|maraca|clave|woodblock|agogo|cajon|djembe"
     r"|waterglass|percussion", "perc"),
    (r"kick|bass ?drum|\bbd\b", "kick"),
    (r"clap", "clap"),
    (r"rim ?click|side ?stick|\bstick\b", "rim"),
    (r"snare", "snare"),
    (r"(hat|hh).*(pedal|\bpd\b)|pedal (hh|hat)", "hat_pedal"),
    (r"(hat|hh).*(open|\bop\b|semi|swish)|open (hh|hat)", "hat_open"),
    (r"(hat|hh).*(closed|\bcl\b)|closed (hh|hat)", "hat_closed"),
    (r"\btom", "tom"),
    (r"crash", "crash"),
    (r"ride|\bbell\b", "ride"),
    (r"splash|china|cymbal", "cymbal"),
]


def category_for_name(name):
    lowered = " ".join(name.lower().split())
    for pattern, category in NAME_RULES:
        if re.search(pattern, lowered):
            return category, True
    return None, False


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def labelled_files(kits_folder, dropped):
    """[(kit, instrument, category, path)]; dropped counts the instruments left out by reason."""
    files, seen = [], set()
    for kit in sorted(os.listdir(kits_folder)):
        document = os.path.join(kits_folder, kit, "drumkit.xml")
        if not os.path.isfile(document):
            continue
        root = ElementTree.parse(document).getroot()
        for instrument in root.iter():
            if local_name(instrument.tag) != "instrument":
                continue
            name = next((child.text or "" for child in instrument if local_name(child.tag) == "name"), "")
            paths = [element.text for element in instrument.iter()
                     if local_name(element.tag) == "filename" and element.text]
            if not paths:
                continue
            if kit in WHOLE_KIT_CATEGORIES:
                category, matched = WHOLE_KIT_CATEGORIES[kit], True
            else:
                category, matched = category_for_name(name)
            if category is None:
                dropped["ambiguous or unnamed" if matched else "no rule"] += 1
                continue
            for path in paths:
                full = os.path.join(kits_folder, kit, path)
                if os.path.isfile(full) and full not in seen:
                    seen.add(full)
                    files.append((kit, name, category, full))
    return files


def measure(dump, paths):
    result = subprocess.run([dump], input="\n".join(paths) + "\n", capture_output=True,
                            text=True, check=True)
    features = {}
    for line in result.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) >= 2 and parts[1] != "-":
            features[parts[0]] = [float(value) for value in parts[1].split()]
    return features


def fit_softmax(x, labels, weights_in, num_classes, regularisation, iterations=500):
    """Multinomial logistic regression with an L2 penalty on the weights (not the biases), by
    accelerated full-batch gradient descent (FISTA, a fixed number of steps, so deterministic);
    every class weighs the same in total, shared out among its files by weights_in."""
    count, width = x.shape
    targets = numpy.zeros((count, num_classes))
    targets[numpy.arange(count), labels] = 1.0
    class_weights = numpy.maximum(targets.T @ weights_in, 1e-12)
    sample_weights = weights_in / class_weights[labels] / num_classes
    inputs = numpy.hstack([x, numpy.ones((count, 1))])  # the last column carries the biases
    penalised = numpy.append(numpy.ones(width), 0.0)
    # The loss's curvature is at most half the largest eigenvalue of the weighted inputs' scatter.
    step = 1.0 / (0.5 * numpy.linalg.eigvalsh(inputs.T @ (inputs * sample_weights[:, None])).max() + regularisation)
    current = numpy.zeros((num_classes, width + 1))
    lookahead, momentum = current.copy(), 1.0
    for _ in range(iterations):
        scores = inputs @ lookahead.T
        scores -= scores.max(axis=1, keepdims=True)
        probabilities = numpy.exp(scores)
        probabilities /= probabilities.sum(axis=1, keepdims=True)
        gradient = ((probabilities - targets) * sample_weights[:, None]).T @ inputs + regularisation * lookahead * penalised
        following = lookahead - step * gradient
        next_momentum = (1.0 + numpy.sqrt(1.0 + 4.0 * momentum * momentum)) / 2.0
        lookahead = following + (momentum - 1.0) / next_momentum * (following - current)
        current, momentum = following, next_momentum
    return current[:, :-1], current[:, -1]


class Model:
    def __init__(self, x, labels, weights, classes, regularisation):
        self.classes = classes
        self.means = x.mean(axis=0)
        self.scales = numpy.maximum(x.std(axis=0), 1e-6)
        index = {category: i for i, category in enumerate(classes)}
        self.weights, self.biases = fit_softmax(self.standardise(x), numpy.array([index[c] for c in labels]),
                                                weights, len(classes), regularisation)

    def standardise(self, x):
        return numpy.clip((x - self.means) / self.scales, -INPUT_LIMIT, INPUT_LIMIT)

    def predict(self, x):
        """As SoundClassifier decides: the coarse group (or perc) the model believes most in
        total, then that group's likeliest category."""
        scores = self.standardise(x) @ self.weights.T + self.biases
        probabilities = numpy.exp(scores - scores.max(axis=1, keepdims=True))
        groups = [COARSE_GROUPS.get(c, c) for c in self.classes]
        predictions = []
        for row in probabilities:
            totals = collections.defaultdict(float)
            for group, probability in zip(groups, row):
                totals[group] += probability
            best = max(totals, key=totals.get)
            predictions.append(max((p, c) for c, g, p in zip(self.classes, groups, row) if g == best)[1])
        return predictions


def fitted_categories(labels):
    return [c for c in CATEGORIES if c in set(labels)]


# Standardised inputs are held within this many spreads of the mean, in the fit and in
# SoundClassifier: a sound unlike any in the kits (a pure synthetic tone, whose empty mel bands
# give extreme cepstral values) must not push the linear scores without bound.
INPUT_LIMIT = 3.0

# Strengths of the L2 penalty tried, strongest first (the first wins a tie); the mean loss per
# file is of order 1.
REGULARISATIONS = [1.0, 0.3, 0.1, 0.03, 0.01, 0.003]

# SoundFeatures::toScaledVector() holds log2 (hitCount + 1) here; SoundClassifier answers other,
# before asking the model, for this many hits or more (minHitsOfRecording).
HIT_COUNT_COLUMN = 24
MIN_HITS_OF_RECORDING = 3


def is_recording(scaled):
    return 2.0 ** scaled[HIT_COUNT_COLUMN] - 1.0 >= MIN_HITS_OF_RECORDING - 1e-3


def held_out_predictions(kits, x, labels, weights, trainable, regularisation):
    """What SoundClassifier would answer for each group's files (a kit, or an electronic source), fitted
    on the other groups."""
    predictions = [None] * len(labels)
    for kit in sorted(set(kits)):
        train = [i for i, k in enumerate(kits) if k != kit and trainable[i]]
        test = [i for i, k in enumerate(kits) if k == kit]
        classes = fitted_categories([labels[i] for i in train])
        model = Model(x[train], [labels[i] for i in train], weights[train], classes, regularisation)
        for i, predicted in zip(test, model.predict(x[test])):
            predictions[i] = "other" if is_recording(x[i]) else predicted
    return predictions


def choose_regularisation(kits, x, labels, weights, trainable, candidates, verbose=False):
    """The strength whose group-by-group held-out predictions are most often exactly right, as
    scripts/measure-categories.py counts them, and those predictions."""
    best = None
    for regularisation in candidates:
        predictions = held_out_predictions(kits, x, labels, weights, trainable, regularisation)
        correct = sum(truth == guess for truth, guess in zip(labels, predictions))
        if verbose:
            print(f"regularisation {regularisation}: {correct} right exactly")
        if best is None or correct > best[0]:
            best = (correct, regularisation, predictions)
    return best[1], best[2]


def nested_predictions(kits, x, labels, weights, trainable, candidates):
    """Held-out predictions with the choice of regularisation made without the held-out kit:
    chosen by the other kits' own kit-by-kit figures. An honest measure of the whole fit."""
    predictions = [None] * len(labels)
    for kit in sorted(set(kits)):
        others = [i for i, k in enumerate(kits) if k != kit]
        regularisation, _ = choose_regularisation([kits[i] for i in others], x[others], [labels[i] for i in others],
                                                  weights[others], [trainable[i] for i in others], candidates)
        train = [i for i in others if trainable[i]]
        test = [i for i, k in enumerate(kits) if k == kit]
        model = Model(x[train], [labels[i] for i in train], weights[train],
                      fitted_categories([labels[i] for i in train]), regularisation)
        for i, predicted in zip(test, model.predict(x[test])):
            predictions[i] = "other" if is_recording(x[i]) else predicted
        print(f"  without {kit}: regularisation {regularisation}")
    return predictions


def coarse_pairs(labels, predictions):
    return [(COARSE_GROUPS[truth], COARSE_GROUPS.get(guess, guess))
            for truth, guess in zip(labels, predictions) if truth in COARSE_GROUPS]


def report(labels, predictions):
    pairs = coarse_pairs(labels, predictions)
    correct = sum(truth == guess for truth, guess in pairs)
    print(f"held out by kit, five coarse groups: {correct}/{len(pairs)} = {100.0 * correct / len(pairs):.1f}%")
    print(f"  {'group':<16}{'files':>6}{'precision':>11}{'recall':>8}")
    for group in COARSE_ORDER:
        true_positive = sum(t == group and g == group for t, g in pairs)
        actual = sum(t == group for t, _ in pairs)
        guessed = sum(g == group for _, g in pairs)
        precision = 100.0 * true_positive / guessed if guessed else 0.0
        recall = 100.0 * true_positive / actual if actual else 0.0
        print(f"  {group:<16}{actual:>6}{precision:>10.1f}%{recall:>7.1f}%")
    wrong = collections.Counter((t, g) for t, g in pairs if t != g)
    print("  confusions (truth -> guess):", ", ".join(f"{t} -> {g}: {n}" for (t, g), n in wrong.most_common()))
    drums = [(truth, guess) for truth, guess in zip(labels, predictions) if truth in COARSE_GROUPS]
    exact = sum(truth == guess for truth, guess in drums)
    print(f"held out by kit, the {len(COARSE_GROUPS)} drum categories exactly: {exact}/{len(drums)} = {100.0 * exact / len(drums):.1f}%")
    perc = [guess for truth, guess in zip(labels, predictions) if truth == "perc"]
    chosen = sum(guess == "perc" for guess in predictions)
    right = sum(guess == "perc" for guess in perc)
    print(f"held out by kit, perc: recall {right}/{len(perc)}, precision {right}/{chosen}")
    exact = sum(truth == guess for truth, guess in zip(labels, predictions))
    recordings = sum(guess == "other" for guess in predictions)
    print(f"held out by kit, all 13 categories exactly (other only by the hit rule, chosen {recordings} times): "
          f"{exact}/{len(labels)} = {100.0 * exact / len(labels):.1f}%")


def float_literal(value):
    text = f"{value:.7g}"
    # "1f" is no C++ literal: whole numbers need a decimal point.
    return text + ("f" if any(c in text for c in ".en") else ".0f")


def floats(values):
    return ", ".join(float_literal(value) for value in values)


def write_header(path, model, num_files, num_kits, regularisation):
    lines = [
        "#pragma once",
        "",
        "// Written by scripts/fit-sound-classifier.py from " + f"{num_files} files of {num_kits} drum kits; do not edit.",
        "// A multinomial logistic regression over SoundFeatures::toScaledVector(), standardised",
        "// with featureMeans and featureScales and held within inputLimit; L2 regularisation " + f"{regularisation}.",
        "",
        "#include \"values/DrumCategory.h\"",
        "",
        "#include <array>",
        "",
        "namespace SoundClassifierModel",
        "{",
        f"constexpr int numFeatures = {len(model.means)};",
        f"constexpr int numClasses = {len(model.classes)};",
        f"constexpr float inputLimit = {float_literal(INPUT_LIMIT)};",
        "",
        f"constexpr std::array<float, numFeatures> featureMeans {{ {floats(model.means)} }};",
        f"constexpr std::array<float, numFeatures> featureScales {{ {floats(model.scales)} }};",
        "",
        "constexpr std::array<DrumCategory, numClasses> classes {",
        ",\n".join(f"    DrumCategory::{ENUMERATORS[c]}" for c in model.classes),
        "};",
        "",
        "constexpr std::array<std::array<float, numFeatures>, numClasses> weights { {",
        ",\n".join(f"    {{ {floats(row)} }}" for row in model.weights),
        "} };",
        "",
        f"constexpr std::array<float, numClasses> biases {{ {floats(model.biases)} }};",
        "} // namespace SoundClassifierModel",
        "",
    ]
    with open(path, "w") as header:
        header.write("\n".join(lines))


def electronic_sources(repository, folder):
    """Makes the electronic sources in folder: the synthesised kits and the kits of Debian's
    sample packages. [(source, folder of its kits)]."""
    scripts = os.path.join(repository, "scripts")
    subprocess.run([sys.executable, os.path.join(scripts, "make-electronic-kits.py"), os.path.join(folder, "synthesised"),
                    "--kits", str(SYNTHESISED_KITS), "--seed", str(SYNTHESISED_SEED)], check=True)
    subprocess.run([sys.executable, os.path.join(scripts, "make-sample-kits.py"), folder], check=True,
                   stdout=subprocess.DEVNULL)
    return [(source, os.path.join(folder, source)) for source in sorted(os.listdir(folder))]


def source_report(name, labels, predictions):
    """One line: the share right on every labelled category exactly, and on the coarse groups."""
    exact = sum(truth == guess for truth, guess in zip(labels, predictions))
    pairs = coarse_pairs(labels, predictions)
    coarse = sum(truth == guess for truth, guess in pairs)
    wrong = collections.Counter((t, g) for t, g in zip(labels, predictions) if t != g)
    print(f"  {name:<22}{len(labels):>6} files  exactly {100.0 * exact / len(labels):5.1f}% ({exact})"
          f"  coarse groups {100.0 * coarse / max(1, len(pairs)):5.1f}% ({coarse} of {len(pairs)})")
    if wrong:
        print("      wrong (truth -> guess):", ", ".join(f"{t} -> {g}: {n}" for (t, g), n in wrong.most_common(8)))


def main():
    repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dump", default=os.path.join(repository, "build/bench/NorvikFeatureDump"))
    parser.add_argument("--kits", default="/usr/share/hydrogen/data/drumkits")
    parser.add_argument("--output", default=os.path.join(repository, "source/library/SoundClassifierModel.h"))
    parser.add_argument("--no-write", action="store_true", help="only print the held-out figures")
    parser.add_argument("--regularisation", type=float, help="use this strength instead of choosing one")
    parser.add_argument("--nested", action="store_true",
                        help="also measure held out with the strength chosen without each held-out kit (slow)")
    parser.add_argument("--acoustic-only", action="store_true",
                        help="fit on Hydrogen's kits alone and fit no other, as before the electronic sources")
    arguments = parser.parse_args()

    # (group held out together, electronic, kit, instrument, category, path)
    files, dropped = [], collections.Counter()
    for kit, name, category, path in labelled_files(arguments.kits, dropped):
        files.append((kit, kit in ELECTRONIC_KITS, kit, name, category, path))

    with tempfile.TemporaryDirectory() as folder:
        sources = [] if arguments.acoustic_only else electronic_sources(repository, folder)
        for source, source_folder in sources:
            for kit, name, category, path in labelled_files(source_folder, dropped):
                files.append((source, True, kit, name, category, path))

        features = measure(arguments.dump, [entry[-1] for entry in files])

    unreadable = [entry[-1] for entry in files if entry[-1] not in features]
    files = [entry for entry in files if entry[-1] in features]

    print(f"{len(files)} labelled files in {len(set(entry[2] for entry in files))} kits of "
          f"{len(set(entry[0] for entry in files))} sources; "
          f"instruments dropped: {sum(dropped.values())} ({', '.join(f'{n} {r}' for r, n in dropped.items())}); "
          f"files without features: {len(unreadable)}")
    print("files per category:", ", ".join(f"{c} {n}" for c, n in sorted(collections.Counter(entry[4] for entry in files).items())))

    groups = [entry[0] for entry in files]
    electronic = [entry[1] for entry in files]
    labels = [entry[4] for entry in files]
    x = numpy.array([features[entry[-1]] for entry in files])
    # Weighting each instrument the same, whatever its number of velocity layers, scored no
    # better held out (88.5% against 89.8%), so every file weighs the same.
    weights = numpy.ones(len(files))
    trainable = [is_trainable(label, is_electronic, not arguments.acoustic_only)
                 for label, is_electronic in zip(labels, electronic)]

    candidates = [arguments.regularisation] if arguments.regularisation else REGULARISATIONS
    regularisation, predictions = choose_regularisation(groups, x, labels, weights, trainable, candidates, verbose=True)
    print(f"chosen regularisation {regularisation}; every Hydrogen kit and every electronic source held out in turn:")
    report(labels, predictions)

    acoustic = [i for i, is_electronic in enumerate(electronic) if not is_electronic]
    print("held out, by sound alone:")
    print("  acoustic kits:")
    report([labels[i] for i in acoustic], [predictions[i] for i in acoustic])
    for group in sorted(set(g for g, is_electronic in zip(groups, electronic) if is_electronic)):
        members = [i for i, g in enumerate(groups) if g == group]
        source_report(group, [labels[i] for i in members], [predictions[i] for i in members])

    if arguments.nested:
        print("nested, the strength chosen without the held-out kit:")
        report(labels, nested_predictions(groups, x, labels, weights, trainable, candidates))

    if not arguments.no_write:
        fitted = [i for i, can in enumerate(trainable) if can]
        model = Model(x[fitted], [labels[i] for i in fitted], weights[fitted],
                      fitted_categories([labels[i] for i in fitted]), regularisation)
        write_header(arguments.output, model, len(fitted), len(set(files[i][2] for i in fitted)), regularisation)
        print("wrote", arguments.output)


if __name__ == "__main__":
    sys.exit(main())
