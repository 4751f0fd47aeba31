/*
 * Creates, extends, reads, searches and shortens lists held in variables. Apart from creation,
 * each statement finds its variable before evaluating the other operand, so an unknown name fails
 * first. Results are bound through bindName, while adding and removing change the named Value
 * itself.
 */
#include <string>

#include "exec/frame.h"
#include "values/convert.h"
#include "values/errors.h"

namespace exec {
namespace {

[[noreturn]] void outOfRange(std::int64_t position, std::size_t size) {
    throw values::ZorvError("index " + std::to_string(position) + " out of range (size " +
                            std::to_string(size) + ")");
}

// The negative test comes first because the cast would turn -1 into a huge number. For size 3,
// positions 0 to 2 pass and 3 throws; an empty list rejects every position.
std::size_t checkedPosition(std::int64_t position, std::size_t size) {
    if (position < 0 || static_cast<std::uint64_t>(position) >= size) outOfRange(position, size);
    return static_cast<std::size_t>(position);
}

}  // namespace

void runList(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    bindName(f, s.name(0), values::makeRef(values::makeList()));
}

void runAdd(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    values::ValueRef named = requireVariable(f, s);
    values::ValueRoom storage;
    const values::Value& value = evaluateInPlace(f, s, 1, storage);
    // A filled storage holds a Value made just for this statement, so it can be moved; otherwise
    // the Value belongs to a variable or literal and is copied.
    values::ValueRef element =
        storage ? values::makeRef(std::move(*storage)) : values::makeRef(value);
    named->mutableElements().push_back(std::move(element));
}

void runIndex(Frame& f, const Statement& s) {
    requireOperands(s, 3);
    values::ValueRef named = requireVariable(f, s);
    // Evaluating the position may run code, so the size is read afterwards.
    std::int64_t position = values::toInteger(evaluate(f, s, 1));
    if (named->kind() == values::kinds::List) {
        // The name shares the element's Value with the list.
        values::ValueRef element =
            named->elements()[checkedPosition(position, named->elements().size())];
        bindName(f, s.name(2), std::move(element));
    } else {
        char c = named->text()[checkedPosition(position, named->text().size())];
        bindName(f, s.name(2), values::makeRef(values::makeString(std::string(1, c))));
    }
}

void runWhere(Frame& f, const Statement& s) {
    requireOperands(s, 3);
    values::ValueRef named = requireVariable(f, s);
    values::Value wanted = evaluate(f, s, 1);
    static const values::Value unspecified;
    // Stays -1 when nothing matches; searching 5, 7, 7 for 7 stops at the first match and gives 1.
    std::int64_t found = -1;
    values::ElementList elements = named->elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // An empty element reference is compared as a default-made Value.
        const values::Value& element = elements[i] ? *elements[i] : unspecified;
        if (values::equals(element, wanted)) {
            found = static_cast<std::int64_t>(i);
            break;
        }
    }
    bindName(f, s.name(2), values::makeRef(values::makeInteger(found)));
}

void runRemove(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    values::ValueRef named = requireVariable(f, s);
    std::int64_t position = values::toInteger(evaluate(f, s, 1));
    // Checked before the list is touched, so a bad position leaves it unchanged. Removing position
    // 1 from a, b, c leaves a, c.
    std::size_t at = checkedPosition(position, named->elements().size());
    auto& items = named->mutableElements().mutate();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace exec
