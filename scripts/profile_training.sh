#!/usr/bin/env bash
# The training runs of the profile-guided build: runs an instrumented zorv over every benchmark
# workload at a small size and every golden program of tests/scripts, each in a fresh folder, so
# that the profile shows where the interpreter spends its time. DATA_DIR is the folder the binary
# was built to write its counts to; it is emptied first, as counts written there add up. Does
# nothing when STAMP is newer than the binary (the profile is of this binary already); touches
# STAMP when the profile is made, which is what the profile's users are compiled again after.
# Usage: profile_training.sh INSTRUMENTED_ZORV DATA_DIR STAMP
set -euo pipefail
binary=$1
data=$2
stamp=$3
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -e "$stamp" ] && [ ! "$binary" -nt "$stamp" ]; then exit 0; fi
# A training cut short leaves no stamp, so that the next build trains again.
rm -f "$stamp"
rm -rf "$data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program run as main.ZORV in a folder of its own; its output and status do not matter here.
run() {  # FOLDER INPUT
  (cd "$1" && timeout 20 "$binary" <"$2" >/dev/null 2>&1) || true
}

# Sizes that take the workloads some tenths of a second instrumented.
for workload in "fib 22" "loop 300000" "strings 2000" "lists 100000" "objects 30000" \
                "base64 200" "lz77 30"; do
  read -r name size <<<"$workload"
  mkdir "$work/$name"
  { echo "N = $size"; cat "$root/bench/workloads/$name/program.ZORV"; } >"$work/$name/main.ZORV"
  run "$work/$name" /dev/null
done

for program in "$root"/tests/scripts/*.ZORV; do
  base=${program%.ZORV}
  folder=$work/golden-$(basename "$base")
  mkdir "$folder"
  cp "$program" "$folder/main.ZORV"
  if [ -d "$base.lib" ]; then cp -r "$base.lib" "$folder/lib"; fi
  input=/dev/null
  if [ -f "$base.in" ]; then input=$base.in; fi
  run "$folder" "$input"
done
touch "$stamp"
