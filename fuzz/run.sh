#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz/ and runs each for SECONDS (default 20), one after
# the other, or all at once with --parallel. Exits non-zero when a fuzzer finds a crash, a hang,
# a sanitizer report or a memory blow-up; the input is kept in build-fuzz/findings/.
# Usage: fuzz/run.sh [--parallel] [SECONDS] [NAME...], NAME among split, chain, program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
parallel=0
if [ "${1:-}" = --parallel ]; then
  parallel=1
  shift
fi
seconds=${1:-20}
shift || true
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(split chain program)
build=$root/build-fuzz
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("${name}_fuzzer"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
mkdir -p "$build/findings"

# The findings of the fuzzer so far.
findings_of() {
  find "$build/findings" -maxdepth 1 -name "$1-*" | wc -l
}

# Runs one fuzzer; new inputs go to the scratch corpus, the seeds in the repository stay as they
# are. Leaks are not findings: values that refer to each other in cycles are never reclaimed, so
# the inputs run in child processes that libFuzzer starts afresh every few minutes at most
# (-fork=1), which keeps what they leave behind within the memory bound of a long session. A
# crash, a hang or memory past the bound ends the run; one met among the seeds is written to the
# findings without ending it, so a new finding fails the run too.
fuzz_one() {
  local name=$1
  local sandbox=$build/sandbox/$name
  rm -rf "$sandbox"
  mkdir -p "$sandbox" "$build/corpus/$name"
  echo "fuzzing $name for $seconds s"
  local status=0
  local before
  before=$(findings_of "$name")
  TMPDIR=$sandbox ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=64 \
    "$build/${name}_fuzzer" "$build/corpus/$name" "$root/fuzz/corpus/$name" \
    -fork=1 -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -max_len=8192 -dict="$root/fuzz/zorv.dict" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" \
    >"$build/$name.log" 2>&1 || status=1
  rm -rf "$sandbox"
  [ "$(findings_of "$name")" -gt "$before" ] && status=1
  if [ $status -ne 0 ]; then
    echo "fuzzer $name found a fault; see $build/$name.log and $build/findings/"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$build/$name.log" | head -5 || true
  fi
  # The last report of the run counts the inputs run in all its child processes.
  grep -E "^#[0-9]+: cov:" "$build/$name.log" | tail -1 | sed -E "s/^#([0-9]+):.*/$name: \1 inputs run/" || true
  return $status
}

status=0
if [ $parallel -eq 1 ]; then
  pids=()
  for name in "${names[@]}"; do
    fuzz_one "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
else
  for name in "${names[@]}"; do fuzz_one "$name" || status=1; done
fi
exit $status
