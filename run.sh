#!/usr/bin/env bash
# Sets everything up, builds the game and starts it. Arguments go to the game
# (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBR_TESTS=OFF -DBR_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target blob-rescue
if [ $# -eq 0 ]; then
  # There is no window yet: a plain start runs the game headless for ten seconds.
  set -- --seconds 10
fi
exec build/release/blob-rescue "$@"
