#!/usr/bin/env bash
# Whole-game play benchmark: the built-in player plays LEVELS levels headless with a fixed seed
# and fresh progress, and this prints how fast the game runs against the wall clock and how
# much memory it holds.
#
#   bench/autoplay.sh [BINARY] [LEVELS]     (defaults: build/blob-rescue, 20)
#
# Goals: 200+ game seconds per wall second, a peak resident size under 150 MB, and no growth
# worth the name between level 5 and the last level.
set -euo pipefail

binary=${1:-build/blob-rescue}
levels=${2:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

status=0
out=$("$binary" --headless --autoplay --levels "$levels" --seed 1 --data-dir "$data") || status=$?
echo "$out" | grep '^level ' || true
summary=$(echo "$out" | grep '^autoplay: ' || true)
echo "$summary"

speed=$(echo "$summary" | sed -n 's/.*  \([0-9.]*\) game s per wall s.*/\1/p')
peak=$(echo "$summary" | sed -n 's/.*peak \([0-9.]*\) MB.*/\1/p')
at5=$(echo "$summary" | sed -n 's/.*after level 5 \([0-9.]*\) MB.*/\1/p')
last=$(echo "$summary" | sed -n 's/.*after last level \([0-9.]*\) MB.*/\1/p')

echo "game seconds per wall second: ${speed:-?} (goal 200+)"
echo "peak resident memory: ${peak:-?} MB (goal under 150)"
if [[ -n "$at5" && -n "$last" ]]; then
    echo "resident growth, level 5 to level $levels: $(echo "$last - $at5" | bc) MB"
else
    echo "resident growth, level 5 to level $levels: not measured (fewer than 5 levels ended)"
fi
exit "$status"
