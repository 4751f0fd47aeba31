/*
 * Fills the interpreter's table of built-in names and can later set it back. Registering and
 * restoring walk the same groups through forEachGroup and build their Values with the same two
 * helpers, so a restored entry matches a freshly registered one. Registering has to come first,
 * because restoring writes into Values that are already bound and adds no names.
 */
#include "builtins/registry.h"

#include <array>
#include <memory>
#include <string>

#include "values/warnings.h"

#ifdef ZORV_WINDOW
#include "builtins/window/pixel_window.h"
#endif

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

// The built-in that asks what a value is: typeof of a name bound nowhere, "unspecified", is how
// a program asks whether the name is bound, and is not warned of.
constexpr std::string_view kNameProbe = "typeof";

values::Value nativeValue(const BuiltinEntry& entry) {
    values::Value v;
    v.setKind(values::kinds::CFunc);
    v.setNative(entry.native);
    v.setNativeArguments(entry.nativeArguments);
    return v;
}

// For __RED the text is five bytes: ESC, then [31m.
values::Value colourValue(const ColourConstant& colour) {
    std::string text(1, '\x1b');
    text += colour.sequence;
    return values::makeString(std::move(text));
}

// Calls f(group) for the table of every group of natives.
template <class F>
void forEachGroup(F&& f) {
    f(consoleBuiltins());
    f(codeBuiltins());
    f(encodingBuiltins());
    f(lz77Builtins());
    f(fileBuiltins());
    f(typeBuiltins());
    f(attributeBuiltins());
    f(listCodecBuiltins());
#ifdef ZORV_WINDOW
    f(windowBuiltins());
#endif
}

}  // namespace

void registerBuiltins() {
    values::Scope& table = values::builtinTable();
    if (!table.empty()) return;
    forEachGroup([&](std::span<const BuiltinEntry> group) {
        for (const BuiltinEntry& entry : group) {
            table.bind(entry.name, values::makeShared<values::Value>(nativeValue(entry)));
            // The limit is noted against the native, not kept in the Value: nativeValue copies
            // only nativeArguments.
            values::noteArgumentLimit(entry.native, entry.mostArguments);
            if (entry.name == kNameProbe) values::noteNameProbe(entry.native);
        }
    });
    for (const ColourConstant& colour : kColours)
        table.bind(colour.name, values::makeShared<values::Value>(colourValue(colour)));
    // Comes after the last bind, so natives and colours are both in the table when it is sealed.
    values::sealBuiltinTable();
}

void restoreBuiltins(std::span<const BuiltinEntry> replacements) {
    values::Scope& table = values::builtinTable();
    forEachGroup([&](std::span<const BuiltinEntry> group) {
        // Assigns through the Value already bound instead of binding a new one, so whatever refers
        // to that Value sees the restored native.
        for (const BuiltinEntry& entry : group) *table.find(entry.name) = nativeValue(entry);
    });
    for (const ColourConstant& colour : kColours) *table.find(colour.name) = colourValue(colour);
    // Runs last so that a replacement wins over the entry just restored. A name the table lacks is
    // skipped.
    for (const BuiltinEntry& entry : replacements)
        if (values::Value* v = table.find(entry.name)) *v = nativeValue(entry);
}

void closeOpenWindow() {
#ifdef ZORV_WINDOW
    window::closeWindow();
#endif
}

}  // namespace builtins
