#!/usr/bin/env bash
# The browser page's test: builds the page (cmake --preset wasm), brings
# puppeteer-core (npm ci, no browser of its own), then page_test.mjs
# against the native dumpo-pc of the build folder given (build unless
# named). Exit 77, with a line that says why, when a tool is missing.
set -uo pipefail
cd "$(dirname "$0")/../.."
native="${1:-build}/dumpo-pc"
for tool in emcmake node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "web page test skipped: $tool is missing (scripts/install-deps.sh --web)"
    exit 77
  fi
done
cmake --preset wasm >/dev/null && cmake --build --preset wasm || exit 1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) || exit 1
exec node tests/web/page_test.mjs --web build-wasm/web --dumpo-pc "$native" --out build-wasm/web-test
