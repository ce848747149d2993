#!/usr/bin/env bash
# Builds the game and starts it on the default content and the player's save.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target firetown
exec build/src/app/firetown play "$@"
