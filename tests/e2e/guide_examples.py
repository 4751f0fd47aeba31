#!/usr/bin/env python3
"""Runs every example of the language guide (docs/*.md) with the real binary; each program also
runs by name with and without -W, which must give no warning and change nothing else.

The fenced blocks of the guide, by their info string:
  zorv           a program: it runs as main.ZORV in a fresh folder; the next block is `output`,
                 or `input` (its standard input) and then `output`
  zorv window    the same, run only by a binary built with the pixel window
  zorv no-run    shown only (it opens a window); at most two in the guide
  file PATH      a file written into the folder of the next example before it runs
  input          standard input of the program before it (default: empty)
  output         the program's standard output after the start-up preamble, byte for byte; lines
                 at its top may say "# status N" (default 0), "# stderr: TEXT" (one line of
                 standard error each; without them standard error must be empty), "# warning:
                 TEXT" (one line of what -W adds on standard error: a program that shows a
                 pitfall is warned of; any other must get no warning), "# escapes"
                 (\\e ESC, \\r CR, \\a BEL, \\t TAB, \\\\ backslash in the output) and
                 "# no final line end"
  repl           a session at the built-in REPL as a terminal shows it (see below)
  first-start    what a first start in an empty folder shows, Enter pressed at the end
  sh, text       a shell command or the shape of a message; not run
The example's folder is shown as /home/you/zorv wherever its real path appears.

A session is compared as a terminal shows it: colour and cursor sequences and the bell are
dropped, a carriage return lets the rest of the line overwrite it, and trailing blanks do not
count. A transcript line that begins with one of the REPL's prompts holds what the user typed
after it; a last line holding only the prompt is where the input ends (Ctrl-D).
"""
import os
import re
import subprocess
import sys
import tempfile

DOCS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")
SHOWN_FOLDER = "/home/you/zorv"
MAX_NO_RUN = 2
PROMPTS = [
    re.compile(re.escape(SHOWN_FOLDER) + r"( !stdlib)? \$( |$)"),
    re.compile(re.escape("Do you want to reconstruct the lib folder from a snapshot? y/n ")),
]
ESCAPES = {"e": "\x1b", "r": "\r", "a": "\a", "t": "\t", "\\": "\\"}


class Block:
    def __init__(self, path, line, info, text):
        self.path, self.line, self.info, self.text = path, line, info, text

    def where(self):
        return "%s:%d" % (os.path.basename(self.path), self.line)


def read_blocks(path):
    blocks = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    k = 0
    while k < len(lines):
        opening = re.match(r"^(`{3,})(.*)$", lines[k])
        if not opening:
            k += 1
            continue
        fence, info, start = opening.group(1), opening.group(2).strip(), k + 1
        k += 1
        body = []
        while k < len(lines) and lines[k] != fence:
            body.append(lines[k])
            k += 1
        if k == len(lines):
            raise ValueError("%s:%d: block is not closed" % (path, start))
        blocks.append(Block(path, start, info, "".join(line + "\n" for line in body)))
        k += 1
    return blocks


def preamble(program):
    count = program.count("\n") + (0 if program.endswith("\n") or not program else 1)
    progress = "".join("line %d\r" % k for k in range(count))
    return "Starting ZORV 3\nreading file...\n" + progress + "\nOK.\n"


def shown(text, folder):
    for real in {os.path.realpath(folder), os.path.abspath(folder)}:
        text = text.replace(real, SHOWN_FOLDER)
    return text


def run(binary, folder, stdin, arguments=()):
    done = subprocess.run([binary, *arguments], cwd=folder, input=stdin.encode("latin-1"), capture_output=True,
                          timeout=120, env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""))
    return (shown(done.stdout.decode("latin-1"), folder), shown(done.stderr.decode("latin-1"), folder),
            done.returncode)


def write_files(folder, files):
    for block in files:
        name = block.info.split(None, 1)[1]
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="") as f:
            f.write(block.text)


def unescape(text):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), text)


def expected_of(output):
    status, stderr, warnings, escapes, final_end = 0, None, "", False, True
    lines = output.text.split("\n")[:-1]
    while lines and lines[0].startswith("# "):
        directive = lines.pop(0)[2:]
        if directive.startswith("status "):
            status = int(directive[7:])
        elif directive.startswith("stderr: "):
            stderr = (stderr or "") + directive[8:] + "\n"
        elif directive.startswith("warning: "):
            warnings += directive[9:] + "\n"
        elif directive == "escapes":
            escapes = True
        elif directive == "no final line end":
            final_end = False
        else:
            raise ValueError("%s: unknown directive %r" % (output.where(), directive))
    stdout = "\n".join(lines) + ("\n" if lines and final_end else "")
    return (unescape(stdout) if escapes else stdout), stderr or "", status, warnings


def terminal_view(text):
    text = re.sub(r"\x1b\[[0-9;]*[A-Za-z]", "", text).replace("\a", "")
    rows = []
    for raw in text.split("\n"):
        row = ""
        for piece in raw.split("\r"):
            row = piece + row[len(piece):]
        rows.append(row.rstrip())
    while rows and not rows[-1]:
        rows.pop()
    return rows


def session_of(transcript):
    """The standard input a transcript types, and the output it implies for a pipe."""
    typed, output = [], ""
    lines = transcript.text.split("\n")[:-1]
    for k, line in enumerate(lines):
        prompt = next((p.match(line) for p in PROMPTS if p.match(line)), None)
        if prompt is None:
            output += line + "\n"
            continue
        shown_prompt = prompt.group(0).rstrip() + " "
        output += shown_prompt
        rest = line[prompt.end():]
        if k == len(lines) - 1 and not rest:
            output += shown_prompt  # the read at the end of input gives "", then one more prompt
            break
        typed.append(rest + "\n")
    else:
        raise ValueError("%s: a session ends with a bare prompt (end of input)" % transcript.where())
    return "".join(typed), output


