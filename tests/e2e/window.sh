#!/usr/bin/env bash
# The pixel window under a virtual X server: programs pause on input while the screen is read
# back from the server's frame buffer file and keys are sent with xdotool; then the error when
# no display can be opened.
# Usage: window.sh ZORV_BINARY
set -u
binary=$1
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  exec 5>&- 2>/dev/null
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait
  rm -rf "$work"
}
trap cleanup EXIT
# A program that ended early must not take the script with it when a line is written to it.
trap '' PIPE
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

# The server picks a free display number and writes it once it accepts connections; its screen
# is mirrored in the XWD file $work/Xvfb_screen0.
Xvfb -displayfd 3 -screen 0 320x240x24 -fbdir "$work" -nolisten tcp \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# Checks lines "x y r g b" (window coordinates) of standard input against the window titled $1,
# read back from the server's frame buffer file. The server draws independently of the
# program's output, so the file is read again for a while before a difference counts.
expect_pixels() {
  local title=$1 label=$2 wid X Y
  wid=$(timeout 10 xdotool search --sync --name "^$title\$" | head -n1)
  [ -n "$wid" ] || { fail "$label: no window titled $title"; return; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  python3 -c '
import struct, sys, time
path, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
expected = [tuple(map(int, line.split())) for line in sys.stdin if line.strip()]
def pixels():
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = h[0], h[7], h[11], h[12]
    masks, ncolors = h[14:17], h[19]
    start = header_size + ncolors * 12
    size = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    result = []
    for x, y, *_ in expected:
        at = start + (y + top) * bytes_per_line + (x + left) * size
        value = int.from_bytes(data[at:at + size], order)
        result.append((x, y) + tuple((value & m) >> ((m & -m).bit_length() - 1) for m in masks))
    return result
for _ in range(50):
    actual = pixels()
    if actual == expected:
        sys.exit(0)
    time.sleep(0.1)
for want, got in zip(expected, actual):
    if want != got:
        print("  at", *want[:2], "expected", *want[2:], "got", *got[2:])
sys.exit(1)
' "$work/Xvfb_screen0" "$X" "$Y" >"$work/pixel-report" || {
    fail "$label: pixels differ"
    cat "$work/pixel-report"
  }
}

# Starts main.ZORV (standard input) in a fresh folder named $1; it pauses at each input read until
# `resume` writes a line. Its standard output collects in $1/out.
start_program() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cat >"$dir/main.ZORV"
  mkfifo "$dir/in"
  (cd "$dir" && timeout 120 "$binary" <in >out 2>err; echo $? >status) &
  exec 5>"$dir/in"
  program_dir=$dir
}
resume() { echo >&5; }
wait_for() {
  local ended
  for _ in $(seq 300); do
    ended=0
    [ -f "$program_dir/status" ] && ended=1
    grep -qx "$1" "$program_dir/out" && return 0
    [ $ended = 1 ] && break
    sleep 0.1
  done
  fail "$program_dir: no line '$1' in its output"
  cat "$program_dir/out" "$program_dir/err"
  return 1
}
finish_program() {
  exec 5>&-
  for _ in $(seq 100); do
    [ -f "$program_dir/status" ] && break
    sleep 0.1
  done
  [ "$(cat "$program_dir/status" 2>/dev/null)" = 0 ] || {
    fail "$program_dir: exit status $(cat "$program_dir/status" 2>/dev/null)"
    cat "$program_dir/err"
  }
}

# --- Pixels: placement, later over earlier, colour and coordinate wrap, frames not cleared -------
# Before the window opens, update, close and key reads are ignored and the queued pixel (20, 30)
# waits for the first real update; a second open is ignored.
start_program pixels <<'EOF'
$__setpixel$(20 30 255 255 255)
$__winupdate
$__closewin
$print$($typeof$($__getkey))
$print$(($__getkey + 0))
$__initwin$(64 48 "zorv-pixels")
$__initwin$(100 100 "zorv-other")
$__setpixel$(10 20 255 0 0)
$__setpixel$(30 5 0 255 0)
$__setpixel$(30 5 0 0 255)
$__setpixel$(40 40 300 0 0)
$__setpixel$(41 40 -1 256 511)
$__setpixel$((65536 * 65536 + 12) 30 0 255 255)
$__setpixel$(-1 -1 255 255 255)
$__setpixel$(64 10 255 255 255)
$__winupdate
$print$("ready 1")
x = $input
$__setpixel$(50 10 0 255 0)
$__winupdate
$__winupdate
$print$("ready 2")
x = $input
$__closewin
$__closewin
$print$("closed")
x = $input
$__initwin$(64 48 "zorv-pixels")
$__winupdate
$print$("ready 3")
x = $input
EOF
if wait_for "ready 1"; then
  before=$(sed -n '/^OK\.$/,/^ready 1$/p' "$program_dir/out" | sed '1d;$d' | tr '\n' ' ')
  [ "$before" = "int 0 " ] || fail "__getkey without a window gave '$before', not an int 0"
  expect_pixels zorv-pixels "first frame" <<'EOF'
