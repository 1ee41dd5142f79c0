#!/usr/bin/env bash
# Builds the thread-checking configuration (ThreadSanitizer) and runs test
# programs in it: by default those whose code starts or talks to a thread,
# loads a plug-in or starts the system's timer thread, or the programs named
# on the command line, or every test program. Any data race or lock-order
# report fails the run. It says how long the build and the tests took.
set -euo pipefail

# The programs whose code starts a thread or is reached from one: the host
# layer's wake-up and its timer thread, the queue and its worker, the timers
# and the system object's timer thread, the window system (timers, wake-ups,
# the hand-over listener and the start-and-stop loop), the session, clipboard
# and print managers. Then the programs that load a plug-in, or start the
# system's timer thread for the code under test: a plug-in's attach runs on
# the loading thread while the timer thread reads the table, which is where a
# race hid that the programs above did not show. They are the core's start-up,
# the plug-in manager, the start-up script, the animator, the controls' timers,
# the drawing plug-in's start-up and the commands plug-in's module; the last
# two bring drawkit and the plug-ins into the build, most of the stage's time.
# The programs whose fixture opens the window library start the timer thread
# as well, to run windows: panekit's dialogs, documents, drop, menus, pages,
# screen capture and shell are here, and so is the shipped menus' check, which
# loads every plug-in. The programs of drawkit, of the plug-ins' documents and
# of the program stay with --all, for CI to keep within its 30 minutes on two
# cores (drawkit's dialogs alone take four minutes of one core under the
# thread checker).
default_programs=(
  hostkit_test_uiwake hostkit_test_os
  basekit_queue basekit_timers basekit_system basekit_startup basekit_plugins
  panekit_window panekit_session panekit_clipboard panekit_print panekit_ini
  panekit_anim panekit_controls
  panekit_dialogs panekit_docs panekit_drop panekit_menu panekit_pages
  panekit_scrncap panekit_shell
  kvwdb_startup kvwcmds_plugin kvwcmds_menus
  wirehub_service wirehub_http wirehub_plugin
)

usage() {
  cat <<'HELP'
Usage: bash scripts/test-threads.sh [--all | PROGRAM...]

Installs the Debian packages that are missing, builds the thread-checking
configuration (ThreadSanitizer) into build-tsan/ and runs test programs in
it. Any data race or lock-order report fails.

  (no argument)  the programs whose code starts or talks to a thread,
                 loads a plug-in or starts the system's timer thread for
                 the code under test:
                 hostkit_test_uiwake hostkit_test_os basekit_queue
                 basekit_timers basekit_system basekit_startup
                 basekit_plugins panekit_window panekit_session
                 panekit_clipboard panekit_print panekit_ini panekit_anim
                 panekit_controls panekit_dialogs panekit_docs
                 panekit_drop panekit_menu panekit_pages panekit_scrncap
                 panekit_shell kvwdb_startup kvwcmds_plugin kvwcmds_menus
                 wirehub_service wirehub_http wirehub_plugin
  PROGRAM...     only these test programs (CMake target names)
  --all          every test program

The cases run as CTest runs them in the test command: the programs whose
cases keep no state as one process each, the others one process per case.
The build's and the tests' times are printed at the end.

Environment:
  KORVANE_TSAN_BUILD  the build folder (default build-tsan)
  KORVANE_JOBS        build and test jobs (default: the number of cores)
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
# Built with clang, as the test command builds its sanitizer configuration:
# the precompiled headers and the compiler cache are shared with it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=ThreadSan -DKORVANE_BENCH=OFF -DKORVANE_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
if [[ $all == 1 ]]; then
  cmake --build "$build" -j "$jobs"
else
  cmake --build "$build" -j "$jobs" --target "${programs[@]}"
fi
built=$((SECONDS - start))

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}

# CTest runs the cases as the test command does: a program whose cases keep
# no state (ONE_PROCESS in its CMakeLists) as one process, any other one case
# to a process, in the folder and with the environment the build gave them.
# Cases that need a real X server run in the display job, not here. A race
# report ends its process with a failure, which fails the test.
listed=$(ctest --test-dir "$build" -N -LE display)
if [[ $all == 1 ]]; then
  # Every test the build lists, the programs' as well as any other.
  pattern=''
else
  names=()
  for p in "${programs[@]}"; do
    if grep -Eq "Test +#[0-9]+: $p\$" <<<"$listed"; then
      names+=("$p")
      continue
    fi
    exe=$(find "$build" -type f -name "$p" -perm -u+x -print -quit)
    if [[ -z "$exe" ]]; then
      echo "no test program $p in $build" >&2
      exit 1
    fi
    # The program's cases are CTest tests of their own, named Suite.Case.
    mapfile -t -O "${#names[@]}" names < <("$exe" --gtest_list_tests \
      --gtest_filter='-*Display*:DISABLED_*:*.DISABLED_*' |
      awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}')
  done
  if [[ ${#names[@]} -eq 0 ]]; then
    echo "no test cases in ${programs[*]}" >&2
    exit 1
  fi
  escaped=$(printf '%s\n' "${names[@]}" | sed 's/[]\\.*^$+?(){}|[]/\\&/g' | paste -sd '|')
  pattern="^($escaped)\$"
fi
status=0
t0=$SECONDS
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE display ${pattern:+-R "$pattern"} || status=1
ran=$((SECONDS - t0))

echo
echo "Built in ${built} s, tests ran in ${ran} s; whole run: $((SECONDS - start)) s"
if [[ $status != 0 ]]; then
  echo "Failed under the thread checker (see the tests named above)" >&2
  exit 1
fi
