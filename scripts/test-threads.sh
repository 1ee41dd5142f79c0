#!/usr/bin/env bash
# Builds the thread-checking configuration (ThreadSanitizer) and runs test
# programs in it: by default those whose code starts or talks to a thread,
# or the programs named on the command line, or every test program. Any data
# race or lock-order report fails the run. It says how long each program
# took and the whole run.
set -euo pipefail

# The programs whose code starts a thread or is reached from one: the host
# layer's wake-up, the queue and its worker, the timers and the system
# object's timer thread, the window system (timers, wake-ups, the hand-over
# listener and the start-and-stop loop), the session, clipboard and print
# managers.
default_programs=(
  hostkit_test_uiwake
  basekit_queue basekit_timers basekit_system
  panekit_window panekit_session panekit_clipboard panekit_print
)

usage() {
  cat <<'HELP'
Usage: bash scripts/test-threads.sh [--all | PROGRAM...]

Installs the Debian packages that are missing, builds the thread-checking
configuration (ThreadSanitizer) into build-tsan/ and runs test programs in
it. Any data race or lock-order report fails.

  (no argument)  the programs whose code starts or talks to a thread:
                 hostkit_test_uiwake basekit_queue basekit_timers
                 basekit_system panekit_window panekit_session
                 panekit_clipboard panekit_print
  PROGRAM...     only these test programs (CMake target names)
  --all          every test program

Each program's time and the whole run's are printed at the end.

Environment:
  KORVANE_TSAN_BUILD  the build folder (default build-tsan)
  KORVANE_JOBS        build jobs (default: the number of cores)
  KORVANE_SKIP_DEPS   1 skips the package check (a machine already set up)
HELP
}

programs=()
all=0
for arg in "$@"; do
  case "$arg" in
    -h|--help) usage; exit 0 ;;
    --all) all=1 ;;
    -*) echo "unknown option: $arg" >&2; usage >&2; exit 2 ;;
    *) programs+=("$arg") ;;
  esac
done
if [[ $all == 1 && ${#programs[@]} -gt 0 ]]; then
  echo "--all takes no program names" >&2
  exit 2
fi
if [[ $all == 0 && ${#programs[@]} -eq 0 ]]; then
  programs=("${default_programs[@]}")
fi

cd "$(dirname "$0")/.."
if [[ "${KORVANE_SKIP_DEPS:-0}" != 1 ]]; then
  bash scripts/deps.sh
fi

build=${KORVANE_TSAN_BUILD:-build-tsan}
jobs=${KORVANE_JOBS:-$(nproc)}
start=$SECONDS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=ThreadSan -DKORVANE_BENCH=OFF >/dev/null
if [[ $all == 1 ]]; then
  cmake --build "$build" -j "$jobs"
  # Every test program the build made: executables named after their area.
  mapfile -t programs < <(find "$build/libs" "$build/plugins" "$build/apps" -maxdepth 2 -type f -perm -u+x \
    -regex '.*/\(hostkit_test\|basekit\|panekit\|drawkit\|kvwdb\|kvwcmds\)_[a-z0-9_]*' -printf '%f\n' 2>/dev/null | sort)
else
  cmake --build "$build" -j "$jobs" --target "${programs[@]}"
fi
built=$((SECONDS - start))

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export KV_SOURCE_DIR=$PWD
failed=()
times=()
for p in "${programs[@]}"; do
  exe=$(find "$build" -type f -name "$p" -perm -u+x -print -quit)
  if [[ -z "$exe" ]]; then
    echo "no test program $p in $build" >&2
    failed+=("$p")
    continue
  fi
  t0=$SECONDS
  # Each case runs in a process of its own, as CTest runs them (cases may
  # leave the environment changed), several at a time. Cases that need a
  # real X server run in the display job, not here.
  cases=$(cd "$(dirname "$exe")" && "./$p" --gtest_list_tests --gtest_filter='-*Display*' |
    awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}')
  if [[ -z "$cases" ]]; then
    echo "no cases in $p" >&2
    times+=("$p 0 s FAILED")
    failed+=("$p")
    continue
  fi
  if (cd "$(dirname "$exe")" && printf '%s\n' "$cases" |
      xargs -P "$jobs" -I{} sh -c 'log=$(printf %s "$1" | tr / _).tsan.log
        ./"$0" --gtest_brief=1 --gtest_filter="$1" >"$log" 2>&1 || { cat "$log"; exit 1; }' "$p" {} &&
      rm -f ./*.tsan.log); then
    times+=("$p $((SECONDS - t0)) s")
  else
    times+=("$p $((SECONDS - t0)) s FAILED")
    failed+=("$p")
  fi
done

echo
echo "Built in ${built} s; each program's run:"
printf '  %s\n' "${times[@]}"
echo "Whole run: $((SECONDS - start)) s"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Failed under the thread checker: ${failed[*]}" >&2
  exit 1
fi
