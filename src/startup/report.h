// How the end of a run, or of a line at the prompt, is reported on standard error: the error
// with where it happened, or the shortage of memory. Standard output is flushed first.
#pragma once

#include "values/errors.h"

namespace startup {

// "error: MESSAGE" (": DETAIL" added when there is one), then "  at FILE:LINE: STATEMENT"
// when the place is known, then "  called from FILE:LINE" for each call that led there,
// innermost first, and "  ..." when there were more than could be shown.
void reportError(const values::ZorvError& e);

// "error: '{' opened at FILE:LINE is never closed", for a marker left open.
void reportNeverClosed(const values::SplitError& e);

// "error: out of memory".
void reportOutOfMemory();

}  // namespace startup
