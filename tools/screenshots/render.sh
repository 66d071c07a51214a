#!/usr/bin/env bash
# Renders the README's screenshots into docs/images (offscreen; no display needed).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$here/build" --target render_screenshots -j "${JOBS:-2}"
"$here/build/tools/screenshots/render_screenshots" "$here/docs/images"
