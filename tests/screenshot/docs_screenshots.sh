#!/usr/bin/env bash
# Regenerates the README's pictures under docs/screenshots/ through the real window (under
# Xvfb when there is no display). Usage: tests/screenshot/docs_screenshots.sh [BUILD_DIR]
# With the default content present it shows the game; otherwise the test town of this folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build}/src/app/firetown"
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { # content script png
  local wrap=()
  [ -z "${DISPLAY:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1024x1400x24")
  "${wrap[@]}" "$bin" screenshot --content "$1" --save "$tmp/save.db" --fresh --mute --clock 1700000000 \
    --size 540x960 --script "$2" --out "$3"
}
town=tests/screenshot/town
echo '{"steps": [{"frames": 30}]}' > "$tmp/start.json"
run "$town" "$tmp/start.json" "$out/town.png"
# The same town with its building panel open.
cp -r "$town" "$tmp/panel"
python3 - "$tmp/panel/scene/00-town.json" <<'PY'
import json, sys
p = sys.argv[1]; s = json.load(open(p))
for o in s["objects"]:
    if o["name"] == "Canvas":
        for c in o["children"]:
            if c["name"] == "Panel": c.pop("active", None)
json.dump(s, open(p, "w"))
PY
run "$tmp/panel" "$tmp/start.json" "$out/panel.png"
echo "wrote $out/town.png $out/panel.png"
