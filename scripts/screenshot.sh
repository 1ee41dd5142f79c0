#!/usr/bin/env bash
# Makes doc/screenshot.png again: starts the built program on a virtual
# display with a fresh home, draws a few objects into its new drawing with
# typed commands and clicks, and takes a picture of the drawing window.
# Needs a release build (bash scripts/run.sh builds one).
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/screenshot.sh [OUTPUT.png]

Starts build/apps/korvane/korvane on a virtual display (xvfb-run) with a
fresh home folder, draws a circle (CIR2), a rectangle (BOX), an arc (ARC3),
a polyline (PATH2), a text (TEXT2) and a dimension (DIML) into the new
drawing and writes a picture of the drawing window to OUTPUT.png (default
doc/screenshot.png). Needs the release build of
scripts/run.sh and the Debian packages xvfb, xdotool, x11-apps and netpbm.
HELP
  exit 0
fi

cd "$(dirname "$0")/.."
out=${1:-doc/screenshot.png}
program=${KORVANE_BUILD:-build}/apps/korvane/korvane
[[ -x $program ]] || { echo "No built program at $program: run bash scripts/run.sh first" >&2; exit 1; }
for tool in xvfb-run xdotool xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "Missing $tool: apt-get install xvfb xdotool x11-apps netpbm" >&2; exit 1; }
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"

# The inner script runs on the virtual display: the program, its drawing
# window, the commands typed over it and their points clicked (with a short
# pause, as a hand gives them), the picture.
xvfb-run -a -s "-screen 0 1280x1024x24" env HOME="$home" XDG_RUNTIME_DIR="$home/run" \
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" SDL_VIDEODRIVER=x11 \
  bash -c '
    "$1" & pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name "Untitled.kvdwg" | head -n 1)
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$win")"
    at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.5; }
    click() { at "$1" "$2"; xdotool click 1; sleep 0.6; }
    type() { xdotool type --delay 60 "$1"; sleep 0.2; xdotool key Return; sleep 0.8; }
    # Each command is typed with the mouse resting over the drawing, after
    # an Esc that ends whatever the one before still waits for.
    command() { at 600 420; xdotool key Escape; sleep 0.4; type "$1"; }
    command CIR2;  click 200 300; click 400 300
    command BOX;   click 560 160; click 800 330
    command ARC3;  click 150 600; click 300 500; click 450 600
    command PATH2; click 560 450; click 700 520; click 850 450; click 980 560; xdotool key Return; sleep 0.6
    command TEXT2; type Korvane;  click 560 660
    command DIML;  click 553 330; click 793 330; click 700 390; xdotool key Return; sleep 0.6
    at 1000 780
    sleep 1
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut "$X" "$Y" "$WIDTH" "$HEIGHT" | pnmtopng > "$2"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  ' shot "$program" "$out"
echo "Wrote $out"
