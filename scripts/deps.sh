#!/usr/bin/env bash
# Installs the Debian packages a step needs, when they are missing.
# Usage: scripts/deps.sh build|play|test|web
# As root it runs apt-get itself; otherwise it prints the exact line to run and fails.
set -euo pipefail

# The executable links the window (GLFW, GL ES 3 through EGL), sound (OpenAL) and the
# font-baking and PNG headers (stb), so they are build packages too.
build_pkgs=(g++ cmake make pkg-config libsqlite3-dev nlohmann-json3-dev
            libglfw3-dev libgles-dev libegl-dev libopenal-dev libstb-dev
            librsvg2-bin)  # rsvg-convert rasterises the icon pictures at build time
# Running the window: Mesa's drivers (its software renderer where there is no GPU) and the font.
play_pkgs=(libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core)
# Xvfb: the window tests draw into a private X server.
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev xvfb xauth)
# The browser build (scripts/web.sh): emscripten, the header-only libraries and the font it
# packs into the page (cut down by fonttools' pyftsubset), the picture rasteriser, brotli for
# the precompressed copies, a server, and Chromium with npm for its test.
web_pkgs=(emscripten cmake make nlohmann-json3-dev libstb-dev fonts-dejavu-core librsvg2-bin
          fonttools brotli python3 nodejs chromium)
# Some Node.js builds bring npm inside their nodejs package (and conflict with Debian's npm).
command -v npm >/dev/null 2>&1 || web_pkgs+=(npm)

case "${1:-build}" in
  build) want=("${build_pkgs[@]}") ;;
  play)  want=("${build_pkgs[@]}" "${play_pkgs[@]}") ;;
  # The test command builds and tests the browser version too.
  test)  want=("${build_pkgs[@]}" "${play_pkgs[@]}" "${test_pkgs[@]}" "${web_pkgs[@]}") ;;
  web)   want=("${web_pkgs[@]}") ;;
  *) echo "usage: $0 build|play|test|web" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Run as root:" >&2
  echo "  $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
