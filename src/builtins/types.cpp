/*
 * Converts values between kinds, reports their kind and size, and gives scripts access to
 * variables and parameter names. A native receives the scope of its call and finds its arguments
 * there as arg0 and arg1; the conversions share convertArgument. kTypes ties the natives to their
 * script names, and typeBuiltins hands that table to the registry. listVariables works on
 * whichever scope it is given, and _getvars passes it the scope of its own call.
 */
#include "builtins/types.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/args.h"
#include "builtins/registry.h"
#include "values/convert.h"

namespace builtins {
namespace {

// Counts are reported modulo 2^32 as a signed 32-bit number, then widened.
values::Value count32(std::size_t n) {
    // A count of 3,000,000,000 is reported as -1,294,967,296; counts up to 2,147,483,647 come out
    // unchanged.
    return values::makeInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
}

values::Value convertArgument(values::Scope& args, values::Kind kind) {
    return values::convert(arg(args, "arg0"), kind);
}

// ---- Conversions

values::Value turn(values::Scope& args) {
    values::Kind target = values::kinds::Empty;
    // An unknown kind name is no error: arg0 comes back unconverted.
    if (!values::kinds::byName(argText(args, "arg1"), target)) return arg(args, "arg0");
    return convertArgument(args, target);
}

values::Value str(values::Scope& args) {
    return convertArgument(args, values::kinds::String);
}
values::Value toInt(values::Scope& args) {
    return convertArgument(args, values::kinds::Integer);
}
values::Value toFloat(values::Scope& args) {
    return convertArgument(args, values::kinds::Float);
}
values::Value toFunc(values::Scope& args) {
    return convertArgument(args, values::kinds::Func);
}
values::Value toList(values::Scope& args) {
    return convertArgument(args, values::kinds::List);
}
values::Value toBytes(values::Scope& args) {
    return convertArgument(args, values::kinds::Bytes);
}

// ---- Kinds and sizes

values::Value typeOf(values::Scope& args) {
    return values::makeString(std::string(arg(args, "arg0").kind().name()));
}

values::Value size(values::Scope& args) {
    const values::Value& v = arg(args, "arg0");
    // A string is measured by its text; a value of another kind is turned into a list first and
    // its elements are counted.
    if (v.kind() == values::kinds::String) return count32(v.text().size());
    return count32(values::toList(v).size());
}

values::Value usedMemory(values::Scope& args) {
    // Lives until the function returns, so a view into it is still valid when its size is read.
    std::string formed;
    return count32(argTextView(args, "arg0", formed).size());
}

values::Value chr(values::Scope& args) {
    // Only the low 8 bits count: 321 gives byte 65 and -1 gives 255. 0 gives a string holding one
    // zero byte, not an empty string.
    auto code = static_cast<std::uint8_t>(argInteger(args, "arg0") & 0xff);
    return values::makeString(std::string(1, static_cast<char>(code)));
}

// ---- Lists, variables and parameter names

values::Value linvert(values::Scope& args) {
    values::Value result = arg(args, "arg0");
    if (!result.elements().empty()) {
        auto& items = result.mutableElements().mutate();
        std::reverse(items.begin(), items.end());
    }
    return result;
}

values::Value getVars(values::Scope& args) {
    return listVariables(args);
}

// Works on the argument Value itself, as the call made it, and gives back a copy.
values::Value setArgMap(values::Scope& args) {
    std::vector<std::string> names;
    // An empty reference still adds a name, the empty one, so the names after it keep their
    // positions.
    for (const values::ValueRef& element : values::toList(arg(args, "arg1")))
        names.push_back(element ? values::toText(*element) : std::string());
    values::ValueRef& function = args.lookupOrInsert("arg0");
    // The entry may have just been inserted without a Value, and the next line dereferences it.
    if (!function) function = values::makeRef();
    function->mutableArgNames() = std::move(names);
    return *function;
}

// A 0 in the third column does not mean that a native reads no arguments: setargmap reads two but
// also reaches into its scope with lookupOrInsert, and _getvars walks the whole scope.
constexpr BuiltinEntry kTypes[] = {
    {"_USEDMEMORY", usedMemory, 0, 1},
    {"size", size, 1, 1},
    {"turn", turn, 2, 2},
    {"str", str, 1, 1},
    {"int", toInt, 1, 1},
    {"float", toFloat, 1, 1},
    {"func", toFunc, 1, 1},
    {"list", toList, 1, 1},
    {"typeof", typeOf, 1, 1},
    {"setargmap", setArgMap, 0, 2},
    {"_getvars", getVars, 0, 0},
    {"chr", chr, 1, 1},
    {"bytes", toBytes, 1, 1},
    {"linvert", linvert, 0, 1},
};

}  // namespace

values::Value listVariables(const values::Scope& scope) {
    values::Value names = values::makeList();
    values::Value held = values::makeList();
    // Each entry adds one element to both lists, which keeps a name and its Value at the same
    // index. The fresh Value standing in for an empty reference is not put into the scope, so
    // writing to it does not reach the variable.
    scope.forEach([&](const std::string& name, const values::ValueRef& ref) {
        names.mutableElements().push_back(values::makeRef(values::makeString(name)));
        held.mutableElements().push_back(ref ? ref : values::makeRef());
    });
    values::Value result = values::makeList();
    result.mutableElements().push_back(values::makeRef(std::move(names)));
    result.mutableElements().push_back(values::makeRef(std::move(held)));
    return result;
}

std::span<const BuiltinEntry> typeBuiltins() {
    return kTypes;
}

}  // namespace builtins
