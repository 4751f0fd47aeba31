#!/usr/bin/env bash
# Runs one golden program: the binary in a fresh folder with the program as main.ZORV.
# Usage: run_golden.sh ZORV_BINARY PROGRAM.ZORV
set -u
binary=$1
program=$2
base=${program%.ZORV}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/main.ZORV"
if [ -d "$base.lib" ]; then cp -r "$base.lib" "$work/lib"; fi
input=/dev/null
if [ -f "$base.in" ]; then input="$base.in"; fi
(cd "$work" && "$binary" <"$input" >"$work/.stdout" 2>"$work/.stderr")
status=$?
expected_status=0
if [ -f "$base.code" ]; then expected_status=$(cat "$base.code"); fi
# Every run starts with the start-up banner and the reading progress of main.ZORV; the
# expected output is that preamble followed by NAME.out.
lines=$(awk 'END { print NR }' "$program")
{
  printf 'Starting ZORV 3\nreading file...\n'
  for ((k = 0; k < lines; k++)); do printf 'line %d\r' "$k"; done
  printf '\nOK.\n'
  cat "$base.out"
} >"$work/.expected"
ok=1
if ! cmp -s "$work/.stdout" "$work/.expected"; then
  echo "standard output differs from the preamble and $base.out:"
  diff <(od -c "$work/.expected") <(od -c "$work/.stdout") | head -40
  ok=0
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  ok=0
fi
if [ -f "$base.err" ] && ! cmp -s "$work/.stderr" "$base.err"; then
  echo "standard error differs from $base.err:"
  diff "$base.err" "$work/.stderr" | head -20
  ok=0
fi
if [ $ok = 0 ]; then
  echo "--- standard error:"
  head -c 2000 "$work/.stderr"
  exit 1
fi
