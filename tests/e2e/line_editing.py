#!/usr/bin/env python3
"""Line editing at a terminal: the binary runs on a pseudo-terminal, keys are typed into it,
and what the program received and what the terminal showed are checked."""
import os
import pty
import select
import subprocess
import sys
import tempfile
import termios
import time

from terminal import report

PROGRAM = """until 1 {
    $print$(("[" + n + "] " + __GREEN + "say> " + __RESET) "nah")
    x = $input
    $print$(("got <" + x + ">"))
}
"""


transcript = []


def read_until(fd, wanted, seconds=30.0):
    seen = b""
    deadline = time.time() + seconds
    while wanted not in seen and time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    transcript.append(seen)
    return seen


def wait_for_editor(fd, seconds=30.0):
    """Waits until the line editor has the terminal (line mode off). Keys typed before that
    meet the terminal's own line editing: it handles backspace itself and does not pass
    Ctrl-D on."""
    deadline = time.time() + seconds
    while termios.tcgetattr(fd)[3] & termios.ICANON and time.time() < deadline:
        time.sleep(0.01)


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "main.ZORV"), "w") as f:
            f.write('n = "7"\n' + PROGRAM)
        master, slave = pty.openpty()
        env = dict(os.environ, TERM="xterm")
        proc = subprocess.Popen([binary], cwd=work, stdin=slave, stdout=slave, stderr=slave,
                                close_fds=True, env=env)
        os.close(slave)
        steps = [
            (b"hello\r", b"got <hello>"),               # a plain line
            (b"world\x01>\r", b"got <>world>"),         # Ctrl-A moves to the start
            (b"\x1b[A\x1b[A\r", b"got <hello>"),        # arrow up twice: history
            (b"ab\x7f\x7f\x7f\x7fcd\r", b"got <cd>"),   # backspace never eats the prompt
            (b"xy\x1b[D\x1b[DZ\x05!\r", b"got <Zxy!>"), # arrow left, Ctrl-E
        ]
        for keys, wanted in steps:
            wait_for_editor(master)
            os.write(master, keys)
            seen = read_until(master, wanted)
            if wanted not in seen:
                failures.append("typing %r: expected %r, the terminal showed %r" % (keys, wanted, seen))
        shown = b"".join(transcript)
        if shown.count(b"[7] \x1b[32msay> \x1b[0m") < len(steps):
            failures.append("the coloured prompt was not drawn before each line: %r" % shown)
        wait_for_editor(master)
        os.write(master, b"\x04")
        read_until(master, b"got <>")
        try:
            status = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            status = "hung"
        if status != 0:
            failures.append("Ctrl-D at the prompt should end the run with status 0, got %s" % status)
        if os.path.exists(os.path.expanduser("~/.editrc_history")):
            failures.append("a history file was written")
        os.close(master)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
