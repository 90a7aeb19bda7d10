#!/usr/bin/env bash
# Sets everything up, builds the game and starts it in a window. Arguments go to the game
# (see ./run.sh --help). Without a display the game runs headless for ten seconds instead.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBR_TESTS=OFF -DBR_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target blob-rescue
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; running headless for 10 seconds (try: xvfb-run ./run.sh)"
  set -- --headless --seconds 10
fi
exec build/release/blob-rescue "$@"
