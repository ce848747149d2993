#!/usr/bin/env bash
# The reliability suite at its full counts (200 kills, 1,000 content mutations and 120 of the recipes, 1,000 fuzzed
# scripts, every bad saved value and damaged file) with a long fuzz run of each target, then
# the figures. CI runs the same suite with bounded counts inside scripts/test.sh.
#   scripts/reliability.sh [BUILD_DIR] [FUZZ_SECONDS]   (defaults: build, 120)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-120}
[ -x "$build/tests/test_reliability" ] || { echo "build first: cmake --build $build" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
FIRETOWN_RELIABILITY=full "$build/tests/test_reliability" >"$log" 2>&1 || status=$?
grep -E "^\[  (PASSED|FAILED) |^figures:" "$log" || true
for target in bignum content script savecode; do
  case $target in
    bignum) seeds=fuzz/seeds/bignum ;;
    content) seeds=tests/core/content/scene ;;
    script) seeds=tests/core/sims ;;
    savecode) seeds=fuzz/seeds/savecode ;;
  esac
  "$build/fuzz/fuzz_$target" --seconds "$seconds" --seed "$RANDOM" "$seeds" >>"$log" 2>&1 || status=1
done
echo "== figures =="
grep "^figures:" "$log" | sed 's/^figures: //'
exit "$status"
