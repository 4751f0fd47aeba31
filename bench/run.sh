#!/usr/bin/env bash
# The benchmark: installs what is missing (the build tools, tclsh 8.6, lua 5.4 and GNU time),
# builds a release binary in build-release/ (optimised with a profile of training runs, as the
# user's build is), and runs bench/driver.py, which checks that zorv and the peers print the same
# results and prints the table of times; then times the LZ77 search of _lz77compress against the
# plain scan of every window position (bench/lz77_search).
# Options go to the driver: --sizes smoke|default|large, --runs K, --only NAME, --cpu N|last|any
# (the processor the runs are kept on), --baseline BINARY (an older zorv, run as one more column
# of the same table), --instructions (counts of instructions and memory accesses under
# valgrind instead of times).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" tcl8.6 lua5.4 time valgrind
build=$root/build-release
mkdir -p "$build"
log=$build/build.log
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZORV_PGO=ON &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "the release build failed" >&2
  exit 1
fi
python3 "$root/bench/driver.py" --zorv "$build/zorv" "$@"

# The LZ77 search against the plain scan, unless the run is limited to other workloads or
# counts instructions.
only=""
search=()
previous=""
for argument in "$@"; do
  case $argument in
    --only=*) only+=" ${argument#--only=}" ;;
    --sizes=smoke) search=(20000 1) ;;
    --instructions) exit 0 ;;
  esac
  [ "$previous" = --only ] && only+=" $argument"
  [ "$previous" = --sizes ] && [ "$argument" = smoke ] && search=(20000 1)
  previous=$argument
done
if [ -z "$only" ] || [[ " $only " == *" lz77 "* ]]; then
  echo
  "$build/lz77_search" "${search[@]}"
fi
