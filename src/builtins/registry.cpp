#include "builtins/registry.h"

#include <array>
#include <string>

namespace builtins {
namespace {

struct ColourConstant {
    std::string_view name;
    std::string_view sequence;  // follows the ESC character
};

constexpr std::array<ColourConstant, 5> kColours = {{
    {"__RED", "[31m"},
    {"__RESET", "[0m"},
    {"__BLUE", "[34m"},
    {"__GREEN", "[32m"},
    {"__YELLOW", "[33m"},
}};

void registerNatives(values::Scope& table, std::span<const BuiltinEntry> group) {
    for (const BuiltinEntry& entry : group) {
        values::Value v;
        v.kind = values::kinds::CFunc;
        v.native = entry.native;
        table.bind(entry.name, std::make_shared<values::Value>(std::move(v)));
    }
}

}  // namespace

void registerBuiltins() {
    values::Scope& table = values::builtinTable();
    if (!table.empty()) return;
    registerNatives(table, consoleBuiltins());
    registerNatives(table, codeBuiltins());
    registerNatives(table, encodingBuiltins());
    registerNatives(table, lz77Builtins());
    registerNatives(table, fileBuiltins());
    registerNatives(table, typeBuiltins());
    registerNatives(table, attributeBuiltins());
    registerNatives(table, listCodecBuiltins());
#ifdef ZORV_WINDOW
    registerNatives(table, windowBuiltins());
#endif
    for (const ColourConstant& colour : kColours) {
        std::string text(1, '\x1b');
        text += colour.sequence;
        table.bind(colour.name, std::make_shared<values::Value>(values::makeString(std::move(text))));
    }
    values::sealBuiltinTable();
}

}  // namespace builtins
