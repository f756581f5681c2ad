#!/usr/bin/env bash
# Sets up this machine, builds Norvik, installs the plug-ins for the user's hosts
# (~/.vst3, ~/.lv2), the norvik command and the standalone app (~/.local/bin, and the desktop's
# application menu), and starts the standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

export CCACHE_BASEDIR="$PWD"
# Debug info names the build folder; leaving it out of the hash lets other clones hit the cache.
export CCACHE_NOHASHDIR=1
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Norvik_VST3 Norvik_LV2 Norvik_Standalone norvik

artefacts=build/Norvik_artefacts/RelWithDebInfo
./scripts/install.sh "$artefacts" build/cli/norvik "$HOME"

exec "$HOME/.local/bin/norvik-standalone" "$@"
