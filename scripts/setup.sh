#!/usr/bin/env bash
# Installs the Debian packages Norvik needs to build, run and test.
# Usage: scripts/setup.sh [--tests]   (--tests adds what only the test command uses)
set -euo pipefail

# lv2-dev's lv2_validate runs sordi's sord_validate: the host tests validate the LV2 bundle.
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  juce-modules-source
  libflac-dev libvorbis-dev libogg-dev libmpg123-dev libsoxr-dev libsqlite3-dev
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  lilv-utils lv2-dev sordi xvfb xauth x11-apps imagemagick librsvg2-bin fonts-dejavu-core sox lame
)

# The DAW round trip (tests/daw/): a real, headless Ardour, its scripts (Python) and gdb,
# which records where an Ardour process hung. xdotool types and clicks into the standalone app
# (tests/standalone/). Hydrogen's h2cli checks and plays exported kits (tests/export/,
# scripts/check-export.sh), whose seeds run on the kits of hydrogen-drumkits.
test_packages=(ardour python3 gdb xdotool hydrogen hydrogen-drumkits)

case "${1:-}" in
  --tests) packages+=("${test_packages[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
