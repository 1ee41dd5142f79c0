#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Korvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

# Without a display (a server, a container) the program runs on a virtual one.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a "$build/apps/korvane/korvane" "$@"
fi
exec "$build/apps/korvane/korvane" "$@"
