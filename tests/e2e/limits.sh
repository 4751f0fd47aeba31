#!/usr/bin/env bash
# Memory running out ends the run with "out of memory" at the statement that needed it, exit
# status 1 and the output printed so far, never a signal: under the interpreter's own data limit
# (ZORV_MEMORY_LIMIT) and under an address-space limit set from outside. The limit is in force by
# default, lifted by "off", and a malformed or too small value is refused. The stack counts
# against the limit, and runaway recursion ends as "recursion too deep" whatever stack the
# system gives. The sanitizer build sets no limit and cannot run under one, so it checks only
# that.
set -u
source "$(dirname "$0")/lib.sh"

# data_limit: the soft "Max data size" that a run reports for itself.
data_limit() {
  printf '%s\n' '$print$($_readfile$("/proc/self/limits"))' >main.ZORV
  "$binary" </dev/null | awk '/^Max data size/ { print $4 }'
}

fresh
ZORV_MEMORY_LIMIT=lots "$binary" </dev/null >out 2>err
expect_status malformed-limit 1 $?
expect_output malformed-limit '' out
expect_output malformed-limit-error \
  $'error: ZORV_MEMORY_LIMIT must be a size such as 512M or 4G, or off: \'lots\'\n' err

# A budget too small to start with is refused at start-up with a clear message, never an abort;
# no main.ZORV is written into the folder.
for budget in 0 100K 800K 15M; do
  fresh
  ZORV_MEMORY_LIMIT=$budget "$binary" </dev/null >out 2>err
  expect_status "tiny-limit-$budget" 1 $?
  expect_output "tiny-limit-$budget" '' out
  expect_output "tiny-limit-$budget-error" \
    "error: ZORV_MEMORY_LIMIT must be at least 16M: '$budget'"$'\n' err
  [ ! -e main.ZORV ] || { echo "FAIL tiny-limit-$budget: main.ZORV written"; failures=$((failures + 1)); }
done

if ldd "$binary" 2>/dev/null | grep -q libasan; then
  [ "$(ZORV_MEMORY_LIMIT=64M data_limit)" = unlimited ] ||
    { echo "FAIL sanitizer: a data limit was set"; failures=$((failures + 1)); }
  finish
  exit 0
fi

physical=$(( $(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) * 1024 ))
default=$(data_limit)
if [ "$default" = unlimited ] || [ "$default" -gt $((physical + (8 << 30))) ]; then
  echo "FAIL default-limit: data limit $default with $physical bytes of memory"
  failures=$((failures + 1))
fi
[ "$(ZORV_MEMORY_LIMIT=off data_limit)" = unlimited ] ||
  { echo "FAIL limit-off: a data limit was set"; failures=$((failures + 1)); }
[ "$( (ulimit -d 1000000 && data_limit))" = $((1000000 * 1024)) ] ||
  { echo "FAIL lower-limit: a lower limit in force was raised"; failures=$((failures + 1)); }

# expect_error NAME LOCATION: the report of memory running out at LOCATION (a pattern).
expect_error() {
  if ! head -1 err | grep -qx 'error: out of memory' || ! sed -n 2p err | grep -qE "^  at $2"; then
    echo "FAIL $1: standard error is not the out-of-memory report"
    head -c 300 err
    failures=$((failures + 1))
  fi
}

