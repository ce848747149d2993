#!/usr/bin/env bash
# Mean time to draw one frame of the default game at 720x1280 in the real window under Xvfb
# (the software renderer the window tests use): the first city with a fire, a truck, firemen
# spraying and onlookers. Prints the screenshot command's summary line.
# Usage: bench/render_time.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/src/app/firetown"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" save --save "$tmp/player.db" set NumberPlayGame int 1 >/dev/null
cat > "$tmp/fire.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"frames": 300}
]}
JSON
wrap=()
[ -z "${DISPLAY:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1024x1400x24")
"${wrap[@]}" "$bin" screenshot --save "$tmp/player.db" --mute --clock 1700000000 --size 720x1280 \
  --script "$tmp/fire.json" --out "$tmp/last.png" 2>&1 >/dev/null | grep "render"
