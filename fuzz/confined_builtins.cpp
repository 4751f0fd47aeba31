#include "fuzz/confined_builtins.h"

#include <array>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "builtins/args.h"
#include "values/errors.h"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

fs::path sandbox;

// Throws unless the path (as the system call would see it: up to a NUL byte, relative to the
// current folder) lies below the sandbox; the sandbox itself counts when `rootAllowed`.
void requireInside(std::string path, bool rootAllowed) {
    path = path.substr(0, path.find('\0'));
    // The current folder may have been removed by the script itself; then nothing is inside.
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    fs::path full = ec ? fs::path() : fs::weakly_canonical(here / path, ec);
    fs::path relative = ec ? fs::path("..") : full.lexically_relative(sandbox);
    bool inside = !relative.empty() && *relative.begin() != "..";
    if (!inside || (!rootAllowed && relative == ".")) {
        throw values::ZorvError("outside the fuzzing folder: " + path);
    }
}

// The file-system built-in at position I of the group, behind the path check.
template <std::size_t I>
values::Value confinedFile(values::Scope& args) {
    const builtins::BuiltinEntry& original = builtins::fileBuiltins()[I];
    if (original.name != "_whereami") {
        requireInside(builtins::argText(args, "arg0"), original.name != "_rm");
    }
    return original.native(args);
}

constexpr std::size_t kFileBuiltins = 11;

template <std::size_t... I>
constexpr std::array<values::NativeFunction, kFileBuiltins> fileWrappers(
    std::index_sequence<I...>) {
    return {confinedFile<I>...};
}

bool inputEnded = false;

values::Value input(values::Scope&) {
    if (std::exchange(inputEnded, true)) throw values::EndOfRun{0};
    return values::makeString("");
}

values::Value getchar(values::Scope&) {
    return values::makeString("");
}

// The window calls convert their arguments as the real ones do, then do nothing.
values::Value initWindow(values::Scope& args) {
    builtins::argText(args, "arg2");
    builtins::argInteger(args, "arg1");
    builtins::argInteger(args, "arg0");
    return builtins::nothing();
}

values::Value setPixel(values::Scope& args) {
    for (const char* name : {"arg0", "arg1", "arg2", "arg3", "arg4"}) {
        builtins::argInteger(args, name);
    }
    return builtins::nothing();
}

values::Value noWindow(values::Scope&) {
    return builtins::nothing();
}

values::Value getKey(values::Scope&) {
    values::Value key;
    key.setKind(values::kinds::Int);
    return key;
}

// The compressor tries every earlier position of a 4096-byte window for each input byte.
constexpr std::size_t kMaxCompressBytes = 4096;

values::Value lz77Compress(values::Scope& args) {
    if (builtins::argText(args, "arg0").size() > kMaxCompressBytes) {
        throw values::ZorvError("input too long to compress while fuzzing");
    }
    return builtins::lz77Builtins()[0].native(args);
}

std::array<builtins::BuiltinEntry, kFileBuiltins + 8> makeTable() {
    std::array<builtins::BuiltinEntry, kFileBuiltins + 8> table{};
    constexpr auto wrappers = fileWrappers(std::make_index_sequence<kFileBuiltins>());
    for (std::size_t i = 0; i < kFileBuiltins; ++i) {
        table[i] = {builtins::fileBuiltins()[i].name, wrappers[i]};
    }
    std::size_t i = kFileBuiltins;
    table[i++] = {"input", input};
    table[i++] = {"getchar", getchar};
    table[i++] = {"__initwin", initWindow};
    table[i++] = {"__closewin", noWindow};
    table[i++] = {"__setpixel", setPixel};
    table[i++] = {"__winupdate", noWindow};
    table[i++] = {"__getkey", getKey};
    table[i++] = {"_lz77compress", lz77Compress};
    return table;
}

}  // namespace

void confineFilesTo(const fs::path& root) {
    sandbox = root;
}

void resetConfinedInput() {
    inputEnded = false;
}

std::span<const builtins::BuiltinEntry> confinedBuiltins() {
    static const auto table = makeTable();
    if (builtins::fileBuiltins().size() != kFileBuiltins ||
        builtins::lz77Builtins()[0].name != "_lz77compress") {
        __builtin_trap();  // the groups changed: the confinement must follow
    }
    return table;
}

}  // namespace fuzzing
