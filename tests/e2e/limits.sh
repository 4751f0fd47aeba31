#!/usr/bin/env bash
# Memory running out ends the run with "out of memory" at the statement that needed it, exit
# status 1 and the output printed so far, never a signal: under the interpreter's own data limit
# (ZORV_MEMORY_LIMIT) and under an address-space limit set from outside. The limit is in force by
# default, lifted by "off", and a malformed value is refused. The sanitizer build sets no limit
# and cannot run under one, so it checks only that.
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
