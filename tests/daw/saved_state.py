#!/usr/bin/env python3
"""Checks what Norvik's state holds in an Ardour session as Ardour last saved it: the plug-in's
own state bytes, out of the VST3 preset chunk in the session file or the LV2 state string in
plugins/*/state.ttl, must contain every given text (a property's name or a string value; the
framework's value tree keeps both as plain UTF-8).

usage: saved_state.py SESSION_DIR vst3|lv2 TEXT..."""
import base64, glob, os, re, struct, sys

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def vst3_state(session_dir):
    texts = [open(f).read() for f in glob.glob(os.path.join(session_dir, "*.ardour"))]
    chunks = [m.group(1) for t in texts for m in re.finditer(r"<chunk>([^<]*)</chunk>", t)]
    if not chunks:
        sys.exit("error: no VST3 chunk in the session")
    b = base64.b64decode(chunks[0])
    list_off = struct.unpack("<q", b[40:48])[0]
    count = struct.unpack("<i", b[list_off + 4:list_off + 8])[0]
    p = list_off + 8
    for _ in range(count):
        cid = b[p:p + 4]
        off, size = struct.unpack("<qq", b[p + 4:p + 20])
        p += 20
        if cid == b"Comp":
            return b[off:off + size]
    sys.exit("error: no component state in the VST3 chunk")


def lv2_state(session_dir):
    for f in glob.glob(os.path.join(session_dir, "plugins", "**", "*.ttl"), recursive=True):
        m = re.search(r'StateString>\s*"+(\d+)\.([^"]*)"', open(f, errors="replace").read())
        if m:
            size, text = int(m.group(1)), m.group(2)
            bits = 0
            for i, c in enumerate(text):
                bits |= ALPHABET.index(c) << (6 * i)
            return bits.to_bytes((len(text) * 6 + 7) // 8, "little")[:size]
    sys.exit("error: no LV2 state string under plugins/")


if len(sys.argv) < 4 or sys.argv[2] not in ("vst3", "lv2"):
    sys.exit(__doc__)
state = (vst3_state if sys.argv[2] == "vst3" else lv2_state)(sys.argv[1])
missing = [t for t in sys.argv[3:] if t.encode() not in state]
print(f"saved_state_bytes: {len(state)}")
if missing:
    sys.exit("error: the saved state lacks " + ", ".join(missing))
