#!/usr/bin/env bash
# The command line: a file run by name with its arguments, -e TEXT, - (standard input), a "#!"
# script run through env, --help, --version, unknown options, and the exit statuses. No form
# but the plain start writes anything into the folder.
set -u
source "$(dirname "$0")/lib.sh"

# only_files NAME FILE...: the folder holds exactly these entries (besides out and err).
only_files() {
  local name=$1
  shift
  local want actual
  want=$(printf '%s\n' "$@" err out | sort)
  actual=$(ls -A | sort)
  [ "$want" = "$actual" ] || { echo "FAIL $name: the folder holds: $actual"; failures=$((failures + 1)); }
}

# A file by name: no start-up lines, the arguments as a list of strings, lib searched first by
# also, CR LF read as LF, and nothing written into the folder.
fresh
mkdir lib
printf '$print$("from lib")\n' >lib/helper.ZORV
printf '$print$("not this one")\n' >helper.ZORV
printf '$print$(__ARGS__)\r\n$print$($typeof$(__ARGS__))\r\neach __ARGS__ {\r\n    $print$($typeof$(element))\r\n}\r\nalso "helper"\r\n' >prog.ZORV
"$binary" prog.ZORV one "two words" "" >out 2>err
expect_status file 0 $?
expect_output file $'["one", "two words", ""]\nlist\nstring\nstring\nstring\nreading file...\nline 0\r\nOK.\nfrom lib\n' out
expect_output file-stderr '' err
only_files file helper.ZORV lib prog.ZORV

# No arguments: an empty list. Options after FILE belong to the program.
fresh
printf '$print$($size$(__ARGS__))\n' >count.ZORV
"$binary" count.ZORV >out 2>err
expect_output file-no-arguments $'0\n' out
"$binary" count.ZORV --help -e x >out 2>err
expect_output file-option-arguments $'3\n' out

# A "#!" first line is skipped and the lines keep their numbers; the script runs through env.
fresh
mkdir bin
ln -s "$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")" bin/zorv
printf '#!/usr/bin/env zorv\nindex __ARGS__ 0 who\n$print$(("hello " + who))\nx = $int$("a")\n' >script.ZORV
chmod +x script.ZORV
PATH="$PWD/bin:$PATH" ./script.ZORV world >out 2>err
expect_status shebang 1 $?
expect_output shebang $'hello world\n' out
expect_output shebang-error $'error: stoi: "a" is not an integer\n  at ./script.ZORV:4: x = $int$("a")\n' err

# -e TEXT and - (standard input), with their arguments; "--" ends the options.
fresh
"$binary" -e $'index __ARGS__ 1 b\n$print$(("e: " + b))' a b >out 2>err
expect_status text 0 $?
expect_output text $'e: b\n' out
printf '#!ignored\nindex __ARGS__ 0 a\n$print$(("stdin: " + a))\n' | "$binary" - x >out 2>err
expect_status stdin 0 $?
expect_output stdin $'stdin: x\n' out
printf '$print$("dash")\n' >-dash.ZORV
"$binary" -- -dash.ZORV >out 2>err
expect_output double-dash $'dash\n' out

# --help and --version on standard output; misuse: usage on standard error, status 2, and no
# file touched.
fresh
"$binary" --help >out 2>err
expect_status help 0 $?
head -1 out | grep -q '^usage: zorv' || { echo "FAIL help: $(head -1 out)"; failures=$((failures + 1)); }
grep -q -- '-e TEXT' out || { echo "FAIL help: no -e in the usage"; failures=$((failures + 1)); }
"$binary" --version >out 2>err
expect_status version 0 $?
grep -q '^zorv [0-9]' out || { echo "FAIL version: $(cat out)"; failures=$((failures + 1)); }
for misuse in --bogus -x "-e"; do
  fresh
  "$binary" $misuse >out 2>err
  expect_status "misuse $misuse" 2 $?
  expect_output "misuse $misuse stdout" '' out
  grep -q '^usage: zorv' err || { echo "FAIL misuse $misuse: no usage on stderr"; failures=$((failures + 1)); }
  only_files "misuse $misuse"
done

# Exit statuses: 1 for an error, 51 for an unclosed marker, 1 for a file that cannot be read.
while IFS='|' read -r name program status; do
  fresh
  printf '%b' "$program" >p.ZORV
  "$binary" p.ZORV >out 2>err
  expect_status "$name" "$status" $?
  only_files "$name" p.ZORV
done <<'EOF2'
status-ok|$print$(1)\n|0
status-error|$print$(1)\nx = $int$("z")\n|1
status-unclosed|$print$("a\n|51
EOF2
fresh
"$binary" missing.ZORV >out 2>err
expect_status missing 1 $?
expect_output missing $'error: cannot read file \'missing.ZORV\': No such file or directory\n' err
only_files missing

# Ctrl-C (SIGINT) ends a program with status 130, after the output it printed so far, in a
# loop and while it waits for input. (A job started in the background ignores SIGINT: the
# subshell restores it, as a terminal's foreground job has it.)
# interrupt_run INPUT ARG...: zorv ARG... reading INPUT, sent SIGINT after half a second.
interrupt_run() {
  local input=$1
  shift
  ( trap - INT; exec "$binary" "$@" <"$input" >out 2>err ) &
  local pid=$!
  sleep 0.5
  kill -INT $pid
  wait $pid
}
fresh
printf '$print$("partial" "nah")\nuntil 1 {\n    n = 1\n}\n' >loop.ZORV
interrupt_run /dev/null loop.ZORV
expect_status interrupt-loop 130 $?
expect_output interrupt-loop 'partial' out
expect_output interrupt-loop-error $'error: interrupted\n  at loop.ZORV:2: until 1 { ...\n' err
fresh
mkfifo input
exec 3<>input
printf '$print$("waiting" "nah")\nx = $input\n$print$("not reached")\n' >wait.ZORV
interrupt_run input wait.ZORV
expect_status interrupt-input 130 $?
expect_output interrupt-input 'waiting' out
exec 3>&-

# The prompt fed through a pipe: an error is reported and the prompt goes on with what was
# defined, a single operand shows its value (unspecified shows nothing), an open brace
# continues under "... ", a blank line abandons an open text, and the end of input leaves.
fresh
printf 'x = 6\nx\n$int$("q")\nnothing\n(x * 7)\nf = {\nend (arg0 + 1)\n}\n$f$(x)\n(1 +\n\nx\n' |
  "$binary" -i >out 2>err
expect_status prompt-pipe 0 $?
expect_output prompt-pipe "$(head -1 out)"$'\n> > 6\n> > > 42\n> ... ... > 7\n> ... > 6\n> \n' out
expect_output prompt-pipe-errors $'error: stoi: "q" is not an integer\n  at <prompt>:3: $int$("q")\n'"warning: 'nothing' is bound nowhere and reads as unspecified"$'\n  at <prompt>:4\n' err
only_files prompt-pipe

finish
