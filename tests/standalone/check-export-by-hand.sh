#!/usr/bin/env bash
# Exports a kit from the standalone app in a new home with nothing but real X clicks and key
# presses: the Pads menu's Export kit > Hydrogen drum kit, the export dialog's New folder..., a
# folder name typed, Export; then the kit must be in the new folder and the window must say
# where it went (the result line above the kit selector, in the line's green).
# Usage: check-export-by-hand.sh <standalone binary> <NorvikStandaloneFixture> <output folder>
set -euo pipefail

app="$1"
fixture="$2"
out="$3"

if [ -z "${NORVIK_PRIVATE_X:-}" ]; then
  exec env NORVIK_PRIVATE_X=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

source "$(dirname "$0")/fixture-app.sh"
start_fixture_app

fail() { echo "FAIL: $1 (screenshots in $out)"; xwd -root -silent | convert xwd:- "$out/last.png" || true; exit 1; }

find_editor

# Pads (806, 32, 60 x 24); the menu's last two entries are Export kit and Window size.
xdotool mousemove $((x + 836)) $((y + 44)) click 1
sleep 1
xdotool key Up Up Right
sleep 0.5
xdotool key Return

# The dialog is a window of its own, titled "Export kit": a 1 px frame and a 26 px title bar
# around its 600 x 460 content.
dialog=""
for _ in $(seq 1 40); do
  dialog="$(xdotool search --name '^Export kit$' 2>/dev/null | head -n 1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.25
done
[ -n "$dialog" ] || fail "Pads > Export kit > Hydrogen drum kit opened no dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
cx=$((X + 1)) cy=$((Y + 27))
echo "dialog at $X,$Y"
xwd -root -silent | convert xwd:- "$out/dialog.png"

# New folder... (16, 418, 120 x 26) shows a name field with its text selected: typing replaces it.
xdotool mousemove $((cx + 76)) $((cy + 431)) click 1
sleep 1
xdotool type --delay 20 "Beat Tape"
xdotool key Return
for _ in $(seq 1 20); do [ -d "$home/Beat Tape" ] && break; sleep 0.25; done
[ -d "$home/Beat Tape" ] || fail "New folder... made no folder"
xwd -root -silent | convert xwd:- "$out/new-folder.png"

# Export (396, 418, 90 x 26).
xdotool mousemove $((cx + 441)) $((cy + 431)) click 1
kit="$home/Beat Tape/Norvik Kit"
for _ in $(seq 1 80); do [ -f "$kit.h2drumkit" ] && break; sleep 0.25; done
[ -f "$kit/drumkit.xml" ] && [ -f "$kit.h2drumkit" ] || fail "no Hydrogen kit in the new folder"

# The result line (160, 4, 864 x 24) says where the kit went, in green.
xdotool mousemove 0 0
green=0
for _ in $(seq 1 20); do
  xwd -root -silent | convert xwd:- -crop "864x24+$((x + 160))+$((y + 4))" "$out/result.png"
  green="$(convert "$out/result.png" -fill black +opaque '#6BFE4B' -fill white -opaque '#6BFE4B' -format '%[fx:int(mean*w*h+0.5)]' info:)"
  [ "$green" -gt 50 ] && break
  sleep 0.25
done
[ "$green" -gt 50 ] || fail "the window does not show where the kit went"
echo "exported by mouse and keyboard into $kit; the result line shows it ($green green pixels)"
