#!/usr/bin/env bash
# Renders every picture source resources/svg/NAME.svg to resources/NAME.png, the file the build
# embeds as BinaryData::NAME_png. The PNGs are committed; run this after changing an SVG.
# Needs rsvg-convert (librsvg2-bin) and, for the drop-zone lettering, DejaVu Sans (fonts-dejavu-core).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

for source in "$root"/resources/svg/*.svg; do
  name="$(basename "$source" .svg)"
  # The SVGs give their size in pixels; render at that size, keeping transparency.
  rsvg-convert --format=png --output="$root/resources/$name.png" "$source"
done
