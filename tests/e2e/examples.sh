#!/usr/bin/env bash
# Every program in examples/ runs as main.ZORV in a fresh folder: it must print exactly
# examples/NAME.out here after the start-up preamble, write nothing to standard error and end
# with status 0; run by name under -W it prints the same without the preamble, and no warning.
# The window demo runs under a virtual X server with a small frame count, so it closes its
# window by itself; it is skipped when the build has no window.
set -u
source "$(dirname "$0")/lib.sh"
expected_dir=$(cd "$(dirname "$0")/examples" && pwd)
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

fresh
printf '$print$($typeof$(__initwin))\n' >main.ZORV
window_built=$("$binary" </dev/null 2>/dev/null | tail -n1)

# Starts Xvfb once; it picks a free display and writes its number when it accepts connections.
start_xvfb() {
  [ -n "$xvfb_pid" ] && return 0
  command -v Xvfb >/dev/null || { fail "window: missing Xvfb (scripts/setup.sh installs it)"; return 1; }
  Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { fail "window: Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

for program in "$examples"/*.ZORV; do
  name=$(basename "$program" .ZORV)
  grep -q "^- \`$name.ZORV\`" "$examples/README.md" || fail "$name: not listed in examples/README.md"
  [ -f "$expected_dir/$name.out" ] || { fail "$name: no $name.out"; continue; }
  fresh
  if [ "$name" = window ]; then
    if [ "$window_built" != cfunc ]; then
      echo "skipped window: the build has no window"
      continue
    fi
    start_xvfb || continue
    sed 's/^maxframes = .*/maxframes = 3/' "$program" >main.ZORV
    grep -qx 'maxframes = 3' main.ZORV || { fail "window: no maxframes line to bound"; continue; }
  else
    cp "$program" main.ZORV
  fi
  timeout 120 "$binary" </dev/null >out 2>err
  expect_status "$name" 0 $?
  lines=$(awk 'END { print NR }' main.ZORV)
  expected="Starting ZORV 3"$'\n'"reading file..."$'\n'
  for ((k = 0; k < lines; k++)); do expected+="line $k"$'\r'; done
  expected+=$'\n'"OK."$'\n'"$(cat "$expected_dir/$name.out"; echo .)"
  expect_output "$name" "${expected%.}" out
  [ -s err ] && fail "$name: standard error: $(head -c 300 err)"
  # Run by name under -W: the same output without the start-up lines, and no warning.
  timeout 120 "$binary" -W main.ZORV </dev/null >out 2>err
  expect_status "$name -W" 0 $?
  expected=$(cat "$expected_dir/$name.out"; echo .)
  expect_output "$name -W" "${expected%.}" out
  [ -s err ] && fail "$name -W: standard error: $(head -c 300 err)"
done
for out in "$expected_dir"/*.out; do
  [ -f "$examples/$(basename "$out" .out).ZORV" ] || fail "$(basename "$out"): no such example"
done

finish
