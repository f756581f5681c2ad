#!/usr/bin/env bash
# Starts the standalone app on its own X server and checks that its window shows the welcome
# screen: a 1088 x 800 area of the window background whose drop zone is drawn and whose pad
# area is empty. Usage: check-welcome-screen.sh <standalone binary> <output folder>
set -euo pipefail

app="$1"
out="$2"

# A private server of known size, whether or not the caller already runs under one.
if [ -z "${NORVIK_PRIVATE_X:-}" ]; then
  exec env NORVIK_PRIVATE_X=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

background='#050D04'
mkdir -p "$out"
home="$(mktemp -d)"

# A fresh HOME keeps the app's saved window and device settings out of the check.
HOME="$home" "$app" >"$out/app.log" 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; rm -rf "$home"' EXIT

# Counts the pixels of a region (WxH+X+Y) of the screenshot that are not the background.
foreground_pixels() {
  convert "$out/root.png" -crop "$1" +repage \
    -fill black -opaque "$background" -fill white +opaque black \
    -colorspace Gray -format '%[fx:round(mean*w*h)]' info:
}

for _ in $(seq 1 60); do
  sleep 0.5
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "the app exited early:"; cat "$out/app.log"; exit 1
  fi

  xwd -root -silent | convert xwd:- "$out/root.png"

  # The bounding box of the background-coloured pixels is the editor once it is drawn: its
  # corners are plain background on the welcome screen.
  box="$(convert "$out/root.png" -fill black +opaque "$background" -fill white -opaque "$background" \
         -format '%@' info: 2>/dev/null || true)"
  [[ "$box" =~ ^1088x800\+([0-9]+)\+([0-9]+)$ ]] || continue

  x="${BASH_REMATCH[1]}"
  y="${BASH_REMATCH[2]}"
  convert "$out/root.png" -crop "1088x800+$x+$y" +repage "$out/standalone-welcome.png"

  drop_zone="$(foreground_pixels "400x214+$((x + 344))+$((y + 293))")"
  first_pad="$(foreground_pixels "192x192+$((x + 160))+$((y + 96))")"
  echo "editor at $x,$y; drop zone: $drop_zone drawn pixels; first pad's area: $first_pad"

  if [ "$drop_zone" -gt 2000 ] && [ "$first_pad" -eq 0 ]; then
    exit 0
  fi

  echo "the window does not show the welcome screen (see $out/standalone-welcome.png)"
  exit 1
done

echo "no 1088 x 800 editor appeared on the screen (see $out/root.png and $out/app.log)"
exit 1
