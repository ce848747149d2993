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
# The settings panel, opened from the gear beside the city's name, after an export.
"$bin" save --save "$tmp/settings.db" set NumberPlayGame int 4 >/dev/null
cat > "$tmp/settings.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/HUD/ButSettings"},
  {"click": "Canvas/SaveCare/BoxSettings/Window/ButExport"}, {"frames": 20}
]}
JSON
run "$tmp/settings.db" "$tmp/settings.json" "$out/settings.png"
# A save damaged after a launch took its backup: the restore panel offers that backup.
for set in "TotalMoney string 1250000" "IndexLevelMap int 1" "UnlockLevelMap1 int 1" "ManagerUnlock2 int 1" \
           "ManagerUnlock5 int 1" "NumberPlayGame int 9"; do
  "$bin" save --save "$tmp/damaged.db" set $set >/dev/null
done
echo '{"steps": [{"frames": 1}]}' > "$tmp/launch.json"
"$bin" sim --save "$tmp/damaged.db" --clock 1700000000 --script "$tmp/launch.json" >/dev/null 2>&1
printf 'SQLite format 3\0 torn by a dying disk' > "$tmp/damaged.db"
rm -f "$tmp/damaged.db-wal" "$tmp/damaged.db-shm"
echo '{"steps": [{"frames": 20}]}' > "$tmp/restore.json"
run "$tmp/damaged.db" "$tmp/restore.json" "$out/restore.png"
# A save the game cannot use (a folder where the file should be): the screen that says why
# (the command exits 1, as the game does).
mkdir -p "$tmp/cannot/save.db"
run "$tmp/cannot/save.db" "$tmp/launch.json" "$out/start-failure.png" 2>/dev/null || [ -s "$out/start-failure.png" ]
# The guide's pointer: past the welcome, the hand points at the first building's fire button.
cat > "$tmp/pointer.json" <<'JSON'
{"steps": [{"frames": 10}, {"click": "Canvas/Tutorial/Box01Welcome/Bubble/ButNext"}, {"frames": 40}]}
JSON
run "$tmp/pointer.db" "$tmp/pointer.json" "$out/tutorial.png"
# The four cities with a few shops restored and one on fire, the view moved towards what
# sets each apart (Harbor Bay's sea and piers, the airport's runway). Building ids start at
# 0, 10, 20 and 40.
names=(maple-street harbor-bay downtown-heights airport-quarter)
bases=(0 10 20 40)
views=(0 16.8 4 22.4)
echo '{"steps": [{"frames": 40}]}' > "$tmp/city.json"
for i in 0 1 2 3; do
  db="$tmp/city$i.db"
  b=${bases[$i]}
  for set in "NumberPlayGame int 3" "TotalMoney string 5000000000000" "IndexLevelMap int $i" "UnlockLevelMap$i int 1" \
             "BuildingState$((b + 0)) int 2" "BuildingState$((b + 2)) int 2" "BuildingState$((b + 3)) int 2" \
             "BuildingState$((b + 5)) int 2" "BuildingState$((b + 1)) int 1" \
             "PointXLevelMap$i float 0" "PointZLevelMap$i float ${views[$i]}"; do
    "$bin" save --save "$db" set $set >/dev/null
  done
  run "$db" "$tmp/city.json" "$out/city-${names[$i]}.png"
done
# Closer to the firemen: the truck gone, two of them spraying the bakery, water splashing.
"$bin" save --save "$tmp/water.db" set NumberPlayGame int 1 >/dev/null
cat > "$tmp/water.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"wait": 9}
]}
JSON
run "$tmp/water.db" "$tmp/water.json" "$out/water.png"
# The fire out: the bakery restored, its onlookers cheering and confetti over its roof.
"$bin" save --save "$tmp/cheer.db" set NumberPlayGame int 1 >/dev/null
cat > "$tmp/cheer.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"wait": 13.6},
  {"expect": {"path": "buildings.0.buildState", "equals": "light"}}
]}
JSON
run "$tmp/cheer.db" "$tmp/cheer.json" "$out/celebrate.png"
# A collect: the bakery's income tapped, coins flying to the money counter with the amount.
"$bin" save --save "$tmp/collect.db" set NumberPlayGame int 1 >/dev/null
cat > "$tmp/collect.json" <<'JSON'
{"steps": [
  {"frames": 10}, {"click": "Canvas/Labels/City0/Label0/ButFire"}, {"frames": 30},
  {"click": "Canvas/HUD/CallButton"}, {"wait": 4}, {"click": "Canvas/HUD/CallButton"}, {"wait": 36},
  {"click": "Canvas/Labels/City0/Label0/ButEarn"}, {"frames": 18}
]}
JSON
run "$tmp/collect.db" "$tmp/collect.json" "$out/collect.png"
# Every building kind, vehicle and figure, named, on one sheet.
wrap=()
[ -z "${DISPLAY:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1024x1400x24")
"${wrap[@]}" "$bin" screenshot --contact-sheet "$out/models.png" 2>/dev/null
echo "wrote $out/models.png"
echo "wrote $out/start.png $out/fire.png $out/panel.png $out/settings.png $out/restore.png $out/start-failure.png $out/tutorial.png" \
  "$out/city-*.png $out/water.png $out/celebrate.png $out/collect.png"
