#!/usr/bin/env bash
# Builds the thread-checking configuration (ThreadSanitizer) and runs the
# tests of the message queue, whose posts, dispatches and worker run on
# several threads. Any data race or lock-order report fails the run.
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/test-threads.sh

Installs the Debian packages that are missing, builds the thread-checking
configuration (ThreadSanitizer) into build-tsan/ and runs the tests whose
code runs on several threads. Any data race or lock-order report fails.

Environment:
  KORVANE_TSAN_BUILD  the build folder (default build-tsan)
  KORVANE_JOBS        build and test jobs (default: the number of cores)
HELP
  exit 0
fi

cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_TSAN_BUILD:-build-tsan}
jobs=${KORVANE_JOBS:-$(nproc)}
# Each case is listed on its own so that the cases below can be chosen by name.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=ThreadSan -DKORVANE_BENCH=OFF -DKORVANE_TEST_EACH_CASE=ON
cmake --build "$build" -j "$jobs" --target basekit_queue

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" -R '^(OwnerQueue|WorkerQueue|MsgRing)[.]'
