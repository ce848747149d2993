#!/usr/bin/env bash
# Mean time to draw one frame of the default game at 720x1280 in the real window under Xvfb
# (the software renderer the window tests use): the first city with a fire, a truck, firemen
# spraying and onlookers. Prints the screenshot command's summary line.
# With several build folders (say one of the code before a change and one after) it runs
# them in turn, three rounds, so both see the same load on a shared machine.
# Usage: bench/render_time.sh [BUILD_DIR ...]
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/fire.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"frames": 300}
]}
JSON
wrap=()
[ -z "${DISPLAY:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1024x1400x24")
rounds=3
[ ${#builds[@]} -eq 1 ] && rounds=1
for round in $(seq $rounds); do
  for b in "${builds[@]}"; do
    bin="$b/src/app/firetown"
    rm -rf "$tmp/player.db"*  # the save, its journal and its backups folder
    "$bin" save --save "$tmp/player.db" set NumberPlayGame int 1 >/dev/null
    line=$("${wrap[@]}" "$bin" screenshot --save "$tmp/player.db" --mute --clock 1700000000 --size 720x1280 \
      --script "$tmp/fire.json" --out "$tmp/last.png" 2>&1 >/dev/null | grep "render" || true)
    echo "$b: $line"
  done
done
