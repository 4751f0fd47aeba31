#include "compile/code_cache.h"
#include "exec/frame.h"
#include "values/convert.h"

namespace exec {

void runClass(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    const values::Value written = evaluate(f, s, 1, false);
    // The text of a function or a string is taken with what is kept with it (the place it was
    // written at, its compiled body), and becomes the class's origin so.
    values::Value origin;
    origin.setKind(values::kinds::String);
    if (written.kind() == values::kinds::Func || written.kind() == values::kinds::String)
        origin.setSharedText(written.sharedText());
    else
        origin.setText(values::toText(written));
    const compile::Body body = compile::bodyOf(origin.sharedText(), "<class>");
    values::Scope members;
    runBlockOnce(*body.code, values::Scope(), &members, Place{body.file, body.line});

    values::ValueRef scaffold = values::makeRef(values::makeScaffold());
    members.forEachOwn([&](const std::string&, const values::ValueRef& member) {
        if (member && member->kind() == values::kinds::Func) {
            member->setHasSelf(true);
            member->mutableSelf() = scaffold;
        }
    });
    members.bind("origin", values::makeRef(std::move(origin)));
    scaffold->mutableAttributes() = std::move(members);
    bindName(f, s.name(0), scaffold);
}

void runDelete(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    values::ValueRef named = requireVariable(f, s);
    values::reset(*named);
}

}  // namespace exec
