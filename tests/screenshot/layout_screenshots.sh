#!/usr/bin/env bash
# Regenerates docs/screenshots/layout-*.png: the HUD (quests open, then folded to their strip),
# the 20-manager list, a gold box opening (its lid flying off, the cards rising) and its
# 3-card deal, the come-back box and its x2 offer on top, on a tall phone with a notch
# (390x844), a tablet (768x1024) and a landscape window (1280x720), through the real window
# (under Xvfb when there is no display).
# Usage: tests/screenshot/layout_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build}/src/app/firetown"
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
P=Canvas/Panels
# A save past the first launch: every manager, money and gems, a restored bakery run by its
# manager, and the last visit an hour ago (the come-back box).
prepare() { # save
  echo '{"steps": [{"frames": 2}, {"quit": true}]}' > "$tmp/first.json"
  "$bin" sim --save "$1" --fresh --seed 1 --clock 1700000000 --script "$tmp/first.json" >/dev/null 2>&1
  local sets=("TotalMoney string 123450000000" "TotalGold string 5000" "TotalDiamond string 5000" "TotalWheel int 3"
              "BuildingState0 int 2" "IDManager0 int 0" "ManagerLevel0 int 2")
  for i in $(seq 0 19); do sets+=("ManagerUnlock$i int 1"); done
  for set in "${sets[@]}"; do "$bin" save --save "$1" set $set >/dev/null; done
}
shot() { # size safe-area name script
  local wrap=()
  [ -z "${DISPLAY:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1400x1400x24")
  prepare "$tmp/save.db"
  [ "$3" = comeback ] || [ "$3" = offer ] && "$bin" save --save "$tmp/save.db" set OldTime string 1699996400 >/dev/null
  echo "$4" > "$tmp/script.json"
  "${wrap[@]}" "$bin" screenshot --save "$tmp/save.db" --mute --seed 1 --clock 1700000000 --size "$1" --safe-area "$2" \
    --script "$tmp/script.json" --out "$out/layout-$3-$1.png" >/dev/null 2>&1
  echo "wrote $out/layout-$3-$1.png"
}
for screen in "390x844 0,47,0,34" "768x1024 0,24,0,20" "1280x720 44,0,44,21"; do
  set -- $screen
  size=$1 safe=$2
  shot "$size" "$safe" hud '{"steps": [{"frames": 60}]}'
  shot "$size" "$safe" quests-folded '{"steps": [{"frames": 30}, {"click": "Canvas/HUD/QuestPanel/Header"}, {"frames": 30}]}'
  shot "$size" "$safe" managers '{"steps": [{"frames": 30}, {"click": "Canvas/HUD/SideButtons/ButManagers"}, {"frames": 40}]}'
  # Seed 1's seventh gold box deals three cards: six are taken first.
  take='{"click": "'$P'/BoxShopLootBox/Window/GoldBox"}, {"frames": 5}, {"click": "'$P'/BoxShopLootBox/BoxReward/ButConfirmCard"}, '
  shot "$size" "$safe" deal '{"steps": [{"frames": 30}, {"click": "Canvas/HUD/SideButtons/ButShop"}, {"frames": 30}, '"$take$take$take$take$take$take"'
    {"click": "'$P'/BoxShopLootBox/Window/GoldBox"}, {"frames": 60}]}'
  shot "$size" "$safe" opening '{"steps": [{"frames": 30}, {"click": "Canvas/HUD/SideButtons/ButShop"}, {"frames": 30}, '"$take$take$take$take$take$take"'
    {"click": "'$P'/BoxShopLootBox/Window/GoldBox"}, {"frames": 24}]}'
  shot "$size" "$safe" comeback '{"steps": [{"wait": 6}, {"frames": 30}]}'
  shot "$size" "$safe" offer '{"steps": [{"wait": 6}, {"click": "'$P'/BoxComeBack/Window/ButX2WatchAd"}, {"frames": 40}]}'
done
