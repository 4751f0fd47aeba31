/*
 * Reads and binds members of the object in arg0, and converts such an object to its class text and
 * back. The reading natives go through arg and leave the argument scope as it is. setAttr instead
 * takes references out of the scope, so that the member it binds is the argument Value itself and
 * not a copy.
 */
#include "builtins/attributes.h"

#include <string>

#include "builtins/args.h"
#include "builtins/registry.h"
#include "eval/evaluate.h"
#include "values/convert.h"
#include "values/text_form.h"

namespace builtins {
namespace {

// The argument Value bound to `name` itself, made (in the call's own scope) when absent.
values::ValueRef& argumentRef(values::Scope& args, std::string_view name) {
    // A new entry and one held with an empty reference both get a fresh Value, so callers may
    // dereference the result.
    values::ValueRef& ref = args.lookupOrInsert(name);
    if (!ref) ref = values::makeRef();
    return ref;
}

values::Value hasAttr(values::Scope& args) {
    std::string name = argText(args, "arg1");
    values::Value result;
    result.setKind(values::kinds::Int);
    result.intValue = arg(args, "arg0").attributes().contains(name) ? 1 : 0;
    return result;
}

// A member the object does not hold reads as "unspecified"; nothing is added to the object.
values::Value getAttr(values::Scope& args) {
    std::string name = argText(args, "arg1");
    const values::Value* member = arg(args, "arg0").attributes().find(name);
    return member ? *member : values::Value();
}

values::Value setAttr(values::Scope& args) {
    // Kept as a ValueRef of its own, since the next lookup may insert into the scope. A missing
    // arg2 binds a fresh unspecified Value.
    values::ValueRef member = argumentRef(args, "arg2");
    values::ValueRef object = argumentRef(args, "arg0");
    values::Value result = bindMember(*object, argText(args, "arg1"), std::move(member));
    return result;
}

values::Value saveClass(values::Scope& args) {
    return values::makeString(values::classForm(arg(args, "arg0")));
}

values::Value reconstructClass(values::Scope& args) {
    return eval::readClassLiteral(argText(args, "arg0"));
}

constexpr BuiltinEntry kAttributes[] = {
    {"hasattr", hasAttr, 0, 2},
    {"getattr", getAttr, 0, 2},
    {"setattr", setAttr, 0, 3},
    {"saveclass", saveClass, 0, 1},
    {"reconstructclass", reconstructClass, 0, 1},
};

}  // namespace

values::Value bindMember(values::Value& object, std::string_view name, values::ValueRef member) {
    object.mutableAttributes().bind(name, std::move(member));
    // Copied after the bind, so the result already holds the new member.
    return object;
}

std::span<const BuiltinEntry> attributeBuiltins() {
    return kAttributes;
}

}  // namespace builtins
