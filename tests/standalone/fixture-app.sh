# Sourced by the checks that drive the standalone app on a prepared pad view. start_fixture_app
# prepares a fresh HOME with the fixture (twelve unlocked pads from a folder of forty hits, in the
# settings file the app restores at start-up), starts the app there and stops it on exit;
# find_editor waits for the 1088 x 800 editor and sets x and y to its top left corner.
# Expects app, fixture and out to be set.

background='#050D04'

start_fixture_app() {
  mkdir -p "$out"
  rm -f "$out"/*.png
  home="$(mktemp -d)"
  app_pid=""
  trap '[ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }; rm -rf "$home"' EXIT

  HOME="$home" "$fixture" "$home" >"$out/fixture.log" 2>&1 || { cat "$out/fixture.log"; exit 1; }

  HOME="$home" "$app" >"$out/app.log" 2>&1 &
  app_pid=$!
}

# The bounding box of the background-coloured pixels is the editor once it is drawn.
find_editor() {
  x="" y=""
  for _ in $(seq 1 60); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      echo "the app exited early:"; cat "$out/app.log"; exit 1
    fi

    xwd -root -silent | convert xwd:- "$out/root.png"
    box="$(convert "$out/root.png" -fill black +opaque "$background" -fill white -opaque "$background" \
           -format '%@' info: 2>/dev/null || true)"
    if [[ "$box" =~ ^1088x800\+([0-9]+)\+([0-9]+)$ ]]; then
      x="${BASH_REMATCH[1]}"
      y="${BASH_REMATCH[2]}"
      break
    fi
    sleep 0.5
  done

  if [ -z "$x" ]; then
    echo "no 1088 x 800 editor appeared on the screen (see $out/root.png and $out/app.log)"
    exit 1
  fi

  echo "editor at $x,$y"
}
