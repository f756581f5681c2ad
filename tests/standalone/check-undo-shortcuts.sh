#!/usr/bin/env bash
# Starts the standalone app on its own X server, opened on a prepared pad view, and checks that
# Undo's keyboard shortcuts reach the editor through real X key events: a click on Randomize
# changes the pads, Ctrl+Z brings them back, Ctrl+Shift+Z and Ctrl+Y redo. The pads are compared
# pixel for pixel (ImageMagick's signature of the pad area).
# Usage: check-undo-shortcuts.sh <standalone binary> <NorvikStandaloneFixture> <output folder>
set -euo pipefail

app="$1"
fixture="$2"
out="$3"

# A private server of known size, whether or not the caller already runs under one.
if [ -z "${NORVIK_PRIVATE_X:-}" ]; then
  exec env NORVIK_PRIVATE_X=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

source "$(dirname "$0")/fixture-app.sh"
start_fixture_app

# The pads (four by three, 192 px each, 224 px apart) as the editor lays them out, relative to
# the editor's top left corner.
pads_x=160 pads_y=96 pads_size=864x640

# The midpoint of each pad's top edge: white in the pad's resting frame, grey while Randomize
# highlights the pad. The welcome screen draws no frames.
border_format=""
resting_borders=""
for row in 0 1 2; do
  for column in 0 1 2 3; do
    border_format+=" %[pixel:p{$((224 * column + 96)),$((224 * row + 1))}]"
    resting_borders+=" srgb(255,255,255)"
  done
done

# Screenshots the pad area into $out/<name>.png and prints its pixel signature, followed by
# "resting" when every pad shows its resting frame.
shoot_pads() {
  local signature borders
  read -r signature borders < <(xwd -root -silent |
    convert xwd:- -crop "$pads_size+$((x + pads_x))+$((y + pads_y))" +repage -write "$out/$1.png" \
      -format "%#$border_format\n" info:)
  if [ " $borders" = "$resting_borders" ]; then
    echo "$signature resting"
  else
    echo "$signature"
  fi
}

# Polls the pad area until it settles on a picture other than the one of the signature given
# (the same resting picture twice in a row) and prints its signature; fails after about 25
# seconds (a sanitized app on a busy machine is slow).
settled_pads_other_than() {
  local name="$1" other="$2" previous="" current
  for _ in $(seq 1 100); do
    current="$(shoot_pads "$name")"
    if [ "$current" != "$other resting" ] && [[ "$current" == *" resting" ]] && [ "$current" = "$previous" ]; then
      echo "${current% resting}"
      return 0
    fi
    previous="$current"
    sleep 0.1
  done
  return 1
}

# Polls until the pad area settles (the same picture twice in a row, resting or not) on a
# picture other than the one of the signature given; fails after about 25 seconds.
changed_pads() {
  local name="$1" other="$2" previous="" current
  for _ in $(seq 1 100); do
    current="$(shoot_pads "$name")"
    if [ "${current% resting}" != "$other" ] && [ "$current" = "$previous" ]; then
      return 0
    fi
    previous="$current"
    sleep 0.1
  done
  return 1
}

# Polls until the pad area shows the picture of the given signature; fails after about 25
# seconds, leaving the last screenshot in $out/<name>.png.
wait_for_pads() {
  local name="$1" expected="$2"
  for _ in $(seq 1 100); do
    [ "$(shoot_pads "$name")" = "$expected resting" ] && return 0
    sleep 0.1
  done
  return 1
}

find_editor
fail() { echo "$1 (screenshots of the pads in $out)"; exit 1; }

# The pointer rests outside the window: over a pad it would show the pad's tooltip after a moment.
xdotool mousemove 0 0
loaded="$(settled_pads_other_than loaded none)" || fail "the app did not open on the pad view"

# A lock comes first: pads take no keyboard focus, so the window must pass it to the editor.
# The pointer leaves the padlock, which it would otherwise keep highlighted.
xdotool mousemove $((x + pads_x + 164)) $((y + pads_y + 32)) click 1 mousemove $((x + 4)) $((y + 4))
changed_pads locked "$loaded" >/dev/null || fail "a click on the first pad's padlock did not lock it"
xdotool key ctrl+z
wait_for_pads after-lock-ctrl-z "$loaded" || fail "Ctrl+Z did not undo the lock, the first change since the app opened"

xdotool mousemove $((x + 80)) $((y + 416)) click 1 mousemove 0 0 # the Randomize dice, then away from its tooltip
randomized="$(settled_pads_other_than randomized "$loaded")" || fail "Randomize did not change the pads"

# XTEST key events go to the window with the X input focus, which the click gave the app.
xdotool key ctrl+z
wait_for_pads after-ctrl-z "$loaded" || fail "Ctrl+Z did not bring back the pads from before Randomize"

xdotool key ctrl+shift+z
wait_for_pads after-ctrl-shift-z "$randomized" || fail "Ctrl+Shift+Z did not redo Randomize"

xdotool key ctrl+z
wait_for_pads after-second-ctrl-z "$loaded" || fail "the second Ctrl+Z did not undo Randomize"

xdotool key ctrl+y
wait_for_pads after-ctrl-y "$randomized" || fail "Ctrl+Y did not redo Randomize"

echo "Randomize, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z and Ctrl+Y changed the pads as expected"
