#!/usr/bin/env bash
# The built-in REPL as a user meets it, lines piped in: the lib snapshot in SLB.BUF and its
# restore, autorun.ZORV, the prompt and its !stdlib marker, the utility functions, how typed
# lines end (end, an unclosed quote, an error) and the bonus game.
set -u
source "$(dirname "$0")/lib.sh"
repl_source="$(dirname "$binary")/generated/startup_script.inc.repl"
red=$'\e[31m'
reset=$'\e[0m'

# Every start into the REPL: the reading progress over its lines, then its greeting.
progress() {
  local k text=""
  for ((k = 0; k < $1; k++)); do text+="line $k"$'\r'; done
  printf '%s' "$text"
}
preamble="Starting ZORV 3"$'\n'"reading file..."$'\n'
preamble+="$(progress "$(awk 'END { print NR }' "$repl_source")")"$'\n'"OK."$'\n'
preamble+="This is the built-in REPL."$'\n'"initializing..."$'\n'
saved=$'saving SLB...\rsaved SLB.     \n'
missing=$'lib folder is missing! Standard library unavailable.\n\a'
question="Do you want to reconstruct the lib folder from a snapshot? y/n "
unavailable=$'Standard library unavailable.\n'

# A fresh folder whose main.ZORV is the REPL, written by a first start; $here is its real path.
fresh_repl() {
  fresh
  "$binary" </dev/null >/dev/null 2>&1
  here=$(pwd -P)
}

# prompt [DIR [MARKED]]: the prompt in DIR (default $here), with the red marker when MARKED.
prompt() {
  local marker=""
  [ -n "${2:-}" ] && marker="$red !stdlib$reset"
  printf '%s%s $ ' "${1:-$here}" "$marker"
}

# run_repl INPUT: one start with INPUT piped in; stdout in out, stderr in err, status in $status.
run_repl() {
  printf '%s' "$1" | "$binary" >out 2>err
  status=$?
}

# A lib folder of files a library may hold: a script ending in a line end, a name with blanks
# and no final line end, an empty file, CR and NUL bytes.
make_lib() {
  mkdir lib
  printf '$print$("from util")\n' >lib/util.ZORV
  printf 'two\nlines' >"lib/notes with blanks.txt"
  : >lib/empty
  printf 'a\r\nb\0c\n\n' >lib/bytes.bin
}

