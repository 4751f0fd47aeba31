#!/usr/bin/env python3
"""Runs the workloads of bench/workloads in zorv and in the peer interpreters (tclsh 8.6, python3,
lua 5.4), checks that every program prints the same last line, and prints per workload the median
wall time of each interpreter, zorv's peak memory and the ratio of zorv to the fastest peer. With
--baseline, an older zorv binary runs as one more column, in the same rounds, and the table adds
the ratio of zorv to it.

zorv has no command line: each workload is written as main.ZORV into a fresh folder, after a first
line `N = SIZE`, and zorv runs there; its result is the last line of its standard output. The peers
get the size as their one argument.
"""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

BENCH = Path(__file__).resolve().parent
ROOT = BENCH.parent
WORKLOADS_DIR = BENCH / "workloads"

# Workload: (smoke size, default size, large size). The default sizes make the fastest peer run
# for at least a third of a second, so that start-up is not what is measured; the large sizes
# take about ten times the work of the default ones (fib grows by a factor of 1.6 a step).
WORKLOADS = {
    "fib": (15, 35, 40),
    "loop": (2000, 80_000_000, 800_000_000),
    "strings": (20, 60_000, 600_000),
    "lists": (2000, 4_000_000, 40_000_000),
    "objects": (200, 3_500_000, 35_000_000),
    "base64": (2, 9000, 90_000),
    "lz77": (20, 8000, 80_000),
}
SIZES = ("smoke", "default", "large")

# The sizes --instructions counts at: large enough that the work, not the start-up, is counted,
# small enough for valgrind to run each in seconds.
INSTRUCTION_SIZES = {
    "fib": 20,
    "loop": 200_000,
    "strings": 1000,
    "lists": 50_000,
    "objects": 20_000,
    "base64": 100,
    "lz77": 20,
}

# Peer: (column title, executable names tried in order, program file extension).
PEERS = [
    ("tclsh", ("tclsh8.6", "tclsh"), "tcl"),
    ("python3", ("python3",), "py"),
    ("lua", ("lua5.4",), "lua"),
]

TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


@dataclass
class Run:
    seconds: float
    peak_mb: float
    status: int
    result: str
    error: str


@dataclass
class Interpreter:
    title: str
    extension: str
    executable: str

    def command(self, workload, size):
        if self.extension == "ZORV":
            return [self.executable]
        return [self.executable, str(WORKLOADS_DIR / workload / f"program.{self.extension}"),
                str(size)]


@dataclass
class Outcome:
    runs: dict = field(default_factory=dict)  # interpreter title -> list of Run
    problems: list = field(default_factory=list)


def find_executable(names):
    """The Debian binary when it is there (not a wrapper earlier on PATH), else the PATH's."""
    for name in names:
        system = Path("/usr/bin") / name
        if os.access(system, os.X_OK):
            return str(system)
        found = shutil.which(name)
        if found:
            return found
    return None


def last_line(data):
    text = data.decode("utf-8", "replace").replace("\r\n", "\n").rstrip("\n")
    return text.rsplit("\n", 1)[-1]


