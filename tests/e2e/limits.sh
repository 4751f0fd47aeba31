#!/usr/bin/env bash
# Memory running out ends the run with "out of memory" at the statement that needed it, exit
# status 1 and the output printed so far, never a signal: a list grown and a string doubled
# under a small address-space limit. Skipped for the sanitizer build, which cannot run under one.
set -u
source "$(dirname "$0")/lib.sh"
if ldd "$binary" 2>/dev/null | grep -q libasan; then
  echo "skipped: the address-space limit does not apply to the sanitizer build"
  exit 0
fi

run_limited() {
  (ulimit -v 300000 && "$binary" </dev/null >out 2>err)
}

# The memory may run out in the loop statement or in the statement of its body.
expect_error() {
  if ! head -1 err | grep -qx 'error: out of memory' ||
    ! sed -n 2p err | grep -qE '^  at main\.ZORV:(3: until 1 \{ \.\.\.|4: )'; then
    echo "FAIL $1: standard error is not the out-of-memory report"
    head -c 300 err
    failures=$((failures + 1))
  fi
}

fresh
printf '%s\n' '$print$("growing")' 'list l' 'until 1 {' \
  '    add l "a string long enough that every element costs some memory"' '}' >main.ZORV
run_limited
expect_status list-grows 1 $?
expect_output list-grows $'Starting ZORV 3\nreading file...\nline 0\rline 1\rline 2\rline 3\rline 4\r\nOK.\ngrowing\n' out
expect_error list-grows

fresh
printf '%s\n' '$print$("doubling")' 's = "abc"' 'until 1 {' '    s = (s + s)' '}' >main.ZORV
run_limited
expect_status string-doubles 1 $?
expect_output string-doubles $'Starting ZORV 3\nreading file...\nline 0\rline 1\rline 2\rline 3\rline 4\r\nOK.\ndoubling\n' out
expect_error string-doubles

finish
