#!/usr/bin/env bash
# Times ./test.sh as CI runs it: in a fresh clone of a commit, with no compiler cache, pinned to
# CORES (default 0,1, the smallest machine CI may get). Prints the time of each step, whose
# "build (...)" steps are the full builds of the trees, and of the whole run.
#
#   bench/build-times.sh [COMMIT]        (default HEAD; e.g. main for the figures before a change)
#   CORES=2,3 bench/build-times.sh       (two other cores, while 0 and 1 are busy)
#
# The clone and its trees live in build/build-times/ and are removed at the end; the whole
# output of ./test.sh is kept in build/build-times.log.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$repo" rev-parse "${1:-HEAD}")"
cores="${CORES:-0,1}"
clone="$repo/build/build-times"
log="$repo/build/build-times.log"

rm -rf "$clone"
mkdir -p "$repo/build"
trap 'rm -rf "$clone"' EXIT
git clone --quiet --no-checkout "$repo" "$clone"
git -C "$clone" checkout --quiet "$commit"
echo "./test.sh of $(git -C "$clone" log -1 --format='%h %s')"
echo "on cores $cores ($(taskset -c "$cores" nproc) of them), no compiler cache"

if ! taskset -c "$cores" "$clone/test.sh" >"$log" 2>&1; then
  tail -40 "$log"
  echo "./test.sh failed; its output is in $log"
  exit 1
fi
grep -E '^   \(|^== all tests passed' "$log"
