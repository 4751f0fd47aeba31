#!/usr/bin/env python3
"""Derives the fuzzers' seed corpus from the golden programs: whole programs for the program
and split fuzzers, single expressions (right-hand sides, calls, conditions) for the chain
fuzzer. Usage: python3 fuzz/seed_corpus.py (rewrites fuzz/corpus/)."""
import pathlib
import re
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
GOLDEN = sorted((ROOT / "tests" / "scripts").glob("*.ZORV"))
CORPUS = ROOT / "fuzz" / "corpus"
MAX_BYTES = 4096
MAX_EXPRESSIONS = 60

ASSIGNMENT = re.compile(r"^\s*\S+\s+[-+*/]?=\s+(.+)$")
CONDITION = re.compile(r"^\s*(?:compare|until|each|end|exec)\s+(\(.*\)|\S+)")


def expressions(text):
    for line in text.splitlines():
        match = ASSIGNMENT.match(line) or CONDITION.match(line)
        if match:
            yield match.group(1).strip()
        elif line.strip().startswith("$"):
            yield line.strip()


def write(folder, name, data):
    (CORPUS / folder).mkdir(parents=True, exist_ok=True)
    (CORPUS / folder / name).write_bytes(data)


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    found = []
    for program in GOLDEN:
        data = program.read_bytes()
        if len(data) <= MAX_BYTES:
            write("program", program.stem, data)
            write("split", program.stem, data)
        for expression in expressions(data.decode("utf-8", "replace")):
            if "{" not in expression or expression.count("{") == expression.count("}"):
                found.append(expression)
    unique = sorted(set(found), key=lambda e: (len(e), e))
    step = max(1, len(unique) // MAX_EXPRESSIONS)
    for i, expression in enumerate(unique[::step][:MAX_EXPRESSIONS]):
        write("chain", f"expression{i:02d}", expression.encode())


if __name__ == "__main__":
    main()