10 20 255 0 0
9 19 0 0 0
10 19 0 0 0
11 19 0 0 0
9 20 0 0 0
11 20 0 0 0
9 21 0 0 0
10 21 0 0 0
11 21 0 0 0
30 5 0 0 255
40 40 44 0 0
41 40 255 0 255
12 30 0 255 255
20 30 255 255 255
0 0 0 0 0
63 47 0 0 0
64 10 0 0 0
EOF
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^zorv-pixels$')")"
  [ "$WIDTH x $HEIGHT" = "64 x 48" ] || fail "window is $WIDTH x $HEIGHT, not 64 x 48"
  [ -z "$(xdotool search --name zorv-other)" ] || fail "a second window opened"
  resume
fi
if wait_for "ready 2"; then
  expect_pixels zorv-pixels "later frame keeps earlier pixels" <<'EOF'
10 20 255 0 0
30 5 0 0 255
50 10 0 255 0
EOF
  resume
fi
if wait_for closed; then
  [ -z "$(xdotool search --name zorv-pixels)" ] || fail "window still there after __closewin"
  resume
fi
if wait_for "ready 3"; then
  expect_pixels zorv-pixels "reopened window starts black" <<'EOF'
10 20 0 0 0
20 30 0 0 0
EOF
  resume
fi
finish_program

# --- Keys: GLFW codes in the order pressed, at most 16 kept, then 0 --------------------------
# The program polls until the first key arrives (adding 0 makes the "int" key an integer).
start_program keys <<'EOF'
$__initwin$(32 32 "zorv-keys")
$__winupdate
$print$("ready")
x = $input
k = 0
n = 0
until ((k == 0) and (n < 1000)) {
$__winupdate
k = ($__getkey + 0)
n = (n + 1)
}
until (k != 0) {
$print$(k)
k = ($__getkey + 0)
}
$print$("end")
EOF
if wait_for ready; then
  wid=$(timeout 10 xdotool search --sync --name '^zorv-keys$' | head -n1)
  xdotool windowfocus --sync "$wid"
  xdotool key --delay 5 a b c d e f g h i j k l m n o p q r s t
  resume
  if wait_for end; then
    expected=$(seq 65 80)
    actual=$(sed -n '/^ready$/,/^end$/p' "$program_dir/out" | sed '1d;$d')
    [ "$actual" = "$expected" ] || {
      fail "keys: expected 65 to 80, got:"
      echo "$actual"
    }
  fi
fi
finish_program

# --- Failed opens: no display, or a size no window can have. The error ends the run; nothing
# after it runs or reaches standard output. Cases: DISPLAY (- for unset), then the arguments.
while read -r display arguments; do
  label="open with DISPLAY $display and ($arguments)"
  dir=$(mktemp -d -p "$work")
  printf '$__initwin$(%s "x")\n$print$("after")\n' "$arguments" >"$dir/main.ZORV"
  if [ "$display" = - ]; then
    (cd "$dir" && env -u DISPLAY "$binary" </dev/null >out 2>err)
  else
    (cd "$dir" && DISPLAY=$display "$binary" </dev/null >out 2>err)
  fi
  status=$?
  [ "$status" = 1 ] || fail "$label: exit status $status, expected 1"
  [ "$(tail -n1 "$dir/out")" = OK. ] || fail "$label: standard output goes on after the preamble"
  head -n1 "$dir/err" | grep -Eq '^error: cannot open window: .+' ||
    fail "$label: standard error is '$(head -n1 "$dir/err")'"
  sed -n 2p "$dir/err" | grep -qxF "  at main.ZORV:1: \$__initwin\$($arguments \"x\")" ||
    fail "$label: no location line"
done <<EOF
- 64 48
:4095 64 48
$DISPLAY -5 10
$DISPLAY 64 0
$DISPLAY 100000 10
EOF

[ $failures = 0 ] || exit 1
