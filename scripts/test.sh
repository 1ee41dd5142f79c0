#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice, in the
# sanitizer configuration and in the release configuration that run.sh ships,
# then the test programs whose code starts or talks to a thread once more under
# ThreadSanitizer.
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  cat <<'HELP'
Usage: bash scripts/test.sh

Installs the Debian packages that are missing (through apt-get: as root, or
through sudo as a normal user), then builds and runs the tests:
  1. the sanitizer configuration (AddressSanitizer and
     UndefinedBehaviorSanitizer, -O1), into build-test/;
  2. the release configuration that scripts/run.sh builds, optimised and
     without sanitizers, with the system's compiler (gcc), the benchmarks
     included, into build-test-release/;
  3. the thread-checking configuration (ThreadSanitizer), into build-tsan/:
     only the libraries and test programs whose code starts or talks to a
     thread (scripts/test-threads.sh with no argument); any race report
     fails.
The sanitizer and thread-checking configurations are built with clang, whose
precompiled headers halve their build; the release configuration is the build
a plain cmake gives, with gcc, where only the standard and test-library
headers come precompiled, so a file that forgets one of the project's headers
fails here and both compilers are kept free of warnings.
Tests that need a window system run
beside the others, each on a virtual X server of its own (Xvfb, one per job).
Warnings fail the build.
The run fails when any configuration fails; all three are run and reported.
CI runs this command.

Environment:
  KORVANE_TEST_BUILD          the sanitizer build folder (default build-test)
  KORVANE_TEST_RELEASE_BUILD  the release build folder (default build-test-release)
  KORVANE_TSAN_BUILD          the thread-checking build folder (default build-tsan)
  KORVANE_JOBS                build and test jobs (default: the number of cores)

To run one test after a build: ctest --test-dir build-test -R Name
HELP
  exit 0
fi

cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=${KORVANE_JOBS:-$(nproc)}

# Any sanitizer report fails the run: ASan and UBSan abort on the first one.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:abort_on_error=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
# Test units include a precompiled header; a compiler cache reuses them only
# when it may ignore the header's own defines and time stamp.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

# build_and_test <folder> <build type> <C compiler> <C++ compiler> <benchmarks ON|OFF>:
# configures, builds and runs every test.
build_and_test() {
  local build=$1 type=$2 cc=$3 cxx=$4 bench=$5
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DKORVANE_BENCH="$bench" -DKORVANE_WERROR=ON \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" &&
  cmake --build "$build" -j "$jobs" || return 1
  # Every test in one CTest run, the display tests among the others, so that
  # neither kind waits for the other's last test. Each display test gets a
  # virtual X server that no other test uses meanwhile, one server per job
  # (tests/support/ctest-xvfb).
  local status=0
  bash tests/support/ctest-xvfb "$jobs" --test-dir "$build" --output-on-failure -j "$jobs" || status=1
  return $status
}

# The sanitizer build finds what the optimiser would hide; the release build
# is the one run.sh ships, so it is tested as users get it, and it is the
# system compiler's build a newcomer makes first, benchmarks included.
sanitize=passed release=passed
build_and_test "${KORVANE_TEST_BUILD:-build-test}" Sanitize clang clang++ OFF || sanitize=FAILED
build_and_test "${KORVANE_TEST_RELEASE_BUILD:-build-test-release}" Release gcc g++ ON || release=FAILED

# The thread checker cannot share a build with the address sanitizer; it
# builds only what its programs need.
threads=passed
KORVANE_SKIP_DEPS=1 KORVANE_JOBS=$jobs bash scripts/test-threads.sh || threads=FAILED

echo "Sanitizer configuration: $sanitize; release configuration: $release; thread checker: $threads"
[[ $sanitize == passed && $release == passed && $threads == passed ]]
