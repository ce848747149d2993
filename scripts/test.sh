#!/usr/bin/env bash
# Builds everything and runs the whole test suite (the README's test command; CI runs it too):
# the native build with its unit, script and window tests, and beside it the browser build
# with its headless Chromium tests. Extra arguments go to ctest.
# FIRETOWN_WEB_TESTS=0 leaves the browser half out (for a quick local run; CI never sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
web="${FIRETOWN_WEB_TESTS:-1}"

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
[ "$native" -eq 0 ] && [ "$web_status" -eq 0 ]