def run_once(command, cwd):
    """Runs one program: its wall time and its peak resident size. GNU time reports the size of
    the program alone; the resource usage that this process receives for its child also counts
    the memory the child shared with this process before it started the program."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile("r") as memory:
        if TIME:
            command = [TIME, "-f", "%M", "-o", memory.name] + command
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=err)
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        peak_kb = usage.ru_maxrss
        if TIME:
            reported = memory.read().split()
            peak_kb = int(reported[-1]) if reported and reported[-1].isdigit() else 0
        out.seek(0)
        err.seek(0)
        error = err.read()[-2000:].decode("utf-8", "replace")
        return Run(seconds=seconds, peak_mb=peak_kb / 1024.0, status=process.returncode,
                   result=last_line(out.read()), error=error)


def run_workload(workload, size, interpreters, runs):
    """Runs every interpreter `runs` times, round by round; stops after the first round that
    shows a failure or a disagreement. Each round runs the interpreters in an order of its own
    (the same from one benchmark to the next): a run is faster or slower for what the run
    before it left (a run of a large list right after another gets its memory sooner), so no
    column keeps the same neighbour in every round."""
    outcome = Outcome()
    source = (WORKLOADS_DIR / workload / "program.ZORV").read_bytes()
    with tempfile.TemporaryDirectory(prefix=f"zorv-bench-{workload}-") as folder:
        Path(folder, "main.ZORV").write_bytes(f"N = {size}\n".encode() + source)
        for round_number in range(runs):
            order = list(interpreters)
            random.Random(round_number).shuffle(order)
            for interpreter in order:
                run = run_once(interpreter.command(workload, size), folder)
                outcome.runs.setdefault(interpreter.title, []).append(run)
                if run.status != 0:
                    outcome.problems.append(
                        f"{interpreter.title} exited with status {run.status}:\n{run.error}")
            results = {title: runs_of[-1].result for title, runs_of in outcome.runs.items()}
            if len(set(results.values())) > 1:
                outcome.problems.append("the programs disagree:\n" + "\n".join(
                    f"  {title:8} {result}" for title, result in results.items()))
            if outcome.problems:
                break
    return outcome


def count_instructions(binary, source):
    """The instructions and the memory accesses (reads and writes of data) the binary executes
    running the source as main.ZORV (valgrind's counts, which are the same from one run to the
    next), and the last line it prints."""
    with tempfile.TemporaryDirectory(prefix="zorv-instructions-") as folder:
        Path(folder, "main.ZORV").write_bytes(source)
        process = subprocess.run(
            ["valgrind", "--tool=cachegrind", "--cache-sim=yes", "--cachegrind-out-file=/dev/null",
             binary], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
        report = process.stderr.decode("utf-8", "replace")
        instructions = re.search(r"I\s+refs:\s+([\d,]+)", report)
        accesses = re.search(r"D\s+refs:\s+([\d,]+)", report)
        if process.returncode != 0 or not instructions or not accesses:
            raise RuntimeError(f"{binary} exited with status {process.returncode}:\n"
                               + report[-2000:])
        counts = (int(instructions.group(1).replace(",", "")),
                  int(accesses.group(1).replace(",", "")))
        return counts, last_line(process.stdout)


def instructions_table(selected, binaries):
    """Prints per workload the millions of instructions and of memory accesses each zorv binary
    executes beyond its start-up (an empty program's counts), and the ratios of zorv to the
    baseline. The counts do not vary with the machine's load, so a change of one percent shows.
    The accesses are counted too because a call of the interpreter makes about one for every two
    instructions, and the processor does only a few each cycle: a change that saves instructions
    but no accesses may save little time."""
    print("millions of instructions and of memory accesses beyond the start-up, counted by "
          "valgrind")
    titles = list(binaries)
    heads = [f"{t + ' instr':>15}  {t + ' mem':>13}" for t in titles]
    print("  ".join([f"{'workload':10}", f"{'size':>9}"] + heads
                    + (["instr/baseline", "mem/baseline"] if len(titles) > 1 else [])))
    failed = []
    for workload in selected:
        size = INSTRUCTION_SIZES[workload]
        source = f"N = {size}\n".encode() + (WORKLOADS_DIR / workload / "program.ZORV").read_bytes()
        counts, results = {}, set()
        for title, binary in binaries.items():
            start_up, _ = count_instructions(binary, b"")
            total, result = count_instructions(binary, source)
            counts[title] = [(total[i] - start_up[i]) / 1e6 for i in range(2)]
            results.add(result)
        if len(results) > 1:
            failed.append(workload)
            print(f"{workload}: the binaries disagree: {sorted(results)}")
            continue
        cells = [f"{workload:10}", f"{size:>9}"] + [
            f"{counts[t][0]:>15.2f}  {counts[t][1]:>13.2f}" for t in titles]
        if len(titles) > 1:
            cells.append(f"{counts['zorv'][0] / counts['baseline'][0]:>14.3f}")
            cells.append(f"{counts['zorv'][1] / counts['baseline'][1]:>12.3f}")
        print("  ".join(cells))
        sys.stdout.flush()
    return 1 if failed else 0


def format_seconds(runs):
    return f"{statistics.median(r.seconds for r in runs):.3f}" if runs else "-"


def format_ratio(ratio):
    return f"{ratio:.1f}" if ratio >= 10 else f"{ratio:.2f}"


def table_row(cells):
    widths = [10, 11] + [9] * (len(cells) - 4) + [13, 13]
    return "  ".join(str(cell).rjust(width) if index else str(cell).ljust(width)
                     for index, (cell, width) in enumerate(zip(cells, widths)))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zorv", default=str(ROOT / "build-release" / "zorv"),
                        help="the zorv binary (default: build-release/zorv)")
    parser.add_argument("--sizes", choices=SIZES, default="default",
                        help="workload sizes: small for the tests, the measuring sizes, or ten "
                             "times their work")
    parser.add_argument("--baseline", metavar="BINARY",
                        help="an older zorv binary, run as one more column of the same table")
    parser.add_argument("--runs", type=int, default=5, help="runs per interpreter (default 5)")
    parser.add_argument("--only", action="append", choices=list(WORKLOADS), metavar="NAME",
                        help="run only this workload (may be given more than once): "
                             + ", ".join(WORKLOADS))
    parser.add_argument("--cpu", default="last", metavar="N|last|any",
                        help="the processor every run is kept on (default: the last one this "
                             "process may use); any lets the system choose for each run")
    parser.add_argument("--instructions", action="store_true",
                        help="count the instructions and memory accesses zorv (and the baseline) "
                             "execute per workload under valgrind, at sizes of their own; no "
                             "peers, no wall times")
    parser.add_argument("--check-only", action="store_true",
                        help="only check that all programs print the same result; no table")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    if arguments.cpu not in ("last", "any") and not arguments.cpu.isdigit():
        parser.error("--cpu takes a processor number, last or any")
    return arguments


def keep_on_one_cpu(choice):
    """Keeps this process, and so every run it starts, on one processor; the processor chosen,
    or None when the runs may go anywhere. The processors of a shared machine can differ in
    speed by half from one another: a run that lands on a slower one than the run it is
    compared with would make that comparison unfair."""
    if choice == "any" or not hasattr(os, "sched_setaffinity"):
        return None
    allowed = sorted(os.sched_getaffinity(0))
    cpu = allowed[-1] if choice == "last" else int(choice)
    os.sched_setaffinity(0, {cpu})
    return cpu


def main():
    arguments = parse_arguments()
    zorv = Path(arguments.zorv).resolve()
    if not os.access(zorv, os.X_OK):
        print(f"no zorv binary at {zorv}", file=sys.stderr)
        return 2
    interpreters = [Interpreter("zorv", "ZORV", str(zorv))]
    if arguments.baseline:
        baseline = Path(arguments.baseline).resolve()
        if not os.access(baseline, os.X_OK):
            print(f"no baseline binary at {baseline}", file=sys.stderr)
            return 2
        interpreters.append(Interpreter("baseline", "ZORV", str(baseline)))
    selected = [w for w in WORKLOADS if not arguments.only or w in arguments.only]
    if arguments.instructions:
        if not shutil.which("valgrind"):
            print("--instructions needs valgrind", file=sys.stderr)
            return 2
        return instructions_table(selected, {i.title: i.executable for i in interpreters})
    for title, names, extension in PEERS:
        executable = find_executable(names)
        if executable:
            interpreters.append(Interpreter(title, extension, executable))
        else:
            print(f"{title}: {' or '.join(names)} is not installed; skipped")
    peers = [i.title for i in interpreters if i.extension != "ZORV"]
    own = ["zorv"] + (["baseline"] if arguments.baseline else [])
    print("interpreters: " + ", ".join(f"{i.title} {i.executable}" for i in interpreters))
    if not arguments.check_only:
        try:
            cpu = keep_on_one_cpu(arguments.cpu)
        except OSError as error:
            print(f"cannot keep the runs on processor {arguments.cpu}: {error}", file=sys.stderr)
            if arguments.cpu != "last":
                return 2
            cpu = None
        if cpu is not None:
            print(f"every run is kept on processor {cpu}")
    if not TIME and not arguments.check_only:
        print("/usr/bin/time is not installed: zorv's peak memory includes the driver's size")

    size_index = SIZES.index(arguments.sizes)
    if not arguments.check_only:
        print(f"median wall time in seconds of {arguments.runs} run(s) each")
        print(table_row(["workload", "size"] + own + [t for t, _, _ in PEERS]
                        + ["zorv peak MB", "zorv/fastest"]
                        + (["zorv/baseline"] if arguments.baseline else [])))
    failed = []
    for workload in selected:
        size = WORKLOADS[workload][size_index]
        outcome = run_workload(workload, size, interpreters, arguments.runs)
        if outcome.problems:
            failed.append(workload)
            print(f"{workload} (size {size}) FAILED:")
            for problem in outcome.problems:
                print("  " + problem.rstrip().replace("\n", "\n  "))
        elif arguments.check_only:
            result = outcome.runs["zorv"][0].result
            print(f"ok {workload} (size {size}): {len(interpreters)} interpreters print {result}")
        else:
            zorv_runs = outcome.runs["zorv"]
            fastest = min((statistics.median(r.seconds for r in outcome.runs[p]) for p in peers),
                          default=None)
            zorv_median = statistics.median(r.seconds for r in zorv_runs)
            ratios = [format_ratio(zorv_median / fastest) if fastest else "-"]
            if arguments.baseline:
                ratios.append(format_ratio(
                    zorv_median / statistics.median(r.seconds for r in outcome.runs["baseline"])))
            print(table_row([workload, size]
                            + [format_seconds(outcome.runs[t]) for t in own]
                            + [format_seconds(outcome.runs.get(t, [])) for t, _, _ in PEERS]
                            + [f"{max(r.peak_mb for r in zorv_runs):.1f}"] + ratios))
        sys.stdout.flush()
    if failed:
        print(f"failed: {', '.join(failed)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
