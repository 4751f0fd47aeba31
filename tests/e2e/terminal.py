"""A program on a pseudo-terminal, for the end-to-end tests that type at a prompt: the master
side, everything the program showed on it, and waiting for the line editor."""
import fcntl
import os
import pty
import select
import subprocess
import termios
import time


class Terminal:
    """The master side of a pseudo-terminal and everything the program showed on it."""

    def __init__(self, fd):
        self.fd = fd
        self.shown = b""

    def wait_for(self, wanted, count=1, seconds=30.0):
        """Reads until WANTED was shown COUNT times in all, or SECONDS have passed."""
        deadline = time.time() + seconds
        while self.shown.count(wanted) < count and time.time() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                self.shown += chunk
        return self.shown.count(wanted) >= count

    def editing(self, seconds=30.0, settled=0.15):
        """Waits until the line editor has the terminal (line mode off) and has kept it for
        SETTLED seconds: keys typed earlier are read in line mode, where Ctrl-D is not passed
        on as a key, and keys typed while the editor sets the terminal up around its prompt
        can sit unread in the terminal until more keys come."""
        deadline = time.time() + seconds
        since = None
        while time.time() < deadline:
            if termios.tcgetattr(self.fd)[3] & termios.ICANON:
                since = None
            elif since is None:
                since = time.time()
            elif time.time() - since >= settled:
                return True
            self.wait_for(b"never shown", seconds=0.01)
        return False

    def type(self, keys):
        os.write(self.fd, keys)


def spawn(command, cwd, env=None, controlling=False):
    """Starts COMMAND on a new pseudo-terminal; returns the process and its Terminal. With
    CONTROLLING the terminal is the process's controlling terminal, so that Ctrl-C typed on
    it sends SIGINT."""
    master, slave = pty.openpty()

    def take_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    proc = subprocess.Popen(command, cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                            close_fds=True, env=dict(os.environ, TERM="xterm", **(env or {})),
                            preexec_fn=take_terminal if controlling else None)
    os.close(slave)
    return proc, Terminal(master)


def wait_exit(proc, seconds=30):
    """The exit status, or "hung" after killing a process that did not end in time."""
    try:
        return proc.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        proc.kill()
        return "hung"


def report(failures):
    """Prints the failures and the verdict; returns the exit status of the test."""
    for f in failures:
        print("FAIL", f)
    print("all checks passed" if not failures else "%d check(s) failed" % len(failures))
    return 1 if failures else 0
