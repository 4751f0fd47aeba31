// Base64 and the decimal byte text: round trips, the three base64 failures in their order,
// padding and stray bits, and the natives' argument kinds.
#include <gtest/gtest.h>

#include <string>

#include "builtins/encodings.h"
#include "builtins/registry.h"
#include "values/errors.h"
#include "values/value.h"

namespace {

using namespace std::string_literals;

// Both fields are std::string and not char pointers, so a row can hold NUL bytes. Such rows need
// the `s` suffix, without which the literal would end at its first NUL.
struct Base64Case {
    std::string bytes;
    std::string text;
};

class Base64RoundTrip : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64RoundTrip, EncodesAndDecodes) {
    EXPECT_EQ(builtins::base64Encode(GetParam().bytes), GetParam().text);
    EXPECT_EQ(builtins::base64Decode(GetParam().text), GetParam().bytes);
}

// The rows from "f" to "foobar" pass twice through the group lengths: one leftover byte gives two
// padding signs, two give one, and three give none. The bytes fb ff bf split into the six-bit
// values 62, 63, 62, 63, which reach the last two characters of the alphabet.
INSTANTIATE_TEST_SUITE_P(
    Table, Base64RoundTrip,
    ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                      Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                      Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                      Base64Case{"\0"s, "AA=="}, Base64Case{"\0\0\0\0"s, "AAAAAA=="},
                      Base64Case{"\xfb\xff\xbf", "+/+/"}, Base64Case{"a\0b\xff"s, "YQBi/w=="}));

TEST(Base64, EveryByteValueAtEveryGroupOffsetRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // Dropping leading bytes moves the values to other places in their three-byte groups: 65
    // stands at positions 65, 64 and 63, so at offsets 2, 1 and 0. The lengths 256, 255 and 254
    // also cover each padding length.
    for (std::size_t skip = 0; skip < 3; ++skip) {
        const std::string bytes = all.substr(skip);
        const std::string text = builtins::base64Encode(bytes);
        // Every started group of three bytes takes four characters: 256 bytes make 86 groups and
        // 344 characters.
        EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        EXPECT_EQ(builtins::base64Decode(text), bytes);
    }
}

// Bits of the last character beyond the output are not required to be zero.
TEST(Base64, IgnoresStrayBitsOfTheLastCharacter) {
    // `h` is 33, or 100001 in six bits. Only its top two bits belong to the byte, and the lower
    // four are dropped, so the result is the same as for `g`, which is 32.
    EXPECT_EQ(builtins::base64Decode("Zh=="), "f");
    EXPECT_EQ(builtins::base64Decode("Zm9="), "fo");
    EXPECT_EQ(builtins::base64Decode("Zm/="), "fo");
    EXPECT_EQ(builtins::base64Decode("Zm9vZh=="), "foof");
}

struct Base64FailureCase {
    std::string text;
    const char* reason;
};

class Base64Failure : public ::testing::TestWithParam<Base64FailureCase> {};

TEST_P(Base64Failure, NamesTheFirstFault) {
    try {
        builtins::base64Decode(GetParam().text);
        FAIL() << "no error for " << GetParam().text;
    } catch (const values::ZorvError& e) {
        // The whole message is compared, prefix included, so a text with several faults must
        // report exactly the one that is checked first.
        EXPECT_EQ(e.what(), "Invalid base64 encoded data - "s + GetParam().reason)
            << GetParam().text;
    }
}

constexpr const char* kSize = "Size not divisible by 4";
constexpr const char* kPadding = "Found more than 2 padding signs";
constexpr const char* kCharacter = "Invalid character";

// The padding count concerns the last four characters: "Zm9v=Z==" has three signs there and fails
// for padding, while "Zg==Zg==" has two there and fails because a `=` stands earlier in the text.
// Line breaks and blanks are not skipped. They count toward the size and are then invalid
// characters.
INSTANTIATE_TEST_SUITE_P(
    Table, Base64Failure,
    ::testing::Values(
        // The size is checked before anything else, the padding before the characters.
        Base64FailureCase{"Zg=", kSize}, Base64FailureCase{"@", kSize},
        Base64FailureCase{"Zm9v\n", kSize}, Base64FailureCase{"Zm9vYmFy=====", kSize},
        Base64FailureCase{"====", kPadding}, Base64FailureCase{"Z===", kPadding},
        Base64FailureCase{"@===", kPadding}, Base64FailureCase{"Zm9v=Z==", kPadding},
        Base64FailureCase{"=Zg=", kCharacter}, Base64FailureCase{"Z=g=", kCharacter},
        Base64FailureCase{"Zm=v", kCharacter}, Base64FailureCase{"Zg==Zg==", kCharacter},
        Base64FailureCase{"Zm9 ", kCharacter}, Base64FailureCase{"Zm9v\r\nAA", kCharacter},
        Base64FailureCase{"Zm-_", kCharacter}, Base64FailureCase{"Zm9v\0m9v"s, kCharacter},
        Base64FailureCase{"Zm9vYmF\xff", kCharacter}, Base64FailureCase{"@A==", kCharacter}));

