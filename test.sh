#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the optimised build of the game, its tools
# and benchmarks, every test under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# fuzzing run of every reader of outside files (content, sounds, models, images, input scripts,
# deployment settings).
set -euo pipefail
cd "$(dirname "$0")"

# step NAME: closes the step before it with its time and opens NAME; the last call closes all.
step_name=""
step_start=$SECONDS
step() {
  if [ -n "$step_name" ]; then echo "   ($step_name: $((SECONDS - step_start)) s)"; fi
  step_name="$1"
  step_start=$SECONDS
  if [ -n "$1" ]; then echo "== $1"; fi
}

step "set-up"
scripts/setup
jobs=$(nproc)
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

# Fresh trees compile in batches (BR_UNITY), each tree only what its step runs: the optimised
# build makes the game, the tools and the benchmarks; the sanitizer build makes the tests and
# runs every one of them; the fuzz build makes the fuzz targets and the engine they read with.
step "build (game, tools and benchmarks)"
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBR_UNITY=ON \
  -DBR_TESTS=OFF -DBR_WERROR=$werror >/dev/null
cmake --build build/plain -j "$jobs"

# -O1 rather than -O0: the tests run several times faster, and the reports keep their lines.
step "build (tests, with address and undefined-behaviour sanitizers)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DBR_SANITIZE=ON -DBR_UNITY=ON -DBR_BENCH=OFF \
  -DBR_WERROR=$werror >/dev/null
cmake --build build/asan -j "$jobs"
step "tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

step "build (fuzz targets)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBR_FUZZ=ON -DBR_UNITY=ON -DBR_TESTS=OFF -DBR_BENCH=OFF -DBR_WERROR=$werror >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_content fuzz_wav fuzz_glb fuzz_png \
  fuzz_input_script fuzz_deployment_config

step "fuzzing the readers of outside files"
# fuzz TARGET SECONDS WORKING-CORPUS SEED-CORPUS LOG: what a run finds stays in the working
# corpus for the next run; a crashing input lands in build/fuzz/ beside the log.
fuzz() {
  mkdir -p "$3"
  # A fixed seed makes a finding repeatable; FUZZ_SEED explores elsewhere.
  "build/fuzz/$1" -max_total_time="$2" -seed="${FUZZ_SEED:-1}" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$1-" \
    "$3" "$4" 2>"$5" || { echo "$1 failed:"; tail -40 "$5"; exit 1; }
  echo "$1: $(grep -E "^Done" "$5" | tail -1)"
}
fuzz fuzz_content "${FUZZ_SECONDS:-30}" build/fuzz/corpus tests/fuzz/corpus build/fuzz/fuzz.log
for reader in wav glb png input-script deployment-config; do
  fuzz "fuzz_${reader//-/_}" "${FUZZ_READER_SECONDS:-10}" "build/fuzz/corpus-$reader" \
    "tests/fuzz/corpus-$reader" "build/fuzz/fuzz-$reader.log"
done
step ""
echo "== all tests passed in ${SECONDS} s"
