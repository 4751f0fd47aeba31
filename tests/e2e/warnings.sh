#!/usr/bin/env bash
# Warnings under -W (and at the prompt): each kind with its place, once per place, a suggestion
# of a close visible name, none for what a program does on purpose, and nothing else changed:
# without -W standard error stays empty and the output is the same either way.
set -u
source "$(dirname "$0")/lib.sh"

fresh
cat >prog.ZORV <<'ZORV'
count = 1
$prnt$("hi")
x = (cuont + 1)
n = 0
until (n < 3) {
    y = (cuont + zzzzzz)
    n += 1
}
z = 5
$z$(1)
$print$("a" "b" "c")
also "nowhere"
t = $_readfile$("missing.txt")
show = {
    $print$((arg0 + arg1))
}
$show$(1)
$print$($typeof$(never_bound))
class Pt {
    px = arg0
}
$print$("done")
ZORV
"$binary" prog.ZORV >plain 2>plain-err
expect_status plain 0 $?
expect_output plain-stderr '' plain-err
"$binary" -W prog.ZORV >out 2>err
expect_status warned 0 $?
cmp -s plain out || { echo "FAIL warned: -W changed the output"; failures=$((failures + 1)); }
expect_output warned-stderr "warning: 'prnt' is bound nowhere, so the call does nothing; did you mean 'print'?
  at prog.ZORV:2: \$prnt\$(\"hi\")
warning: 'cuont' is bound nowhere and reads as unspecified; did you mean 'count'?
  at prog.ZORV:3: x = (cuont + 1)
warning: 'cuont' is bound nowhere and reads as unspecified; did you mean 'count'?
  at prog.ZORV:6: y = (cuont + zzzzzz)
warning: the call of 'z' does nothing: a value of kind \"integer\" cannot be called
  at prog.ZORV:10: \$z\$(1)
warning: 'print' reads 2 arguments at most; 1 more is ignored
  at prog.ZORV:11: \$print\$(\"a\" \"b\" \"c\")
warning: also finds no file lib/nowhere.ZORV or nowhere.ZORV: nothing runs
  at prog.ZORV:12: also \"nowhere\"
warning: _readfile finds no file 'missing.txt': it reads as \"\"
  at prog.ZORV:13: t = \$_readfile\$(\"missing.txt\")
" err

# A name read bound nowhere with no visible name close to it: no suggestion. A mistake inside a
# function is placed at the function's own line.
fresh
printf 'f = {\n    total = (subtotal_of_everything + 1)\n}\n$f\n$f\n' >f.ZORV
"$binary" -W f.ZORV >out 2>err
expect_output in-function "warning: 'subtotal_of_everything' is bound nowhere and reads as unspecified
  at f.ZORV:2: total = (subtotal_of_everything + 1)
" err

# On by default at the prompt, each typed line being a place of its own.
fresh
printf 'count = 2\ncuont\ncuont\n' | "$binary" -i >out 2>err
expect_output prompt "warning: 'cuont' is bound nowhere and reads as unspecified; did you mean 'count'?
  at <prompt>:2
warning: 'cuont' is bound nowhere and reads as unspecified; did you mean 'count'?
  at <prompt>:3
" err

finish
