#!/usr/bin/env bash
# Regenerates the README's pictures under docs/screenshots/ from the default game, through
# the real window (under Xvfb when there is no display).
# Usage: tests/screenshot/docs_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build}/src/app/firetown"
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { # save script png
  local wrap=()
  [ -z "${DISPLAY:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1024x1400x24")
  "${wrap[@]}" "$bin" screenshot --save "$1" --mute --clock 1700000000 --size 540x960 --script "$2" --out "$3" >/dev/null
}
# The start screen of a first launch: the guide's welcome.
echo '{"steps": [{"frames": 30}]}' > "$tmp/start.json"
run "$tmp/first.db" "$tmp/start.json" "$out/start.png"
# A player past the guide moves along the street, sets a shop on fire and calls two trucks:
# the firemen spray.
"$bin" save --save "$tmp/player.db" set NumberPlayGame int 1 >/dev/null
cat > "$tmp/fire.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"drag": {"from": [380, 330], "to": [180, 330], "seconds": 0.5}}, {"frames": 60},
  {"click": "Canvas/Labels/City0/Label2/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"wait": 6}
]}
JSON
run "$tmp/player.db" "$tmp/fire.json" "$out/fire.png"
# Another player puts out the bakery's fire and opens its upgrade panel from its label.
"$bin" save --save "$tmp/other.db" set NumberPlayGame int 1 >/dev/null
cat > "$tmp/panel.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"wait": 30},
  {"click": "Canvas/Labels/City0/Label0/EarnState"}, {"frames": 20}
]}
JSON
run "$tmp/other.db" "$tmp/panel.json" "$out/panel.png"
echo "wrote $out/start.png $out/fire.png $out/panel.png"
