#!/usr/bin/env python3
"""The built-in REPL at a terminal: the binary runs on a pseudo-terminal, lines are typed at its
prompt, an earlier line is recalled with arrow up, and the prompt with the current directory
(and the red marker where no lib folder is) is drawn before every line."""
import os
import subprocess
import sys
import tempfile

from terminal import report, spawn, wait_exit


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = os.path.realpath(work)
        os.mkdir(os.path.join(work, "lib"))
        os.mkdir(os.path.join(work, "sub"))
        subprocess.run([binary], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        proc, terminal = spawn([binary], work)
        here = work.encode()
        # A prompt is printed, then drawn again by the line editor.
        ready = lambda prompt: prompt + b"\r" + prompt
        prompt = ready(here + b" $ ")
        sub_prompt = ready(here + b"/sub\x1b[31m !stdlib\x1b[0m $ ")
        # The prompt to wait for (so many times in all), then the keys to type at it.
        steps = [
            (prompt, 1, b"x = 6\r"),
            (prompt, 2, b"$print$((x * 7))\r"),
            (prompt, 3, b'$_cd$("sub")\r'),
            (sub_prompt, 1, b"\x1b[A\x1b[A\r"),   # arrow up twice recalls the print line
            (sub_prompt, 2, b"\x04"),               # Ctrl-D ends the input
        ]
        for wanted, count, keys in steps:
            if not (terminal.wait_for(wanted, count) and terminal.editing()):
                failures.append("expected the prompt %r (%d time(s)) before typing %r, the "
                                "terminal showed %r" % (wanted, count, keys, terminal.shown))
                break
            terminal.type(keys)
        status = wait_exit(proc)
        terminal.wait_for(b"never shown", seconds=0.5)
        if terminal.shown.count(b"42\r\n") != 2:
            failures.append("the print line should have run twice, the terminal showed %r"
                            % terminal.shown)
        if status != 0:
            failures.append("Ctrl-D at the prompt should end the run with status 0, got %s"
                            % status)
        os.close(terminal.fd)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
