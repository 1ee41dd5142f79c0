#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer configuration and runs every test.
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/test.sh

Installs the Debian packages that are missing (through apt-get: as root, or
through sudo as a normal user), builds the sanitizer configuration
(AddressSanitizer and UndefinedBehaviorSanitizer, -O1) and runs every test
in it; tests that need a window system run under xvfb-run. Warnings fail the
build. CI runs this command.

Environment:
  KORVANE_TEST_BUILD   the sanitizer build folder (default build-test)
  KORVANE_JOBS         build and test jobs (default: the number of cores)

To run one test after a build: ctest --test-dir build-test -R Name
HELP
  exit 0
fi

cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_TEST_BUILD:-build-test}
jobs=${KORVANE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DKORVANE_BENCH=OFF -DKORVANE_WERROR=ON
cmake --build "$build" -j "$jobs"

# Any sanitizer report fails the run: ASan and UBSan abort on the first one.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:abort_on_error=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}

ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE display
if ctest --test-dir "$build" -N -L display | grep -q 'Test *#'; then
  # Tests that watch real windows draw through the X11 driver.
  SDL_VIDEODRIVER=x11 xvfb-run -a ctest --test-dir "$build" --output-on-failure -L display
fi
