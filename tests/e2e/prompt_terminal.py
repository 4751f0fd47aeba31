#!/usr/bin/env python3
"""The prompt of zorv -i at a terminal: an error is shown and what was defined stays, a line
with an open brace or parenthesis continues (a blank line abandons it), a single operand shows
its value, Ctrl-C stops a running loop and clears a typed line, Tab completes names, the history
is written to $ZORV_HISTORY and read back at the next start, and Ctrl-D leaves."""
import os
import sys
import tempfile

from terminal import report, spawn, wait_exit

PROMPT = b"> "
MORE = b"... "


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        history = os.path.join(work, "history")
        env = {"ZORV_HISTORY": history}
        proc, terminal = spawn([binary, "-i"], work, env, controlling=True)

        def step(keys, wanted, count=1, prompt=PROMPT):
            """Waits for the prompt and the editor, types KEYS, then waits until WANTED was
            shown COUNT times in all."""
            if not (terminal.wait_for(prompt) and terminal.editing()):
                failures.append("no prompt before typing %r" % keys)
                return
            before = terminal.shown
            terminal.type(keys)
            if not terminal.wait_for(wanted, count):
                failures.append("typing %r: expected %r, the terminal showed %r"
                                % (keys, wanted, terminal.shown[len(before):]))

        step(b"counter = 6\r", b"\r\n> ")
        step(b"counter\r", b"\r\n6\r\n")                          # a name shows its value
        step(b'y = $int$("total")\r', b'error: stoi')                # an error is shown ...
        step(b"(counter * 7)\r", b"\r\n42\r\n")                     # ... and counter stays
        step(b"twice = {\r", MORE)                                  # an open brace continues
        step(b"end (arg0 * 2)\r", MORE, 2, MORE)
        step(b"}\r", b"}\r\n> ", prompt=MORE)
        step(b"$twice$(21)\r", b"\r\n42\r\n", 2)                    # a call shows its value
        step(b'$print$("no echo")\r', b"no echo\r\n> ")             # unspecified shows nothing
        step(b"(1 +\r", MORE)
        step(b"\r", b"\r\n> ", prompt=MORE)                         # a blank line abandons
        step(b"until 1 {\r", MORE)
        step(b"n = 1\r", MORE, 2, MORE)
        step(b"}\r", b"}\r\n", prompt=MORE)
        terminal.wait_for(b"never shown", seconds=0.5)              # the loop runs ...
        terminal.type(b"\x03")                                      # ... until Ctrl-C
        if not terminal.wait_for(b"error: interrupted"):
            failures.append("Ctrl-C did not stop the loop: %r" % terminal.shown[-300:])
        step(b"abc", b"abc")
        terminal.type(b"\x03")                                      # Ctrl-C clears the line
        step(b"counter\r", b"\r\n6\r\n", 2)
        step(b"$pri\t", b"nt")                                      # Tab: a built-in
        step(b'$("tab")\r', b"tab\r\n", prompt=b"nt")
        step(b"cou\t", b"nter")                                     # Tab: a name defined here
        step(b"\r", b"\r\n6\r\n", 3, prompt=b"nter")
        step(b"\x04", b"\r\n")
        status = wait_exit(proc)
        if status != 0:
            failures.append("Ctrl-D should leave with status 0, got %s" % status)
        os.close(terminal.fd)

        try:
            with open(history, "rb") as f:
                saved = f.read()
        except OSError as e:
            saved = b""
            failures.append("no history file: %s" % e)
        if b"$twice$(21)" not in saved:
            failures.append("the history file lacks a line typed: %r" % saved)
        # The next start reads the history back: arrow up recalls the last line.
        proc, terminal = spawn([binary, "-i"], work, env, controlling=True)
        step(b"counter = 5\r", b"\r\n> ")
        step(b"\x1b[A\x1b[A\r", b"\r\n5\r\n")
        step(b"\x04", b"\r\n")
        wait_exit(proc)
        os.close(terminal.fd)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
