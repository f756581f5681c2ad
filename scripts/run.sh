#!/usr/bin/env bash
# Sets up this machine, builds Norvik, installs the plug-ins for the user's hosts
# (~/.vst3, ~/.lv2) and the norvik command (~/.local/bin), and starts the standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

export CCACHE_BASEDIR="$PWD"
# Debug info names the build folder; leaving it out of the hash lets other clones hit the cache.
export CCACHE_NOHASHDIR=1
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Norvik_VST3 Norvik_LV2 Norvik_Standalone norvik

artefacts=build/Norvik_artefacts/RelWithDebInfo
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Norvik.vst3" "$HOME/.lv2/Norvik.lv2"
cp -R "$artefacts/VST3/Norvik.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Norvik.lv2" "$HOME/.lv2/"
mkdir -p "$HOME/.local/bin"
install -m 755 build/cli/norvik "$HOME/.local/bin/norvik"
echo "Installed $HOME/.vst3/Norvik.vst3, $HOME/.lv2/Norvik.lv2 and $HOME/.local/bin/norvik"

exec "$artefacts/Standalone/Norvik" "$@"
