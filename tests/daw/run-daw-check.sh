#!/usr/bin/env bash
# Norvik in a real DAW: writes a kit of twelve generated hits, a groove and the processor state
# holding the kit (NorvikDawFixture), then has headless Ardour load the plug-in from that state
# on a MIDI track, play the groove, export, save, reopen and export again (ardour-check/).
# Passes when Ardour's check passes (plug-in loaded every time, renders not silent and matching
# across the save/reopen) and both renders hold every note: its own pad's hit, at a level
# following its velocity, starting within 2 frames of where the MIDI puts it.
#
# usage: run-daw-check.sh vst3|lv2 <plug-in bundle> <NorvikDawFixture> <out-dir>
# environment: ARDOUR_CHECK_TIMEOUT (s per Ardour process, default 60; a process that reaches
# it is ended and run again), NORVIK_DAW_ATTEMPTS (default 2, see below), other
# ARDOUR_CHECK_* as ardour-check/check.sh documents.
set -uo pipefail

if [ $# -ne 4 ]; then
    sed -n '2,12s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
kind=$1 bundle=$2 fixture=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)

# A normal step takes 2-5 s; a hung one (Ardour's export deadlock, see README.md) is ended here
# or, sooner, by ardour-check's stall detection, and run again.
export ARDOUR_CHECK_TIMEOUT=${ARDOUR_CHECK_TIMEOUT:-60}
# Ardour now and then hands an LV2 its MIDI 16 frames early, so that the whole render is early
# (Debian's avldrums and Ardour's own ReasonableSynth get it too, see README.md), and now and
# then one session's exports deadlock every time. A round trip whose renders are exact shifts of
# each other, with nothing else wrong, or one with a step that hung every time, is therefore run
# once more with a new session, with a warning; every other failure, and a failure that comes
# back, fails the test.
attempts=${NORVIK_DAW_ATTEMPTS:-2}

for tool in ardour7-lua ardour7-export sox python3; do
    command -v "$tool" >/dev/null || { echo "error: $tool not found: scripts/setup.sh --tests installs the test packages" >&2; exit 1; }
done
[ -d "$bundle" ] || { echo "error: no plug-in bundle $bundle (build Norvik_VST3 / Norvik_LV2 first)" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
"$fixture" "$out/fixture" || { echo "error: the fixture was not written" >&2; exit 1; }

# The session is kept for saved_state.py, and removed after it.
export ARDOUR_CHECK_KEEP=1

case "$kind" in
    vst3) export ARDOUR_CHECK_VST3_STATE=$out/fixture/state.bin ;;
    lv2) export ARDOUR_CHECK_LV2_STATE=$out/fixture/state.bin ;;
    *) echo "error: the format must be vst3 or lv2" >&2; exit 2 ;;
esac

# One round trip into $1; fills failures; returns 0 when it passed.
round_trip () {
    local dir=$1 render wav status region_start
    failures=()
    mkdir -p "$dir"
    "$here/ardour-check/check.sh" "$bundle" "$out/fixture/groove.mid" "$dir/ardour" "$kind" | tee "$dir/ardour-check.txt"
    [ "${PIPESTATUS[0]}" -eq 0 ] || failures+=("Ardour's round trip failed (see $dir/ardour/logs)")

    # The state Ardour saved from the live plug-in after the reopen still holds the kit's
    # groove settings (and the check fails on one it does not hold).
    session=$(sed -n 's/^session: //p' "$dir/ardour-check.txt" | tail -n 1)
    if [ -z "$session" ]; then
        failures+=("Ardour's check did not keep its session")
    else
        python3 "$here/saved_state.py" "$(dirname "$session")" "$kind" groove Funk grooveBpm rollEveryBars \
            || failures+=("the session Ardour saved after the reopen lost the groove's settings")
        if python3 "$here/saved_state.py" "$(dirname "$session")" "$kind" "Bossa Nova" >/dev/null 2>&1; then
            failures+=("the saved-state check passed a groove the state does not hold")
        fi
        work=${session%/session/check/check.ardour}
        case "$work" in */ardour-check.*) rm -rf "$work" ;; esac
    fi

    # Where the groove starts in the renders: the region's position in the session.
    region_start=$(sed -n 's/^region_position_frames: //p' "$dir/ardour-check.txt" | tail -n 1)
    if [ -z "$region_start" ]; then
        failures+=("Ardour did not report where the MIDI region starts")
        region_start=0
    fi

    check_render () { # render [check_render.py options...]
        python3 "$here/check_render.py" "$1" "$out/fixture/groove.mid" "$out/fixture/pad-frequencies.txt" \
            --region-start "$region_start" "${@:2}"
    }

    for render in render render-reopened; do
        wav=$dir/ardour/$render.wav
        if [ ! -s "$wav" ]; then
            failures+=("no $render.wav")
            continue
        fi
        echo "== $render.wav note by note"
        check_render "$wav" >"$dir/$render-notes.txt" 2>&1
        status=$?
        grep -vE '^note [0-9]+:' "$dir/$render-notes.txt"
        [ $status -eq 0 ] || failures+=("$render.wav: notes missing, misplaced or wrong (see $dir/$render-notes.txt)")
    done

    # The note check must be able to fail: expectations moved by more than twice the tolerance,
    # or naming the neighbouring pad, must each be caught on the same render.
    if [ -s "$dir/ardour/render.wav" ]; then
        for wrong in "--shift 5" "--rotate-pads 1"; do
            # shellcheck disable=SC2086 # the option and its value are two words
            if check_render "$dir/ardour/render.wav" $wrong >"$dir/control${wrong// /}.txt" 2>&1; then
                failures+=("the note check passed a wrong expectation ($wrong)")
            else
                echo "control: a wrong expectation ($wrong) is caught"
            fi
        done
    fi
    [ ${#failures[@]} -eq 0 ]
}

for attempt in $(seq "$attempts"); do
    dir=$out/attempt$attempt
    echo "== $kind round trip, attempt $attempt"
    round_trip "$dir" && { echo "daw_result: PASS ($kind)"; exit 0; }
    for f in "${failures[@]}"; do echo "failure: $f"; done
    [ "$attempt" -lt "$attempts" ] || break
    shift_line=$(grep '^reopened_render_is_render_shifted_by_frames:' "$dir/ardour-check.txt")
    other_failures=$(grep '^failure:' "$dir/ardour-check.txt" | grep -v 'renders before and after save/reopen differ')
    if [ -n "$shift_line" ] && [ -z "$other_failures" ]; then
        echo "warning: attempt $attempt: the two renders are the same audio moved in time ($shift_line); running the round trip again"
    elif grep -q '^failure: Ardour exited with status 124 ' "$dir/ardour-check.txt"; then
        # An Ardour step hung every time on this session (the rest follows from that); a new
        # session is a new chance.
        echo "warning: attempt $attempt: an Ardour step hung every time it ran; running the round trip again"
    else
        break
    fi
done
echo "daw_result: FAIL ($kind)"
exit 1
