#!/usr/bin/env bash
# Builds the thread-checking configuration (ThreadSanitizer) and runs the
# tests of the message queue, whose posts, dispatches and worker run on
# several threads. Any data race or lock-order report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${KORVANE_TSAN_BUILD:-build-tsan}
jobs=${KORVANE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=ThreadSan -DKORVANE_BENCH=OFF
cmake --build "$build" -j "$jobs" --target basekit_queue

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs" -R '^(OwnerQueue|WorkerQueue|MsgRing)[.]'
