#!/usr/bin/env bash
# A path holding a NUL byte names no file: every file built-in, and also, refuses it with its
# own error and exit status 1, and touches nothing (the system would act on the path cut at the
# NUL: "victim" for "victim\0.txt").
set -u
source "$(dirname "$0")/lib.sh"

while IFS='|' read -r call error; do
  fresh
  mkdir keep
  printf 'kept' >victim
  printf '%s\n' 'p = ("victim" + $chr$(0) + ".txt")' "$call" '$print$("after")' >main.ZORV
  before=$(ls -AR . | sort | tr '\n' '|')
  "$binary" </dev/null >out 2>err
  expect_status "nul-$call" 1 $?
  expect_output "nul-$call" $'Starting ZORV 3\nreading file...\nline 0\rline 1\rline 2\r\nOK.\n' out
  [ "$(head -1 err)" = "error: $error" ] ||
    { echo "FAIL nul-$call: $(head -1 err)"; failures=$((failures + 1)); }
  [ "$(ls -AR . | grep -v -x -e out -e err | sort | tr '\n' '|')" = "$before" ] &&
    [ "$(cat victim)" = kept ] && [ "$(pwd)" = "$work/case" ] ||
    { echo "FAIL nul-$call: the folder changed"; failures=$((failures + 1)); }
done <<'CASES'
$_writefile$(p "x")|cannot write file 'victim\0.txt': the path holds a NUL byte
$_writebinfile$(p $decodebytes$("120"))|cannot write file 'victim\0.txt': the path holds a NUL byte
$_readfile$(p)|cannot read file 'victim\0.txt': the path holds a NUL byte
$_readbinfile$(p)|cannot read file 'victim\0.txt': the path holds a NUL byte
$_mkdir$(p)|cannot create directory: the path holds a NUL byte [victim\0.txt]
$_rm$(p)|cannot remove all: the path holds a NUL byte [victim\0.txt]
$_listdir$(("keep" + $chr$(0)))|directory iterator cannot open directory: the path holds a NUL byte [keep\0]
$_exists$(p)|status: the path holds a NUL byte [victim\0.txt]
$_isdir$(p)|status: the path holds a NUL byte [victim\0.txt]
$_cd$(("keep" + $chr$(0) + "x"))|cannot set current path: the path holds a NUL byte [keep\0x]
also ("victim" + $chr$(0))|cannot read file 'victim\0.ZORV': the path holds a NUL byte
CASES

finish
