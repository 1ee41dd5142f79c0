#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Korvane.
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/run.sh [program arguments...]

Installs the Debian packages that are missing (through apt-get: as root, or
through sudo as a normal user), builds the release configuration (optimised) with
its tests and benchmarks into build/ (KORVANE_BUILD names another folder) and
starts the korvane program with the arguments given. While the program is not
built yet, it says so: run `bash scripts/test.sh` to build and run the tests.
HELP
  exit 0
fi

cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

if [[ -x "$build/apps/korvane/korvane" ]]; then
  exec "$build/apps/korvane/korvane" "$@"
fi
echo "The korvane program is not built yet: the libraries, their tests and the benchmarks are (in $build/)."
echo "To run the tests: bash scripts/test.sh"
