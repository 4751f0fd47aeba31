#!/usr/bin/env bash
# The start-up paths: first start without main.ZORV, an empty main.ZORV, a main.ZORV that
# cannot be read, a program that deletes itself, one that breaks the built-ins or leaves the
# folder, main.ZORV in lib, and a second start into the REPL through a pipe.
set -u
source "$(dirname "$0")/lib.sh"
repl_source="$(dirname "$binary")/generated/startup_script.inc.repl"

fresh
printf 'anything\n' | "$binary" >out 2>err
expect_status first-start 0 $?
expect_output first-start $'Starting ZORV 3\nfile main.ZORV not found!\nrestoring file with built-in REPL.\npress enter to exit. ' out
cmp -s main.ZORV "$repl_source" || { echo "FAIL first-start: main.ZORV is not the REPL"; failures=$((failures + 1)); }

fresh
: >main.ZORV
"$binary" </dev/null >out 2>err
expect_status empty-main 0 $?
expect_output empty-main $'Starting ZORV 3\nreading file...\n\nOK.\n' out

# A folder in place of main.ZORV: the start ends saying why, it never runs an empty program.
fresh
mkdir main.ZORV
"$binary" </dev/null >out 2>err
expect_status unreadable-main 1 $?
expect_output unreadable-main $'Starting ZORV 3\n' out
expect_output unreadable-main-error \
  $'error: cannot read file \'main.ZORV\': Is a directory\n  at <start-up>:6: also "main"\n' err

fresh
printf '$print$("bye")\n$_rm$("main.ZORV")\n' >main.ZORV
printf '\n' | "$binary" >out 2>err
expect_status deletes-itself 0 $?
expect_output deletes-itself $'Starting ZORV 3\nreading file...\nline 0\rline 1\r\nOK.\nbye\nfile main.ZORV not found!\nrestoring file with built-in REPL.\npress enter to exit. ' out
cmp -s main.ZORV "$repl_source" || { echo "FAIL deletes-itself: REPL not restored"; failures=$((failures + 1)); }

# A program that overwrites or deletes the built-ins the start-up uses, or ends in another
# folder, is never replaced by the REPL, and no REPL is written where it ended.
while IFS='|' read -r name program; do
  fresh
  mkdir elsewhere
  printf '%s\n' "$program" | tr ';' '\n' >main.ZORV
  cp main.ZORV "$work/expected-main"
  "$binary" </dev/null >out 2>err
  expect_status "$name" 0 $?
  cmp -s main.ZORV "$work/expected-main" ||
    { echo "FAIL $name: main.ZORV was replaced"; failures=$((failures + 1)); }
  [ -z "$(ls -A elsewhere)" ] || { echo "FAIL $name: a file was written elsewhere"; failures=$((failures + 1)); }
done <<'EOF'
exists-overwritten|_exists = 0
exists-deleted|delete _exists
writefile-overwritten|_exists = 0;_writefile = 0;print = 0
ends-elsewhere|$_cd$("elsewhere")
EOF

# A program that deletes itself and then breaks the built-ins and leaves the folder still gets
# the REPL back, in the folder the run started in.
fresh
mkdir elsewhere
printf '$_rm$("main.ZORV")\n_exists = 0\ndelete _writefile\n$_cd$("elsewhere")\n' >main.ZORV
printf '\n' | "$binary" >out 2>err
expect_status deletes-itself-and-leaves 0 $?
cmp -s main.ZORV "$repl_source" ||
  { echo "FAIL deletes-itself-and-leaves: REPL not restored"; failures=$((failures + 1)); }
[ -z "$(ls -A elsewhere)" ] ||
  { echo "FAIL deletes-itself-and-leaves: a file was written elsewhere"; failures=$((failures + 1)); }

fresh
mkdir lib
printf '$print$("from lib")\n$print$(__REPL__)\n' >lib/main.ZORV
printf 'x = 1' >main.ZORV
"$binary" </dev/null >out 2>err
expect_status lib-main 0 $?
expect_output lib-main $'Starting ZORV 3\nreading file...\nline 0\rline 1\r\nOK.\nfrom lib\nx = 1\n' out

fresh
"$binary" </dev/null >/dev/null 2>&1
printf 'n\nx = 6\n$print$((x * 7))\n' | "$binary" >out 2>err
expect_status repl-pipe 0 $?
here=$(pwd)
red=$'\e[31m'
reset=$'\e[0m'
prompt="$here$red !stdlib$reset \$ "
repl_lines=$(awk 'END { print NR }' "$repl_source")
progress=""
for ((k = 0; k < repl_lines; k++)); do progress+="line $k"$'\r'; done
expected="Starting ZORV 3"$'\n'"reading file..."$'\n'"$progress"$'\n'"OK."$'\n'
expected+="This is the built-in REPL."$'\n'"initializing..."$'\n'
expected+="lib folder is missing! Standard library unavailable."$'\n'$'\a'
expected+="Do you want to reconstruct the lib folder from a snapshot? y/n "
expected+="OK"$'\n'"$prompt$prompt"'42'$'\n'"$prompt$prompt"
expect_output repl-pipe "$expected" out

finish
