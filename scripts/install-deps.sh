#!/usr/bin/env bash
# Installs the Debian packages the build needs, where they are missing
# (--fuzz: also clang's libFuzzer; --web: also the browser page's tools).
# Needs root (or sudo); does nothing when everything is there.
set -euo pipefail
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libcli11-dev pkg-config
          libsdl2-dev libx11-dev xvfb xdotool x11-apps netpbm libcairo2-dev poppler-utils
          libncurses-dev ncurses-term tmux
          libfreetype-dev fonts-urw-base35 fonts-liberation fonts-ocr-b)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
# --web: emcc for cmake --preset wasm, Chromium and node for the page's
# test (a node of another origin, with its own npm, is kept).
if [[ "${1:-}" == "--web" ]]; then
  packages+=(emscripten chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
