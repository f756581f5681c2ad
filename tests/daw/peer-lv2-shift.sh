#!/usr/bin/env bash
# How often does headless Ardour export an LV2 instrument's notes early? Runs ardour-check's
# round trip (48 kHz session, the plug-in on a MIDI track, the groove on it, export, save,
# reopen, export) N times, each with a new session, then lines all the renders up
# (line_up_renders.py): on time, the whole render moved, or some notes moved. Used to tell
# whether the 16-frame LV2 shift (README.md) is Ardour's or Norvik's, by running a Debian LV2
# drum instrument through the same round trips as Norvik's LV2.
#
# usage: peer-lv2-shift.sh <LV2 URI or .lv2 bundle> <groove.mid> <out-dir> [round-trips] [state]
#   round-trips: default 24
#   state: a JUCE plug-in's state bytes (ARDOUR_CHECK_LV2_STATE), e.g. NorvikDawFixture's
#          state.bin; a plug-in that sounds without state (avldrums) needs none.
# e.g.  peer-lv2-shift.sh 'http://gareus.org/oss/lv2/avldrums#BlackPearl' fixture/groove.mid /tmp/avl
# prints a line per round trip (ardour-check's result), one per render and a summary; exits 1
# when a render is missing. PEER_SHIFT_ANALYSE_ONLY=1 only lines up the renders in <out-dir>.
set -uo pipefail

if [ $# -lt 3 ]; then
    sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
plugin=$1 groove=$2 out=$3 trips=${4:-24} state=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
# A step takes 2-5 s. A hung export whose log does not end at "* Writing" (avldrums logs a
# fluidsynth warning after it) escapes ardour-check's stall check and is ended at this timeout.
export ARDOUR_CHECK_TIMEOUT=${ARDOUR_CHECK_TIMEOUT:-30}
[ -z "$state" ] || export ARDOUR_CHECK_LV2_STATE=$state

mkdir -p "$out"
if [ "${PEER_SHIFT_ANALYSE_ONLY:-0}" != 1 ]; then
    for k in $(seq "$trips"); do
        "$here/ardour-check/check.sh" "$plugin" "$groove" "$out/rt$k" lv2 >"$out/rt$k.txt" 2>&1
        echo "round_trip $k: $(sed -n 's/^result: //p' "$out/rt$k.txt")" \
            "$(grep -E '^(reopened_render_is_render_shifted_by_frames|failure|warning):' "$out/rt$k.txt" | tr '\n' ' ')"
    done
fi
renders=()
for k in $(seq "$trips"); do renders+=("$out/rt$k/render.wav" "$out/rt$k/render-reopened.wav"); done
python3 "$here/line_up_renders.py" "$groove" "${renders[@]}"
