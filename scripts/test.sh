#!/usr/bin/env bash
# Builds everything and runs the whole test suite (the README's test command; CI runs it too):
# the native build with its unit, script and window tests, and beside it the browser build
# with its headless Chromium tests and the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan) with the same unit, script and fuzz tests (the
# window tests left out for time), where any report fails its test. Extra arguments go to both ctest runs.
# FIRETOWN_WEB_TESTS=0 leaves the browser half out, FIRETOWN_SANITIZER_TESTS=0 the sanitizer
# build (for a quick local run; CI sets neither).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
web="${FIRETOWN_WEB_TESTS:-1}"
san="${FIRETOWN_SANITIZER_TESTS:-1}"

# The three builds take about 3.5 GB; a disk that fills mid-build only shows as the
# compiler's "No space left on device", so say so up front when there is less.
free_mb=$(df -Pm . 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -n "$free_mb" ] && [ "$free_mb" -lt 4000 ]; then
  echo "test command: only ${free_mb} MB free here; the native, browser and sanitizer builds need about 3.5 GB" >&2
fi

# The browser build compiles with a compiler of its own, so it runs beside the native one
# on a share of the cores; its log is printed when both are done.
web_pid=
if [ "$web" != 0 ]; then
  mkdir -p build-web
  web_jobs=$(( jobs > 2 ? jobs / 2 : 1 ))
  ( start=$(date +%s)
    status=0
    FIRETOWN_WEB_JOBS=$web_jobs scripts/web.sh test || status=$?
    echo "browser build and tests: $(( $(date +%s) - start )) s, exit $status"
    exit $status ) > build-web/test.log 2>&1 &
  web_pid=$!
fi

# The sanitizer build runs beside them on all the cores: its tests run several times slower
# than the native ones, so it starts at once and takes the cores the others leave. Its log
# is printed at the end like the browser's (only its summary when it passed).
san_pid=
if [ "$san" != 0 ]; then
  mkdir -p build-asan
  ( start=$(date +%s)
    status=0
    # -O1 with line tables only: the sanitizers' code makes -O2 -g builds nearly three times
    # slower to compile, and their reports need no more than file and line. The window tests
    # are left out here (on two cores the whole set would take CI near its limit); they pass
    # sanitized too: cmake -DFIRETOWN_SANITIZE=ON alone builds them, and ctest runs them.
    { cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
        -DFIRETOWN_SANITIZE=ON -DFIRETOWN_BENCH=OFF -DFIRETOWN_WINDOW_TESTS=OFF >/dev/null &&
      cmake --build build-asan -j "$jobs" &&
      UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"; } || status=$?
    echo "sanitizer build and tests: $(( $(date +%s) - start )) s, exit $status"
    exit $status ) > build-asan/test.log 2>&1 &
  san_pid=$!
fi

start=$(date +%s)
native=0
{ cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build build -j "$jobs" &&
  ctest --test-dir build --output-on-failure -j "$jobs" "$@"; } || native=$?
echo "native build and tests: $(( $(date +%s) - start )) s, exit $native"

web_status=0
if [ -n "$web_pid" ]; then
  wait "$web_pid" || web_status=$?
  echo "---- browser build and tests (build-web/test.log) ----"
  # The compiler's progress lines are long and say nothing once the build passed.
  if [ "$web_status" -eq 0 ]; then grep -v '^\[ *[0-9]*%\]' build-web/test.log; else cat build-web/test.log; fi
fi
san_status=0
if [ -n "$san_pid" ]; then
  wait "$san_pid" || san_status=$?
  echo "---- sanitizer build and tests (build-asan/test.log) ----"
  if [ "$san_status" -eq 0 ]; then grep -E '^(1?[0-9]+% tests passed|Total Test time|sanitizer build)' build-asan/test.log; else grep -v '^\[ *[0-9]*%\]' build-asan/test.log; fi
fi
[ "$native" -eq 0 ] && [ "$web_status" -eq 0 ] && [ "$san_status" -eq 0 ]
