# Shared helpers of the end-to-end tests: a fresh folder per case and byte-exact checks.
binary=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
  rm -rf "$work/case"
  mkdir -p "$work/case"
  cd "$work/case" || exit 1
}

# expect_output NAME EXPECTED_TEXT ACTUAL_FILE
expect_output() {
  if ! cmp -s <(printf '%s' "$2") "$3"; then
    echo "FAIL $1: output differs"
    diff <(printf '%s' "$2" | od -c) <(od -c "$3") | head -20
    failures=$((failures + 1))
  fi
}

# expect_status NAME EXPECTED ACTUAL
expect_status() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: exit status $3, expected $2"
    failures=$((failures + 1))
  fi
}

finish() {
  if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
