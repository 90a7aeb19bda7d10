#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the normal build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzzing run of the content loader.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup
jobs=$(nproc)
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

echo "== build (tests)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBR_WERROR=$werror >/dev/null
cmake --build build/test -j "$jobs"
echo "== tests"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== build (address and undefined-behaviour sanitizers)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBR_SANITIZE=ON -DBR_BENCH=OFF \
  -DBR_WERROR=$werror >/dev/null
cmake --build build/asan -j "$jobs" --target br_tests
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== fuzzing the content loader"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBR_FUZZ=ON -DBR_TESTS=OFF -DBR_BENCH=OFF -DBR_WERROR=$werror >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_content
mkdir -p build/fuzz/corpus
build/fuzz/fuzz_content -max_total_time="${FUZZ_SECONDS:-30}" -print_final_stats=1 \
  build/fuzz/corpus tests/fuzz/corpus 2>build/fuzz/fuzz.log || { tail -40 build/fuzz/fuzz.log; exit 1; }
grep -E "stat::number_of_executed_units|Done" build/fuzz/fuzz.log | tail -2
echo "== all tests passed"
