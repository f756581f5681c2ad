#!/usr/bin/env bash
# Installs built Norvik for one user: the VST3 and LV2 where hosts look (~/.vst3, ~/.lv2), the
# norvik command and the standalone app on the user's path (~/.local/bin), and the app in the
# desktop's application menu (a .desktop entry and its icon, by the freedesktop.org layout).
# Usage: scripts/install.sh ARTEFACTS_FOLDER NORVIK_COMMAND HOME_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."

artefacts=$1 command=$2 home=$3
bin="$home/.local/bin"
applications="$home/.local/share/applications"
icons="$home/.local/share/icons/hicolor/scalable/apps"

mkdir -p "$home/.vst3" "$home/.lv2" "$bin" "$applications" "$icons"
rm -rf "$home/.vst3/Norvik.vst3" "$home/.lv2/Norvik.lv2"
cp -R "$artefacts/VST3/Norvik.vst3" "$home/.vst3/"
cp -R "$artefacts/LV2/Norvik.lv2" "$home/.lv2/"
install -m 755 "$command" "$bin/norvik"
install -m 755 "$artefacts/Standalone/Norvik" "$bin/norvik-standalone"
install -m 644 resources/svg/logo.svg "$icons/norvik.svg"

# Exec and Icon name files by their whole paths: a desktop started without ~/.local/bin on its
# path still finds the app.
cat > "$applications/norvik.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Norvik
GenericName=Drum Kit Generator
Comment=Random drum kits from your sample folders
Exec="$bin/norvik-standalone"
Icon=$icons/norvik.svg
Terminal=false
Categories=AudioVideo;Audio;Midi;Music;
Keywords=drums;sampler;kit;random;
ENTRY

command -v update-desktop-database > /dev/null && update-desktop-database "$applications" || true
echo "Installed $home/.vst3/Norvik.vst3, $home/.lv2/Norvik.lv2, $bin/norvik, $bin/norvik-standalone and Norvik in the application menu"
