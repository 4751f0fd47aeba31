// eval: evaluates a text as an expression chain, in the caller's names or in given pairs.
#include "builtins/args.h"
#include "builtins/registry.h"
#include "eval/evaluate.h"
#include "values/convert.h"
#include "values/errors.h"

namespace builtins {
namespace {

values::Value evalNative(values::Scope& args) {
    values::Scope evaluationScope;
    // The presence of arg1 decides, not its content: an empty list leaves the scope without names.
    if (args.contains("arg1")) {
        for (const values::ValueRef& pairRef : values::toList(arg(args, "arg1"))) {
            values::ElementList pair = pairRef ? values::toList(*pairRef) : values::ElementList();
            // A pair with an empty reference counts as an empty list and fails here; elements past
            // the second are ignored.
            if (pair.size() < 2)
                throw values::ZorvError("eval: each pair needs a name and a value");
            std::string name = pair[0] ? values::toText(*pair[0]) : std::string();
            evaluationScope.bind(name, pair[1]);
        }
    } else {
        // A copy, arg0 included, so names bound by the expression go into evaluationScope and not
        // into args.
        evaluationScope = args;
    }
    return eval::evaluateChain(argText(args, "arg0"), eval::ScopeView{&evaluationScope}, true);
}

constexpr BuiltinEntry kCode[] = {
    {"eval", evalNative, 0, 2},
};

}  // namespace

std::span<const BuiltinEntry> codeBuiltins() { return kCode; }

}  // namespace builtins