# --- The snapshot: rewritten at every start while lib exists ---------------------------------
# SLB.BUF is the list text of (names, base64 texts), names in the order the platform lists
# the folder, and reads back to the same text.
fresh_repl
make_lib
echo stale >SLB.BUF
run_repl '$print$(($encodelist$($decodelist$($_readfile$("SLB.BUF"))) == $_readfile$("SLB.BUF")))'$'\n'
expect_status snapshot 0 "$status"
expect_output snapshot "$preamble$saved"$'OK\n'"$(prompt)1"$'\n'"$(prompt)$(prompt)" out
snapshot=$(python3 -c '
import base64, os
names = os.listdir("lib")
texts = [base64.b64encode(open(os.path.join("lib", n), "rb").read()).decode() for n in names]
quoted = lambda items: " ".join(chr(34) + item + chr(34) for item in items)
print("((%s) (%s))" % (quoted(names), quoted(texts)), end="")
')
expect_output snapshot-content "$snapshot" SLB.BUF
printf 'new' >lib/added
run_repl ''
grep -q '"added"' SLB.BUF || { echo "FAIL snapshot: SLB.BUF not rewritten at the next start"; failures=$((failures + 1)); }

# A folder inside lib is no lib file: it is kept in the snapshot as an empty entry, as always.
fresh_repl
make_lib
mkdir lib/sub
run_repl ''
expect_status folder-in-lib 0 "$status"
grep -q '"sub"' SLB.BUF || { echo "FAIL folder-in-lib: no entry for the folder"; failures=$((failures + 1)); }

# A snapshot that exists but cannot be read is not taken for a corrupted one: the restore ends
# the start with the reason.
fresh_repl
mkdir SLB.BUF
run_repl $'y\n'
expect_status slb-unreadable 1 "$status"
head -1 err | grep -qxF 'error: cannot get file size: Is a directory [SLB.BUF]' ||
  { echo "FAIL slb-unreadable: $(head -1 err)"; failures=$((failures + 1)); }

# --- A lib file that cannot be read ends the start with an error naming it, before SLB.BUF is
# written, so the last snapshot is kept. A file without read permission needs a user that the
# permission binds: run as root, zorv runs as nobody.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
while IFS='|' read -r name make error; do
  if [ ${#as_user[@]} -ne 0 ] && ! command -v setpriv >/dev/null; then
    echo "skipped unreadable-$name: running as root without setpriv"
    continue
  fi
  fresh_repl
  make_lib
  "$binary" </dev/null >/dev/null 2>&1
  cp SLB.BUF "$work/expected-slb"
  chmod 755 "$work"
  chmod -R a+rwX .
  eval "$make"
  "${as_user[@]}" "$binary" </dev/null >out 2>err
  expect_status "unreadable-$name" 1 $?
  expect_output "unreadable-$name" "$preamble"$'saving SLB...\r' out
  head -1 err | grep -qxF "$error" ||
    { echo "FAIL unreadable-$name: error is not: $error"; head -c 300 err; failures=$((failures + 1)); }
  cmp -s "$work/expected-slb" SLB.BUF ||
    { echo "FAIL unreadable-$name: SLB.BUF changed"; failures=$((failures + 1)); }
  rm -f "$work/expected-slb"
done <<'EOF'
no-permission|printf 'secret' >lib/locked && chmod 000 lib/locked|error: cannot read file 'lib/locked': Permission denied
EOF

# --- lib missing: the restore question -----------------------------------------------------
# Cases: name, what SLB.BUF holds (snapshot, empty, none), typed answers, what follows the
# warning, and whether lib comes back. The prompt shows the marker while lib is missing.
while IFS='|' read -r name slb answers after restored; do
  fresh_repl
  make_lib
  "$binary" </dev/null >/dev/null 2>&1
  cp -a lib "$work/expected-lib"
  cp SLB.BUF "$work/expected-slb"
  rm -rf lib
  case $slb in
    empty) : >SLB.BUF ;;
    none) rm SLB.BUF ;;
  esac
  printf -v answers '%b' "$answers"
  printf -v after '%b' "$after"
  run_repl "$answers"
  expect_status "restore-$name" 0 "$status"
  expected="$preamble$missing$after"
  case $restored in
    yes) expected+="$(prompt)$(prompt)" ;;
    no) expected+="$(prompt "$here" marked)$(prompt "$here" marked)" ;;
    "") ;;
  esac
  expected=${expected//@Q/$question}
  expected=${expected//@U/$unavailable}
  expect_output "restore-$name" "$expected" out
  if [ "$restored" = yes ]; then
    diff -r "$work/expected-lib" lib >/dev/null ||
      { echo "FAIL restore-$name: lib is not restored byte for byte"; failures=$((failures + 1)); }
    cmp -s "$work/expected-slb" SLB.BUF ||
      { echo "FAIL restore-$name: SLB.BUF changed"; failures=$((failures + 1)); }
  elif [ -e lib ]; then
    echo "FAIL restore-$name: lib was created"
    failures=$((failures + 1))
  fi
  rm -rf "$work/expected-lib" "$work/expected-slb"
done <<'EOF'
yes|snapshot|y\n|@QOK\n|yes
no|snapshot|n\n|@QOK\n|no
asked-again|snapshot|maybe\n\nY\nn\n|@Q@Q@Q@QOK\n|no
input-ends|snapshot|maybe\n|@Q@Q@Q|
slb-missing|none|y\n|@Q\alib folder backup file missing, incapable of restoring.\n@UOK\n|no
slb-empty|empty|y\n|@Qpassed failed\n\alib folder backup file corrupted, incapable of restoring.\n@UOK\n|no
EOF

# A snapshot from elsewhere restores plain file names only, inside lib: a name that climbs out,
# an absolute path, a folder part, "..", "" and a NUL byte are each refused on a line of their
# own, the other files (a list item named by its text form) are restored, and main.ZORV stays
# the REPL.
fresh_repl
cp main.ZORV "$work/expected-main"
b64() { printf '%s' "$1" | base64 -w0; }
names=("good.ZORV" "../main.ZORV" "../escaped.txt" "$here/absolute.txt" "sub/x" ".." "" "also good")
items=""
texts=""
for name in "${names[@]}"; do
  items+="\"$name\" "
  texts+="\"$(b64 "text of $name")\" "
done
printf '((%s{ end ("bad" + $chr$(0) + "name") } ("a" "list")) (%s"%s" "%s"))' "$items" "$texts" "$(b64 nul)" "$(b64 list)" >SLB.BUF
run_repl $'y\n'
expect_status hostile-snapshot 0 "$status"
{
  printf '%s' "$preamble$missing$question"
  for name in "../main.ZORV" "../escaped.txt" "$here/absolute.txt" "sub/x" ".." ""; do
    printf 'not restored, not a plain file name: %s\n' "$name"
  done
  printf 'not restored, not a plain file name: bad\0name\n'
  printf '%s' "OK"$'\n'"$(prompt)$(prompt)"
} >"$work/expected-out"
cmp -s "$work/expected-out" out ||
  { echo "FAIL hostile-snapshot: output differs"; failures=$((failures + 1)); }
[ "$(cat lib/good.ZORV)" = "text of good.ZORV" ] && [ "$(cat "lib/also good")" = "text of also good" ] &&
  [ "$(cat 'lib/["a", "list"]')" = list ] && [ "$(ls -A lib | wc -l)" = 3 ] ||
  { echo "FAIL hostile-snapshot: lib holds $(ls -A lib | tr '\n' '|')"; failures=$((failures + 1)); }
[ ! -e escaped.txt ] && [ ! -e absolute.txt ] && [ ! -e ../escaped.txt ] && [ ! -e sub ] ||
  { echo "FAIL hostile-snapshot: a file was written outside lib"; failures=$((failures + 1)); }
cmp -s main.ZORV "$work/expected-main" ||
  { echo "FAIL hostile-snapshot: main.ZORV changed"; failures=$((failures + 1)); }

# --- autorun.ZORV: runs before the first prompt; what it defines stays usable there -----------
fresh_repl
mkdir lib
cat >autorun.ZORV <<'EOF'
square = {
    end (arg0 * arg0)
}
greeting = "hello from autorun"
$print$(greeting)
EOF
run_repl $'$print$($square$(7))\n$print$(greeting)\n'
expect_status autorun 0 "$status"
expected="$preamble$saved"$'OK\nRunning autorun...\nreading file...\n'"$(progress 5)"
expected+=$'\nOK.\nhello from autorun\n'"$(prompt)49"$'\n'"$(prompt)hello from autorun"$'\n'
expect_output autorun "$expected$(prompt)$(prompt)" out

# --- The marker is checked at every prompt, in the current directory -------------------------
fresh_repl
mkdir lib sub other other/lib
run_repl $'$_cd$("sub")\n$_cd$("../other")\n$_rm$("lib")\n$_mkdir$("lib")\n'
expect_status marker 0 "$status"
expected="$preamble$saved"$'OK\n'"$(prompt)$(prompt "$here/sub" marked)$(prompt "$here/other")"
expected+="$(prompt "$here/other" marked)$(prompt "$here/other")$(prompt "$here/other")"
expect_output marker "$expected" out

# --- Lines typed at the prompt: each pair is a line and what it prints. Variables stay from
# line to line; range and varexists leave the caller's x and TVL alone; end ends only its line.
fresh_repl
make_lib
transcript=(
  '$print$($range$(3))'                        '[0, 1, 2]'
  '$print$($range$(0))'                        '[]'
  '$print$($range$(-2))'                       '[]'
  'x = 5'                                      ''
  'r = $range$(2)'                             ''
  '$print$(r)'                                 '[0, 1]'
  '$print$(x)'                                 '5'
  '$print$($varexists$("x"))'                  '1'
  '$print$($varexists$("nowhere"))'            '0'
  '$print$($varexists$("TVL"))'                '1'
  '$print$($varexists$("arg0"))'               '1'
  'TVL = "mine"'                               ''
  '$print$($varexists$("TVL"))'                '1'
  '$print$(TVL)'                               'mine'
  'snapshot = $savelib'                        ''
  '$print$((snapshot == $_readfile$("SLB.BUF")))' '1'
  '$_rm$("lib")'                               ''
  '$print$($extractlib$(snapshot))'            '0'
  'end 5'                                      ''
  '$print$("after end")'                       'after end'
)
input=""
expected="$preamble$saved"$'OK\n'
for ((i = 0; i < ${#transcript[@]}; i += 2)); do
  input+="${transcript[i]}"$'\n'
  marker=""
  [ "${transcript[i]}" = '$print$($extractlib$(snapshot))' ] && marker=marked
  expected+="$(prompt "$here" $marker)"
  [ -n "${transcript[i + 1]}" ] && expected+="${transcript[i + 1]}"$'\n'
done
run_repl "$input"
expect_status prompt-lines 0 "$status"
expect_output prompt-lines "$expected$(prompt)$(prompt)" out
mv lib restored
make_lib
diff -r lib restored >/dev/null ||
  { echo "FAIL prompt-lines: extractlib did not rebuild lib byte for byte"; failures=$((failures + 1)); }

# --- A line with an unclosed quote ends the interpreter with 51; an error ends the run with 1.
fresh_repl
mkdir lib
run_repl $'$print$("before")\nx = "open\n$print$("never")\n'
expect_status unclosed-quote 51 "$status"
expected="$preamble$saved"$'OK\n'"$(prompt)before"$'\n'"$(prompt)"
expect_output unclosed-quote "${expected}parser error, markers over 1, grammatically not valid.0/0/1/0/0/" out
run_repl $'$print$("before")\nx = $_base64decode$("abc")\n$print$("never")\n'
expect_status error 1 "$status"
expect_output error "$expected" out
expect_output error-message $'error: Invalid base64 encoded data - Size not divisible by 4\n  at <exec>:1: x = $_base64decode$("abc")\n' err

# --- The bonus script: the note, then the number game when the answer is "nein danke" ---------
# Games: found on the 6th try (77), on the 7th (100), and a correct answer on the 8th try, which
# is a loss; a plain Enter plays nothing.
fresh
printf '$werhatdasgemacht\n' >main.ZORV
"$binary" </dev/null >banner 2>&1
banner=$(sed -n '/^OK\.$/,$p' banner | sed 1d; echo .)
banner=${banner%.}
fresh_repl
mkdir lib
note="${banner}Thank you for using ZORV 3."$'\n'
note+="The language is still unfinished: any error in your code stops the interpreter."$'\n'
note+="The logo above is plain ASCII, drawn one character at a time."$'\n'
note+="------------------------------------------------------------"$'\n'
note+="Contact: the ZORV developers, through the project's issue tracker."$'\n'
note+="Press Enter to continue. "
invite="Then let us play a game. Think of a number between 1 and 100."$'\n'
invite+="Rule 1: I win if I find your number within 7 tries."$'\n'
invite+="Rule 2: if I need more than 7 tries, you win."$'\n'
ask="Too low (1), too high (2) or correct (3)? "
input=""
expected="$preamble$saved"$'OK\n'
while read -r answers guesses verdict; do
  input+=$'exec $_base64decode$(bonus)\n'
  expected+="$(prompt)$note"
  if [ "$answers" = - ]; then
    input+=$'\n'
    continue
  fi
  input+=$'nein danke\n'"${answers//,/$'\n'}"$'\n'
  expected+="$invite"
  for guess in ${guesses//,/ }; do expected+="My guess: $guess"$'\n'"$ask"; done
  expected+="$verdict"$'\n'
done <<'EOF'
1,1,2,2,2,3 50,75,88,82,79,77 Found it in 6 tries: I win!
1,1,1,1,1,1,3 50,75,88,94,97,99,100 Found it in 7 tries: I win!
1,1,1,1,1,1,1,3 50,75,88,94,97,99,100,100 More than 7 tries: you win this time.
- - -
EOF
run_repl "$input"
expect_status bonus 0 "$status"
expect_output bonus "$expected$(prompt)$(prompt)" out

finish