def has_window(binary):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "main.ZORV"), "w") as f:
            f.write("$print$($typeof$(__initwin))\n")
        stdout, _, _ = run(binary, folder, "")
    return stdout.endswith("OK.\ncfunc\n")


def check_program(binary, program, files, stdin, output):
    expected_out, expected_err, expected_status, expected_warnings = expected_of(output)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "main.ZORV"), "w", encoding="utf-8", newline="") as f:
            f.write(program.text)
        write_files(folder, files)
        stdout, stderr, status = run(binary, folder, stdin.text if stdin else "")
    problems = []
    start = preamble(program.text)
    if not stdout.startswith(start):
        problems.append("the start-up preamble is missing: %r" % stdout[:200])
    elif stdout[len(start):] != expected_out:
        problems.append("standard output differs:\n  expected %r\n  actual   %r"
                        % (expected_out, stdout[len(start):]))
    if stderr != expected_err:
        problems.append("standard error differs:\n  expected %r\n  actual   %r" % (expected_err, stderr))
    if status != expected_status:
        problems.append("exit status %s, expected %s" % (status, expected_status))
    return problems + check_warnings(binary, program, files, stdin, expected_warnings)


def check_warnings(binary, program, files, stdin, expected):
    """Run by name, the program gives under -W the warnings expected (none for most), and the
    same output and status as without it."""
    runs = []
    for arguments in (["main.ZORV"], ["-W", "main.ZORV"]):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "main.ZORV"), "w", encoding="utf-8", newline="") as f:
                f.write(program.text)
            write_files(folder, files)
            runs.append(run(binary, folder, stdin.text if stdin else "", arguments))
    (plain_out, plain_err, plain_status), (warned_out, warned_err, warned_status) = runs
    problems = []
    if warned_err != expected + plain_err:
        problems.append("standard error under -W differs:\n  expected %r\n  actual   %r"
                        % (expected + plain_err, warned_err))
    if (warned_out, warned_status) != (plain_out, plain_status):
        problems.append("-W changed the output or status: %r" % warned_out[:200])
    return problems


def check_session(binary, transcript, files):
    stdin, expected = session_of(transcript)
    with tempfile.TemporaryDirectory() as folder:
        run(binary, folder, "\n")
        with open(os.path.join(folder, "main.ZORV"), encoding="latin-1", newline="") as f:
            repl = f.read()
        write_files(folder, files)
        stdout, stderr, status = run(binary, folder, stdin)
    problems = []
    start = preamble(repl)
    if not stdout.startswith(start):
        problems.append("the start-up preamble is missing: %r" % stdout[:200])
    elif terminal_view(stdout[len(start):]) != terminal_view(expected):
        problems.append("the session differs:\n  expected %r\n  actual   %r"
                        % (terminal_view(expected), terminal_view(stdout[len(start):])))
    if stderr or status != 0:
        problems.append("status %s, standard error %r" % (status, stderr))
    return problems


def check_first_start(binary, transcript):
    with tempfile.TemporaryDirectory() as folder:
        stdout, stderr, status = run(binary, folder, "\n")
        written = os.path.exists(os.path.join(folder, "main.ZORV"))
    problems = []
    if terminal_view(stdout) != terminal_view(transcript.text):
        problems.append("the first start differs: %r" % stdout)
    if stderr or status != 0 or not written:
        problems.append("status %s, standard error %r, main.ZORV written: %s" % (status, stderr, written))
    return problems


def examples(blocks):
    """Groups the blocks of one file into examples: (kind, blocks...)."""
    files = []
    k = 0
    while k < len(blocks):
        block = blocks[k]
        kind = block.info.split(None, 1)[0] if block.info else ""
        if kind == "file":
            files.append(block)
        elif block.info in ("zorv", "zorv window"):
            stdin = None
            if k + 1 < len(blocks) and blocks[k + 1].info == "input":
                k += 1
                stdin = blocks[k]
            if k + 1 >= len(blocks) or blocks[k + 1].info != "output":
                raise ValueError("%s: a program without its output block" % block.where())
            k += 1
            yield block.info, block, files, stdin, blocks[k]
            files = []
        elif block.info in ("zorv no-run", "repl", "first-start"):
            yield block.info, block, files, None, None
            files = []
        elif block.info not in ("sh", "text"):
            raise ValueError("%s: block %r belongs to no example" % (block.where(), block.info))
        k += 1
    if files:
        raise ValueError("%s: file block without an example after it" % files[0].where())


def main():
    binary = os.path.abspath(sys.argv[1])
    window = has_window(binary)
    failures, count, no_run = [], 0, 0
    for name in sorted(os.listdir(DOCS)):
        if not name.endswith(".md"):
            continue
        for kind, block, files, stdin, output in examples(read_blocks(os.path.join(DOCS, name))):
            if kind == "zorv no-run":
                no_run += 1
                continue
            if kind == "zorv window" and not window:
                continue
            count += 1
            if kind == "repl":
                problems = check_session(binary, block, files)
            elif kind == "first-start":
                problems = check_first_start(binary, block)
            else:
                problems = check_program(binary, block, files, stdin, output)
            failures += ["%s: %s" % (block.where(), p) for p in problems]
    if no_run > MAX_NO_RUN:
        failures.append("%d examples are not run; at most %d may be" % (no_run, MAX_NO_RUN))
    if count == 0:
        failures.append("no examples found in %s" % DOCS)
    for f in failures:
        print("FAIL", f)
    print("%d examples run, %d shown only; %s" % (count, no_run, "all passed" if not failures
                                                   else "%d failure(s)" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
