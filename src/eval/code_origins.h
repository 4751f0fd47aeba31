// Where the text of a function or class body came from: the file, and the line of that file,
// of the statement that wrote the block. Errors inside the body are then reported at the
// body's own lines, and a body's text stays a plain text as scripts see it.
#pragma once

#include <string>
#include <string_view>

namespace eval {

struct CodeOrigin {
    std::string_view file;  // kept for the whole run
    int line = 0;           // the line the block's "{" stands on
};

// Notes that the block text (with its braces) was written at line `line` of `file`. Places
// that are not in a known text ("<function>" and "<class>" of a body whose origin is unknown)
// are not noted.
void noteOrigin(const std::string& text, std::string_view file, int line);

// The origin noted for the block text; {"<function>", 1} when none is known. Texts noted in
// two places give the place noted last.
CodeOrigin originOf(std::string_view text, std::string_view unknown = "<function>");

}  // namespace eval
