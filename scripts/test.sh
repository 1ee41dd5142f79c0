#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_TEST_BUILD:-build-test}
jobs=${KORVANE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DKORVANE_BENCH=OFF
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
