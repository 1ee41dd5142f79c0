#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Korvane.
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/run.sh [ARGUMENT...]

Installs the Debian packages that are missing (through apt-get: as root, or
through sudo as a normal user), builds the release configuration into build/
(with the benchmarks; compiled with the system's compiler, gcc, as the tests
build it) and starts
Korvane, handing it the arguments: a document to open, or --version. The
program's own usage, once built: build/apps/korvane/korvane --help
Without a display (DISPLAY and WAYLAND_DISPLAY unset) the program runs on a
virtual one through xvfb-run.

Environment:
  KORVANE_BUILD  the build folder (default build)

To only build and run the tests: bash scripts/test.sh
HELP
  exit 0
fi

cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_BUILD:-build}
# The same compiler as the release configuration the tests check.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
cmake --build "$build" -j "$(nproc)"

# Without a display (a server, a container) the program runs on a virtual one.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a "$build/apps/korvane/korvane" "$@"
fi
exec "$build/apps/korvane/korvane" "$@"
