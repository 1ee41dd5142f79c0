#!/usr/bin/env bash
# Makes doc/screenshot.png again: starts the built program on a virtual
# display with a fresh home, opens its File menu and takes a picture of the
# screen. Needs a release build (bash scripts/run.sh builds one).
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/screenshot.sh [OUTPUT.png]

Starts build/apps/korvane/korvane on a virtual display (xvfb-run) with a
fresh home folder, opens the File menu and writes a picture of the screen
to OUTPUT.png (default doc/screenshot.png). Needs the release build of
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

# The inner script runs on the virtual display: the program, its window, a
# click on the menu bar's first entry, the picture.
xvfb-run -a -s "-screen 0 1280x1024x24" env HOME="$home" XDG_RUNTIME_DIR="$home/run" \
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" SDL_VIDEODRIVER=x11 \
  bash -c '
    "$1" & pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name "^korvane$" | head -n 1)
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 20)) $((Y + 10)) click 1
    sleep 1
    # The menu is a window of its own over the main one: the whole screen is
    # taken and cut to the main window.
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut "$X" "$Y" "$WIDTH" "$HEIGHT" | pnmtopng > "$2"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  ' shot "$program" "$out"
echo "Wrote $out"
