// zorv: starts the interpreter in the current directory. Command-line arguments change nothing.
#include "startup/entry.h"

int main() { return startup::runInterpreter(); }
