#include "values/text_form.h"

#include "values/convert.h"
#include "values/errors.h"
#include "values/stack_guard.h"
#include "values/values_state.h"

namespace values {
namespace {

// Lists, scaffolds and their members nested deeper than this (a list that holds itself is
// nested without end) end the run with "recursion too deep" instead of filling the memory.
constexpr int kMaxFormDepth = 10000;

class FormDepth {
public:
    FormDepth() {
        checkStack();
        if (state().formDepth >= kMaxFormDepth) throw ZorvError("recursion too deep");
        ++state().formDepth;
    }
    ~FormDepth() { --state().formDepth; }
    FormDepth(const FormDepth&) = delete;
    FormDepth& operator=(const FormDepth&) = delete;
};

const Value& orUnspecified(const ValueRef& ref) {
    static const Value unspecified;
    return ref ? *ref : unspecified;
}

// Every form is written into one text from the outside in, so a long item deep inside a nest
// is copied once rather than once per level around it; a text beyond the size that any text
// may reach ends the run as "out of memory" (a list that holds one list many times over).
void appendChecked(std::string& out, std::string_view piece) {
    checkTextSize(out.size() + piece.size());
    out += piece;
}

void appendQuoted(std::string& out, const std::string& text) {
    checkTextSize(out.size() + text.size() + 2);
    out += '"';
    out += text;
    out += '"';
}

void appendBracketForm(std::string& out, const ElementList& elements);
void appendParenForm(std::string& out, const ElementList& elements);
void appendClassForm(std::string& out, const Value& scaffold);

// toText of `v`, written onto `out`.
void appendText(std::string& out, const Value& v) {
    if (v.kind() == kinds::List)
        appendBracketForm(out, v.elements());
    else if (v.kind() == kinds::Scaffold)
        appendClassForm(out, v);
    else if (v.kind() == kinds::String || v.kind() == kinds::Func)
        appendChecked(out, v.text());
    else
        appendChecked(out, toText(v));
}

void appendParenItem(std::string& out, const Value& v) {
    if (v.kind() == kinds::List)
        appendParenForm(out, v.elements());
    else if (v.kind() == kinds::String)
        appendQuoted(out, v.text());
    else
        appendText(out, v);
}

void appendBracketForm(std::string& out, const ElementList& elements) {
    FormDepth depth;
    out += '[';
    for (const ValueRef& ref : elements) {
        const Value& v = orUnspecified(ref);
        if (v.kind() == kinds::String)
            appendQuoted(out, v.text());
        else
            appendText(out, v);
        appendChecked(out, ", ");
    }
    if (!elements.empty()) out.resize(out.size() - 2);
    out += ']';
}

void appendParenForm(std::string& out, const ElementList& elements) {
    FormDepth depth;
    out += '(';
    for (const ValueRef& ref : elements) {
        appendParenItem(out, orUnspecified(ref));
        appendChecked(out, " ");
    }
    if (!elements.empty()) out.pop_back();
    out += ')';
}

void appendClassForm(std::string& out, const Value& scaffold) {
    FormDepth depth;
    out += "C(";
    bool any = false;
    scaffold.attributes().forEach([&](const std::string& name, const ValueRef& ref) {
        out += '(';
        appendChecked(out, name);
        out += ' ';
        appendParenItem(out, orUnspecified(ref));
        appendChecked(out, ") ");
        any = true;
    });
    if (any) out.pop_back();
    out += ')';
}

}  // namespace

std::string bracketForm(const ElementList& elements) {
    std::string out;
    appendBracketForm(out, elements);
    return out;
}

std::string parenForm(const ElementList& elements) {
    std::string out;
    appendParenForm(out, elements);
    return out;
}

std::string classForm(const Value& scaffold) {
    std::string out;
    appendClassForm(out, scaffold);
    return out;
}

std::string funcListText(const ElementList& elements) {
    FormDepth depth;
    std::string out = "[";
    for (const ValueRef& ref : elements) {
        appendText(out, orUnspecified(ref));
        appendChecked(out, " ,");
    }
    if (!elements.empty()) out.resize(out.size() - 2);
    out += ']';
    return out;
}

}  // namespace values
