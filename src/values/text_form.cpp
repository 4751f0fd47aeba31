#include "values/text_form.h"

#include "values/convert.h"
#include "values/errors.h"
#include "values/stack_guard.h"

namespace values {
namespace {

// Lists, scaffolds and their members nested deeper than this (a list that holds itself is
// nested without end) end the run with "recursion too deep" instead of filling the memory.
constexpr int kMaxFormDepth = 10000;

class FormDepth {
public:
    FormDepth() {
        checkStack();
        if (depth_ >= kMaxFormDepth) throw ZorvError("recursion too deep");
        ++depth_;
    }
    ~FormDepth() { --depth_; }
    FormDepth(const FormDepth&) = delete;
    FormDepth& operator=(const FormDepth&) = delete;

private:
    static inline int depth_ = 0;
};

const Value& orUnspecified(const ValueRef& ref) {
    static const Value unspecified;
    return ref ? *ref : unspecified;
}

void appendParenItem(std::string& out, const Value& v) {
    if (v.kind == kinds::List) {
        out += parenForm(v.elements);
    } else if (v.kind == kinds::String) {
        out += '"';
        out += v.text;
        out += '"';
    } else {
        out += toText(v);
    }
}

}  // namespace

std::string bracketForm(const ElementList& elements) {
    FormDepth depth;
    std::string out = "[";
    for (const ValueRef& ref : elements) {
        const Value& v = orUnspecified(ref);
        if (v.kind == kinds::String) {
            out += '"';
            out += v.text;
            out += '"';
        } else {
            out += toText(v);
        }
        out += ", ";
    }
    if (!elements.empty()) out.resize(out.size() - 2);
    out += ']';
    return out;
}

std::string parenForm(const ElementList& elements) {
    FormDepth depth;
    std::string out = "(";
    for (const ValueRef& ref : elements) {
        appendParenItem(out, orUnspecified(ref));
        out += ' ';
    }
    if (!elements.empty()) out.pop_back();
    out += ')';
    return out;
}

std::string classForm(const Value& scaffold) {
    FormDepth depth;
    std::string out = "C(";
    bool any = false;
    scaffold.attributes.forEach([&](const std::string& name, const ValueRef& ref) {
        out += '(';
        out += name;
        out += ' ';
        appendParenItem(out, orUnspecified(ref));
        out += ") ";
        any = true;
    });
    if (any) out.pop_back();
    out += ')';
    return out;
}

std::string funcListText(const ElementList& elements) {
    FormDepth depth;
    std::string out = "[";
    for (const ValueRef& ref : elements) {
        out += toText(orUnspecified(ref));
        out += " ,";
    }
    if (!elements.empty()) out.resize(out.size() - 2);
    out += ']';
    return out;
}

}  // namespace values
