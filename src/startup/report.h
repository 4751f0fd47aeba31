// How the end of a run, or of a line at the prompt, is reported on standard error: the error
// with where it happened, or the shortage of memory. Standard output is flushed first.
#pragma once

#include "values/errors.h"

namespace startup {

// "error: MESSAGE", then "  at FILE:LINE: STATEMENT" when the place is known.
void reportError(const values::ZorvError& e);

// "error: out of memory".
void reportOutOfMemory();

}  // namespace startup
