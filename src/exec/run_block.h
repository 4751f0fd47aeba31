// runBlock: the one executor. Runs a LineList statement by statement with the language's scope
// discipline (outer and local bindings, built-ins over the outer ones, new names local,
// bindings copied back at exit) and attaches the place of a failing statement to its error.
#pragma once

#include <string>
#include <string_view>

#include "compile/code.h"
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

// Runs the code. Each Scope that is passed is replaced at exit by the block's bindings of the
// same role (the outer first, then the local). Errors pass through with their place attached.
BlockResult runBlock(const compile::Code& code, values::Scope* outerScope,
                     values::Scope* localScope, const Place& place);

// runBlock for code whose outer bindings are not wanted back (a class body, a compare body, a
// block operand): they move into the frame and end with it; only the local ones are given back.
BlockResult runBlockOnce(const compile::Code& code, values::Scope&& outerScope,
                         values::Scope* localScope, const Place& place);

// Makes a called function's scope where its frame keeps it: make(context).
struct ScopeMaker {
    values::Scope (*make)(const void* context);
    const void* context;
};

// runBlock for a called function's body, its outer bindings the callee's scope (made by
// `calleeScope`) and no local ones, which are not given back. Gives BlockResult::returnValue.
values::Value runFunction(const compile::Code& body, ScopeMaker calleeScope, const Place& place);

// The place of the statement running now, for blocks that run inside it; when no block runs,
// the outermost place.
Place currentPlace();

// Sets the place code runs at when no block does ("<start-up>" line 1 until set). A place's
// file name must live as long as the run (a literal, or a name the code cache keeps).
void setOutermostPlace(Place place);

// The place and text of the statement running now, for a warning.
values::WarningPlace currentWarningPlace();

}  // namespace exec
