// runBlock: the one executor. Runs a LineList statement by statement with the language's scope
// discipline (outer and local bindings, built-ins over the outer ones, new names local,
// bindings copied back at exit) and attaches the place of a failing statement to its error.
#pragma once

#include <string>
#include <string_view>

#include "parse/line_list.h"
#include "values/value.h"
#include "values/value_room.h"
#include "values/warnings.h"

namespace exec {

// Where a LineList came from, for error reports: a file name or "<start-up>", "<exec>", ...,
// and the line its first statement stands on.
struct Place {
    std::string_view file;
    int firstLine = 1;
};

struct BlockResult {
    values::ValueRoom given;  // the value given to `end`, when one was
    bool ended = false;       // true when the block was ended by `end`

    // The value given to `end`, else "integer" 0.
    values::Value returnValue() && {
        return given ? std::move(*given) : values::makeInteger(0);
    }
};

// Runs the lines. Each Scope that is passed is replaced at exit by the block's bindings of the
// same role (the outer first, then the local). Errors pass through with their place attached.
BlockResult runBlock(const parse::SharedLines& lines, values::Scope* outerScope,
                     values::Scope* localScope, Place place);

struct BlockPlan;

// runBlock for lines already planned.
BlockResult runPlan(const BlockPlan& plan, values::Scope* outerScope, values::Scope* localScope,
                    Place place);

struct Frame;

// runPlan for a called function's body in a frame made for it (its outer bindings the callee's
// scope, no local ones), which is not given back. Gives BlockResult::returnValue.
values::Value runBody(const BlockPlan& plan, Frame& f, Place place);

// The place of the statement running now, for blocks that run inside it; when no block runs,
// the outermost place.
Place currentPlace();

// Sets the place code runs at when no block does ("<start-up>" line 1 until set): the file's
// name must outlive its use.
void setOutermostPlace(Place place);

// The place and text of the statement running now, for a warning.
values::WarningPlace currentWarningPlace();

}  // namespace exec
