// Number literals and number text: recognising and parsing integers and floats, and the
// decimal text written for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace values {

// An optional leading "-", then one or more of the digits 0 to 9, nothing else.
bool isIntegerLiteral(std::string_view token);

// Reads a decimal integer as strtol does (leading white space, optional sign, the longest
// digit run, the rest ignored) within the signed 32-bit range. Throws ZorvError("stoi") when
// there is no digit or the value is out of range, its detail saying which, with the text.
std::int64_t parseInteger(const std::string& text);

// Reads a long double as strtold does (decimal, hexadecimal, inf, nan; the longest valid
// prefix). Throws ZorvError("stold") when there is no number or the value is out of range,
// its detail saying which, with the text.
long double parseFloat(const std::string& text);

std::string integerText(std::int64_t i);

// %.20Lg of the long double.
std::string floatText(long double f);

// %Lf of the long double: the float text of the conversion to "func".
std::string fixedFloatText(long double f);

// The text t appended n times; n <= 0 gives "". Throws "out of memory" when far too long.
std::string repeatText(const std::string& t, std::int32_t n);

}  // namespace values
