#include "builtins/listcodec.h"

#include "builtins/args.h"
#include "builtins/registry.h"
#include "eval/evaluate.h"
#include "parse/split.h"
#include "values/convert.h"
#include "values/stack_guard.h"
#include "values/text_form.h"

namespace builtins {
namespace {

// Each level lets go of its own text once it is split, and hands a nested item over to the
// level below, so a deeply nested text is held about once rather than once per level.
values::Value readItems(std::string text) {
    values::checkStack();
    values::Value result = values::makeList();
    if (text.size() < 2) return result;
    parse::LineList lines = parse::splitSource(std::string_view(text).substr(1, text.size() - 2));
    std::string().swap(text);
    const values::Scope empty;
    for (std::string& item : lines.front()) {
        if (item.empty()) continue;
        if (item.front() == '(')
            result.mutableElements().push_back(values::makeRef(readItems(std::move(item))));
        else
            result.mutableElements().push_back(
                values::makeRef(eval::evaluateChain(item, eval::ScopeView{&empty}, true)));
    }
    return result;
}

values::Value encodeList(values::Scope& args) {
    return values::makeString(values::parenForm(arg(args, "arg0").elements()));
}

values::Value decodeList(values::Scope& args) {
    std::string formed;
    return readListText(argTextView(args, "arg0", formed));
}

constexpr BuiltinEntry kListCodec[] = {
    {"encodelist", encodeList, 0, 1},
    {"decodelist", decodeList, 0, 1},
};

}  // namespace

values::Value readListText(std::string_view text) {
    return readItems(std::string(text));
}

std::span<const BuiltinEntry> listCodecBuiltins() {
    return kListCodec;
}

}  // namespace builtins