# Programs that grow without end, fields split by '#': name, standard input, where the memory
# runs out (the loop statement or the one in its body), then the program's lines (split by ';')
# after the one that prints the name.
while IFS='#' read -r name input location lines; do
  fresh
  IFS=';' read -ra body <<<"$lines"
  printf '%s\n' "\$print\$(\"$name\")" "${body[@]}" >main.ZORV
  ZORV_MEMORY_LIMIT=256M "$binary" <"$input" >out 2>err
  expect_status "$name" 1 $?
  progress=""
  for ((k = 0; k <= ${#body[@]}; k++)); do progress+="line $k"$'\r'; done
  expect_output "$name" $'Starting ZORV 3\nreading file...\n'"$progress"$'\nOK.\n'"$name"$'\n' out
  expect_error "$name" "$location"
done <<'EOF'
list-grows#/dev/null#main\.ZORV:(3: until 1 \{ \.\.\.|4: )#list l;until 1 {;    add l "a string long enough that every element costs some memory";}
string-doubles#/dev/null#main\.ZORV:(3: until 1 \{ \.\.\.|4: )#s = "abc";until 1 {;    s = (s + s);}
endless-file#/dev/null#main\.ZORV:2: x = \$_readfile\$\("/dev/zero"\)$#x = $_readfile$("/dev/zero");$print$("never")
endless-input#/dev/zero#main\.ZORV:2: x = \$input$#x = $input;$print$("never")
EOF

# The smallest budget runs a program, and one that outgrows it ends with "out of memory".
fresh
printf '%s\n' '$print$("small")' 's = "abc"' 'until 1 {' '    s = (s + s)' '}' >main.ZORV
ZORV_MEMORY_LIMIT=16M "$binary" </dev/null >out 2>err
expect_status smallest-limit 1 $?
expect_output smallest-limit $'Starting ZORV 3\nreading file...\nline 0\rline 1\rline 2\rline 3\rline 4\r\nOK.\nsmall\n' out
expect_error smallest-limit 'main\.ZORV:(3: until 1 \{ \.\.\.|4: )'

# The stack is part of the budget: runaway recursion of any shape, a plain one and one whose
# every level nests 900 parentheses, ends with "recursion too deep" and a memory peak under the
# budget (kilobytes, as GNU time reports it).
deep_parens=$(printf '(%.0s' {1..900})'$f'$(printf ')%.0s' {1..900})
while IFS='#' read -r name lines; do
  fresh
  IFS=';' read -ra body <<<"$lines"
  printf '%s\n' "${body[@]}" >main.ZORV
  ZORV_MEMORY_LIMIT=256M /usr/bin/time -f %M -o peak "$binary" </dev/null >out 2>err
  expect_status "$name" 1 $?
  head -1 err | grep -qx 'error: recursion too deep' ||
    { echo "FAIL $name: $(head -1 err)"; failures=$((failures + 1)); }
  [ "$(tail -1 peak)" -lt $((256 * 1024)) ] ||
    { echo "FAIL $name: peak $(tail -1 peak) KiB over the budget"; failures=$((failures + 1)); }
done <<EOF
plain-recursion#f = {;    \$f;};\$f
nested-recursion#f = {;    x = $deep_parens;};\$f
EOF

# Whatever stack the interpreter gets, its guard knows the size: a data limit below the stack
# it would ask for, and one so small that no stack can be mapped and it runs on the process's
# own stack, each with a small stack limit.
fresh
printf '%s\n' 'f = {' '    $f' '}' '$f' >main.ZORV
for limits in "-d 4000000 -s 2048" "-d 3000 -s 2048" "-v 300000 -s 1024"; do
  (ulimit $limits && "$binary" </dev/null >out 2>err)
  expect_status "stack-$limits" 1 $?
  head -1 err | grep -qx 'error: recursion too deep' ||
    { echo "FAIL stack-$limits: $(head -1 err)"; failures=$((failures + 1)); }
done

# Instances made and dropped in a loop are reclaimed although each one's methods refer back to
# it: 300,000 of them fit in a budget that a third of them would fill if they were kept.
fresh
printf '%s\n' 'class Tally {' '    count = arg0' '    bump = {' '        (self count) += arg0' \
  '        end (self -> "count")' '    }' '}' 'total = 0' 'i = 0' 'until (i < 300000) {' \
  '    t = $Tally$(i)' '    total += $(t -> "bump")$(1)' '    i += 1' '}' '$print$(total)' >main.ZORV
ZORV_MEMORY_LIMIT=96M "$binary" </dev/null >out 2>err
expect_status instances-reclaimed 0 $?
[ "$(tail -1 out)" = 45000150000 ] ||
  { echo "FAIL instances-reclaimed: $(tail -1 out) $(head -2 err)"; failures=$((failures + 1)); }

run_limited() {
  (ulimit -v 300000 && "$binary" </dev/null >out 2>err)
}

fresh
printf '%s\n' '$print$("growing")' 'list l' 'until 1 {' \
  '    add l "a string long enough that every element costs some memory"' '}' >main.ZORV
run_limited
expect_status address-space-list 1 $?
expect_output address-space-list $'Starting ZORV 3\nreading file...\nline 0\rline 1\rline 2\rline 3\rline 4\r\nOK.\ngrowing\n' out
expect_error address-space-list 'main\.ZORV:(3: until 1 \{ \.\.\.|4: )'

fresh
printf '%s\n' '$print$("doubling")' 's = "abc"' 'until 1 {' '    s = (s + s)' '}' >main.ZORV
run_limited
expect_status address-space-string 1 $?
expect_output address-space-string $'Starting ZORV 3\nreading file...\nline 0\rline 1\rline 2\rline 3\rline 4\r\nOK.\ndoubling\n' out
expect_error address-space-string 'main\.ZORV:(3: until 1 \{ \.\.\.|4: )'

finish
