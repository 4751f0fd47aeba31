#include "eval/code_origins.h"
#include "exec/frame.h"
#include "parse/split.h"
#include "values/convert.h"

namespace exec {

void runClass(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    std::string text = values::toText(evaluate(f, s, 1, false));
    const eval::CodeOrigin origin = eval::originOf(text, "<class>");
    parse::SharedLines body = parse::splitPlaced(bodyText(text), origin.file, origin.line);
    values::Scope outer;
    values::Scope members;
    runBlock(body, &outer, &members, Place{origin.file, origin.line});

    values::ValueRef scaffold = values::makeRef(values::makeScaffold());
    members.forEachOwn([&](const std::string&, const values::ValueRef& member) {
        if (member && member->kind() == values::kinds::Func) {
            member->setHasSelf(true);
            member->mutableSelf() = scaffold;
        }
    });
    members.bind("origin", values::makeRef(values::makeString(text)));
    scaffold->mutableAttributes() = std::move(members);
    bindName(f, s.operand(0), scaffold);
}

void runDelete(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    values::ValueRef named = requireVariable(f, s);
    values::reset(*named);
}

}  // namespace exec
