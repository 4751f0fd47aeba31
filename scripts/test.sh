#!/usr/bin/env bash
# Builds from scratch and runs every test: each fuzzer for 20 seconds (fuzz/README.md), then the
# tests of the normal build, of the AddressSanitizer and UndefinedBehaviorSanitizer build (both
# with g++) and of the clang++ build. Ends with ctest's summary line of each build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
rm -rf "$root/build" "$root/build-asan" "$root/build-clang" "$root/build-fuzz"
bash "$root/scripts/build.sh" build
bash "$root/scripts/build.sh" build-asan -DZORV_SANITIZE=ON
bash "$root/scripts/build.sh" build-clang -DCMAKE_CXX_COMPILER=clang++
status=0
bash "$root/fuzz/run.sh" 20 || status=1
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)") || status=1
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$(nproc)") || status=1
(cd "$root/build-clang" && ctest --output-on-failure -j "$(nproc)") || status=1
exit $status