struct DecimalCase {
    std::string text;
    std::string bytes;
};

class DecimalBytesDecode : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalBytesDecode, ReadsThreeCharacterPieces) {
    EXPECT_EQ(builtins::decodeDecimalBytes(GetParam().text), GetParam().bytes) << GetParam().text;
}

// The text is cut every three characters and each piece is read as a number: "6566" gives 656 and
// 6. 656 is 0x290, of which the byte 0x90 remains. In the same way 999 is 0x3e7 and gives e7, and
// -1 gives ff.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalBytesDecode,
    ::testing::Values(DecimalCase{"", ""}, DecimalCase{"065000255", "A\0\xff"s},
                      // A short last piece, values above 255 and signs keep the low eight bits.
                      DecimalCase{"6566", "\x90\x06"}, DecimalCase{"999", "\xe7"},
                      DecimalCase{"-01", "\xff"}, DecimalCase{"+65", "A"},
                      // Leading blanks are skipped, digits end at the first other character.
                      DecimalCase{" 65\t66", "AB"}, DecimalCase{"6a5", "\x06"}));

TEST(DecimalBytes, EncodesThreeDigitsPerByteAndRoundTrips) {
    EXPECT_EQ(builtins::encodeDecimalBytes(""), "");
    // The leading zeros matter, because the decoder cuts by position: 9 has to be written as 009
    // or the pieces after it would shift.
    EXPECT_EQ(builtins::encodeDecimalBytes("A\0\xff\x09\x64"s), "065000255009100");
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(builtins::decodeDecimalBytes(builtins::encodeDecimalBytes(all)), all);
}

TEST(DecimalBytes, PieceWithoutDigitFailsAsIntegerParsing) {
    // One bad piece fails the whole text, even after a good one: in "065ab" the first piece is
    // valid and "ab" is not. Blanks alone or a lone sign hold no digit either.
    for (const char* text : {"abc", "065ab", "   ", "065-"}) {
        try {
            builtins::decodeDecimalBytes(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const values::ZorvError& e) {
            EXPECT_STREQ(e.what(), "stoi") << text;
        }
    }
}

// The natives read their argument through the kind accessors: text for base64 and
// decodebytes, bytes (empty for any other kind) for encodebytes.
values::Value callNative(std::string_view name, values::Value argument) {
    // Runs on every call and before the lookup, so registering the built-ins repeatedly has to be
    // harmless.
    builtins::registerBuiltins();
    values::Scope args;
    // The native finds its first argument in the scope under the name `arg0`.
    args.bind("arg0", values::makeRef(std::move(argument)));
    return values::builtinTable().find(name)->native()(args);
}

TEST(EncodingNatives, ReadTheirArgumentsByKind) {
    // The integer is read through its text form, so what gets encoded is the five characters
    // "12345" and not the bytes of the number.
    EXPECT_EQ(callNative("_base64encode", values::makeInteger(12345)).text(), "MTIzNDU=");
    const values::Value decoded = callNative("_base64decode", values::makeString("AEE="));
    EXPECT_EQ(decoded.kind(), values::kinds::String);
    EXPECT_EQ(decoded.text(), "\0A"s);

    const values::Value bytes = callNative("decodebytes", values::makeString("065000"));
    EXPECT_EQ(bytes.kind(), values::kinds::Bytes);
    EXPECT_EQ(bytes.bytes(), "A\0"s);
    EXPECT_EQ(callNative("encodebytes", bytes).text(), "065000");
    // A string has no bytes of its own and is not converted from its text, so the result is empty
    // and no error is raised.
    EXPECT_EQ(callNative("encodebytes", values::makeString("ABC")).text(), "");
}

}  // namespace
