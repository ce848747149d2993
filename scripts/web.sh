#!/usr/bin/env bash
# The browser build: compiles the game with emscripten and lays out the deployable site in
# build-web/src/app/site/ (the page, its hashed script, wasm and data, the worker, manifest
# and icons, with precompressed copies), and serves it, or runs its browser test.
# Usage: scripts/web.sh [serve [PORT]]   build, then serve the site on http://127.0.0.1:PORT (8000)
#        scripts/web.sh build            build only
#        scripts/web.sh test             build, then the headless Chromium tests (web/tests/):
#                                        the download's size, three phones, Lighthouse
#        scripts/web.sh screenshot       the tests, writing docs/screenshots/web-*.png
set -euo pipefail
cd "$(dirname "$0")/.."
command="${1:-serve}"
scripts/deps.sh web
# Debian's emscripten finds its JavaScript tools (acorn, ...) through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${FIRETOWN_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
out=build-web/src/app

build() {
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web -j "$jobs" --target firetown
}

# The web build's float text (a shim over an older libc++) must match the desktop's.
float_text_check() {
  local tmp
  tmp=$(mktemp -d)
  g++ -std=c++20 -O2 web/tests/float_text_check.cpp -o "$tmp/native"
  em++ -std=c++20 -O2 -sSINGLE_FILE=1 -Wno-deprecated-experimental-coroutine \
    -isystem src/app/platform/web/compat web/tests/float_text_check.cpp -o "$tmp/web.js"
  "$tmp/native" > "$tmp/native.txt"
  node "$tmp/web.js" > "$tmp/web.txt"
  if cmp -s "$tmp/native.txt" "$tmp/web.txt"; then
    echo "ok - float text in the browser matches the desktop ($(wc -l < "$tmp/native.txt") values)"
    rm -rf "$tmp"
  else
    diff "$tmp/native.txt" "$tmp/web.txt" | head -5 >&2
    rm -rf "$tmp"
    echo "FAIL: float text in the browser differs from the desktop" >&2
    return 1
  fi
}

browser_test() {
  # playwright-core drives the system's Chromium; it downloads no browser of its own.
  (cd web && npm install --no-audit --no-fund --silent)
  # The native game, when built, reads the browser's exported save code back.
  local native=()
  [ -x build/src/app/firetown ] && native=(--native build/src/app/firetown)
  node web/tests/browser_test.mjs "$out" "${native[@]}" "$@"
}

case "$command" in
  build) build ;;
  serve)
    build
    port="${2:-8000}"
    echo "Firetown: http://127.0.0.1:$port/firetown.html"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
    ;;
  test) build; float_text_check; browser_test ;;
  screenshot)
    build
    mkdir -p docs/screenshots
    browser_test --screenshots docs/screenshots
    ;;
  *) sed -n '5,9p' "$0" >&2; exit 2 ;;
esac
