// Conversion between kinds (convert and its five accessors), equality of Values, and the
// integer range list of the ":" operator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/value.h"

namespace values {

// A converted copy of v; v itself is never changed. Only the kind and the one payload the
// target names change; every other field is carried over.
// A target that is no kind of value ("list", "cfunc", a name of no kind) converts nothing.
Value convert(const Value& v, Kind target);

std::string toText(const Value& v);

// toText without a copy when the text form is the value's own text (a "string" or a "func");
// any other form is made in `storage`. The view lives as long as both.
std::string_view textOf(const Value& v, std::string& storage);

std::int64_t toInteger(const Value& v);
long double toFloat(const Value& v);
ElementList toList(const Value& v);
std::string toBytes(const Value& v);

// The equality of "==", "!=" and `where`: scaffolds by identity of their attribute Values,
// numbers as long double, everything else by text.
bool equals(const Value& a, const Value& b);

// start, start+1, ... below end; an end of -1 first appends start and -1.
Value makeRange(std::int32_t start, std::int32_t end);

}  // namespace values
