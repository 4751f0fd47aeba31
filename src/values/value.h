// The Value record every script value lives in, and ValueRef, the shared reference to one.
// Owns: fields in declared order, copying, normalize, reset, the kind names and the split
// cache record. Text forms are in text_form.h, conversions in convert.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parse/line_list.h"
#include "values/scope.h"

namespace values {

// The kind names. Kinds are told apart by these strings only.
namespace kinds {
inline constexpr std::string_view Unspecified = "unspecified";
inline constexpr std::string_view String = "string";
inline constexpr std::string_view Integer = "integer";
inline constexpr std::string_view Float = "float";
inline constexpr std::string_view List = "list";
inline constexpr std::string_view Func = "func";
inline constexpr std::string_view CFunc = "cfunc";
inline constexpr std::string_view Bytes = "bytes";
inline constexpr std::string_view Scaffold = "scaffold";
inline constexpr std::string_view Int = "int";
}  // namespace kinds

// A built-in: receives its own argument scope, returns the call's result.
using NativeFunction = Value (*)(Scope& args);

// The ordered element references of a list. Copies share the reference array until one of
// them is changed (copy-on-write), which is exactly a copy of the references.
class ElementList {
public:
    using Items = std::vector<ValueRef>;

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const ValueRef& operator[](std::size_t i) const { return (*items_)[i]; }
    Items::const_iterator begin() const { return items_ ? items_->cbegin() : empty_.cbegin(); }
    Items::const_iterator end() const { return items_ ? items_->cend() : empty_.cend(); }

    void push_back(ValueRef ref) { mutate().push_back(std::move(ref)); }
    void clear() { items_.reset(); }
    // The array for changing; detaches it from every copy first. Like a Scope slot, the
    // reference is this list's alone only until the list is copied again.
    Items& mutate();

private:
    std::shared_ptr<Items> items_;
    static const Items empty_;
};

// The split cache of a scaffold: the class body text last split for a call, and its lines.
// A Value and all its copies share one record, so a call through a copy fills the cache of
// the Value it was copied from.
struct SplitCacheRecord {
    std::string cacheText;
    parse::SharedLines cacheLines;
};

struct Value {
    bool hasSelf = false;
    ValueRef self;
    std::string bytes;
    std::string text;
    std::vector<std::string> argNames;
    std::int64_t intValue = 0;
    long double floatValue = 0.0L;
    ElementList elements;
    Scope attributes;
    NativeFunction native = nullptr;
    std::shared_ptr<SplitCacheRecord> cacheOwner;
    std::string kind{kinds::Unspecified};

    Value() = default;
    Value(const Value&) = default;
    Value& operator=(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;

    bool is(std::string_view k) const { return kind == k; }
};

ValueRef makeRef(Value v = Value());

Value makeString(std::string text);
Value makeInteger(std::int64_t i);
Value makeFloat(long double f);
Value makeList();
// A new scaffold with no attributes and a split cache record of its own.
Value makeScaffold();

// True when the kind is "integer" or "float".
bool isNumber(const Value& v);

// Empties every payload the kind does not use.
void normalize(Value& v);

// True when normalize would change nothing.
bool isNormal(const Value& v);

// Empties every field and sets the kind to "" (cacheOwner is kept).
void reset(Value& v);

// Values that normalize would change are remembered when they are made shared (makeRef) or
// written in place, in the list the running block keeps, so that the executor normalizes a
// block's variables only when one may need it.
using WrittenValues = std::vector<std::weak_ptr<Value>>;

// Makes `list` the place noteWritten records into (nullptr: nowhere); returns the previous one.
WrittenValues* setWrittenValues(WrittenValues* list);

// Records v in the active list when it is not normal.
void noteWritten(const ValueRef& v);

}  // namespace values
