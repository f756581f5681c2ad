#!/usr/bin/python3
"""Makes an empty-file sample library for timing the folder scan against find(1).

FOLDERS leaf folders, three deep (group/set/pack), each with 100 audio files in mixed
extensions and letter case and 25 other files; a few names carry non-ASCII UTF-8. The root
also holds a link back to itself, a link to a folder beside it (ROOT.linked, ten files), a link
to a file and a dangling link, so the scan's link handling is among what is timed; find -L
walks the same files, as nothing is reached twice other than through the loop.

    scripts/make-scan-tree.py /tmp/norvik-scan-500k 4000   # 500,000 files
    scripts/make-scan-tree.py /tmp/norvik-scan-50k 400     # 50,000 files
"""

import os
import sys

AUDIO = [".wav", ".aiff", ".aif", ".mp3", ".flac", ".WAV", ".Aif", ".FLAC"]
OTHER = [".txt", ".png", ".asd", ".reapeaks", ".wav.bak"]
WORDS = ["kick", "snare", "hat", "clap", "tom", "ride", "crash", "perc", "böse", "ドラム"]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)

    root, folders = sys.argv[1], int(sys.argv[2])

    if os.path.exists(root) or os.path.exists(root + ".linked"):
        sys.exit(f"{root} or {root}.linked exists; remove it first")

    for index in range(folders):
        pack = os.path.join(root, f"group{index % 40:02d}", f"set{index % 400 // 40}", f"pack{index:04d}")
        os.makedirs(pack)

        for n in range(100):
            word = WORDS[(index + n) % len(WORDS)]
            open(os.path.join(pack, f"{word}_{n:03d}_v{index % 7}{AUDIO[(index + n) % len(AUDIO)]}"), "w").close()

        for n in range(25):
            open(os.path.join(pack, f"notes_{n:02d}{OTHER[n % len(OTHER)]}"), "w").close()

    os.symlink(".", os.path.join(root, "loop"))
    linked = root + ".linked"
    os.makedirs(linked)

    for n in range(10):
        open(os.path.join(linked, f"linked_{n}.wav"), "w").close()

    os.symlink(os.path.abspath(linked), os.path.join(root, "elsewhere"))
    os.symlink("group00/set0/pack0000/kick_000_v0.wav", os.path.join(root, "linked.wav"))
    os.symlink("gone.wav", os.path.join(root, "dangling.wav"))


if __name__ == "__main__":
    main()
