#!/usr/bin/env bash
# Sets everything up, checks the layers of the source folders and the formatting of every C++
# file, builds the game, its tools, benchmarks and tests under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test there (many to a process, in a shuffled order),
# then runs a short fuzzing of every reader of outside files (content, sounds, models, images,
# input scripts, deployment settings).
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

# The cheap checks come before the long builds.
step "checks"
scripts/check-layers
scripts/check-format

# One tree builds everything and runs every test: the game, the tools, the benchmarks and the
# tests, under AddressSanitizer and UndefinedBehaviorSanitizer. A fresh tree compiles in batches
# (BR_UNITY). The engine, the game and the tools are compiled at -O1, where the tests spend their
# time; the test and benchmark sources at -O0 (BR_TEST_CXX_FLAGS), as they are compiled far more
# than they run.
step "build (everything, with address and undefined-behaviour sanitizers)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DBR_TEST_CXX_FLAGS=-O0 -DBR_SANITIZE=ON -DBR_UNITY=ON \
  -DBR_WERROR=$werror >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# Every test of the test program runs once, many to a process in a shuffled order: each test
# begins from a fresh start of the game's statics, so none may lean on what another left. One
# process per core (at least two, so no test always runs alone); BR_TEST_SEED repeats an order.
# A developer's `ctest` still runs them one to a process.
step "tests under sanitizers, shuffled, many to a process"
seed="${BR_TEST_SEED:-$((RANDOM % 99999 + 1))}"
shards=$((jobs > 2 ? jobs : 2))
echo "order seed $seed, $shards processes"
pids=()
for ((shard = 0; shard < shards; shard++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard timeout 1800 build/asan/br_tests \
    --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
    >"build/asan/shuffled-$shard.log" 2>&1 &
  pids+=($!)
done
# LeakSanitizer's own tracer now and then dies at exit ("Tracer caught signal 11") in a process
# whose tests all passed: a fault of the tool, not of a test. Such a process is run once more;
# a leak, a failed test or a second fault fails the step.
tool_fault_only() {
  grep -q "LeakSanitizer has encountered a fatal error" "$1" && grep -q "^\[  PASSED  \]" "$1" &&
    ! grep -q "FAILED\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error" "$1"
}
failed=0
for ((shard = 0; shard < shards; shard++)); do
  if ! wait "${pids[$shard]}"; then
    log="build/asan/shuffled-$shard.log"
    if tool_fault_only "$log"; then
      echo "process $shard of $shards: every test passed, LeakSanitizer's tracer failed at exit; once more"
      if GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard timeout 1800 build/asan/br_tests \
        --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1; then
        continue
      fi
    fi
    echo "tests of process $shard of $shards failed:"
    cat "$log"
    failed=1
  fi
done
[ "$failed" = 0 ]
step "checks of the tools and the committed content under sanitizers"
ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE br_tests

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
