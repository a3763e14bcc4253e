#!/usr/bin/env bash
# Serves the browser page that cmake --preset wasm builds (build-wasm/web)
# on http://127.0.0.1:PORT/ (8080 unless given), for this machine only,
# with the headers the PC's thread needs. Ctrl+C ends it.
#   scripts/serve-web.sh [PORT] [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
folder="${2:-build-wasm/web}"
if [[ ! -f "$folder/dumpo-pc.wasm" ]]; then
  echo "serve-web: no page in $folder: build it with cmake --preset wasm && cmake --build --preset wasm" >&2
  exit 1
fi
exec node web/serve.mjs "$folder" "$port"
