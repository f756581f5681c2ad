#!/usr/bin/env bash
# Regenerates docs/welcome.png, docs/pads.png, docs/pads-150.png (the window at 150 %) and
# docs/mixer.png from the editor-rendering tests.
# Usage: scripts/render-screenshots.sh [build-dir]   (the editor tests must be built there)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"

mkdir -p "$root/docs"
NORVIK_SCREENSHOT_DIR="$root/docs" xvfb-run -a "$build/tests/NorvikEditorTests" --gtest_filter='EditorRendering.*:MixerRendering.*'
