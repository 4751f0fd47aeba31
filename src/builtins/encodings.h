// Base64 (the standard alphabet with "=" padding) and the decimal byte text (three digits a
// byte), with the natives _base64encode, _base64decode, encodebytes and decodebytes.
#pragma once

#include <string>
#include <string_view>

namespace builtins {

// The base64 text of the bytes: four characters for every three bytes, the last group padded
// with "=". The empty input gives the empty text.
std::string base64Encode(std::string_view bytes);

// The bytes a base64 text stands for. Throws ZorvError with "Invalid base64 encoded data - "
// followed by "Size not divisible by 4", "Found more than 2 padding signs" (three or four "="
// among the last four characters) or "Invalid character", checked in that order. Bits of the
// last character that fall outside the output are ignored.
std::string base64Decode(std::string_view text);

// Every byte as three decimal digits with leading zeros, no separators.
std::string encodeDecimalBytes(std::string_view bytes);

// Reads the text in pieces of three characters (a shorter last piece allowed) with
// values::parseInteger and keeps each value's low eight bits. Throws ZorvError("stoi") for a
// piece without a digit.
std::string decodeDecimalBytes(std::string_view text);

}  // namespace builtins
