#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Korvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

if [[ -x "$build/apps/korvane/korvane" ]]; then
  exec "$build/apps/korvane/korvane" "$@"
fi
echo "The korvane program is not built yet: the libraries and their tests are."
