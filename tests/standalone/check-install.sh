#!/usr/bin/env bash
# Installs the built Norvik into an empty home with scripts/install.sh, as scripts/run.sh does,
# and checks that the app is on the path and in the application menu, started by whole paths.
# Usage: check-install.sh STANDALONE_APP NORVIK_COMMAND WORK_FOLDER
set -euo pipefail
app=$1 command=$2 work=$3
artefacts=$(dirname "$(dirname "$app")")
rm -rf "$work" && mkdir -p "$work/home"
home="$work/home"

"$(dirname "$0")/../../scripts/install.sh" "$artefacts" "$command" "$home"

fail() { echo "FAIL: $*" >&2; exit 1; }
for path in .vst3/Norvik.vst3 .lv2/Norvik.lv2/manifest.ttl; do
    [ -e "$home/$path" ] || fail "$path was not installed"
done
[ -x "$home/.local/bin/norvik" ] || fail "the norvik command is not on the path"
[ -x "$home/.local/bin/norvik-standalone" ] || fail "the standalone app is not on the path"
cmp -s "$app" "$home/.local/bin/norvik-standalone" || fail "the app installed is not the one built"

entry="$home/.local/share/applications/norvik.desktop"
[ -f "$entry" ] || fail "no application menu entry"
grep -qx "Type=Application" "$entry" || fail "the entry is not an application"
grep -qx "Name=Norvik" "$entry" || fail "the entry is not named Norvik"
exec_path=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
[ -x "$exec_path" ] || fail "the entry starts '$exec_path', which is no program"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -s "$icon" ] || fail "the entry's icon '$icon' is not there"
"$home/.local/bin/norvik" help > /dev/null || fail "the installed command does not run"
echo "installed: $(cd "$home" && find . -type f -newer "$work" | wc -l) files; the menu entry starts $exec_path"
