// The Value record every script value lives in, and ValueRef, the shared reference to one.
// Owns: the fields (the rarely set ones in a record of their own), copying, normalize, reset,
// the kind names and the split cache record. Text forms are in text_form.h, conversions in
// convert.h.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parse/line_list.h"
#include "values/pool.h"
#include "values/scope.h"

namespace values {

// A kind name. Kinds are told apart by their names only; every name is interned, so that the
// same name always gives the same Kind and comparing two kinds compares two pointers.
class Kind {
public:
    // The Kind of that name (interned on first use).
    Kind(std::string_view name);
    Kind(const char* name) : Kind(std::string_view(name)) {}
    Kind(const std::string& name) : Kind(std::string_view(name)) {}

    // A Kind for a name already interned as a static array (the constants below).
    static constexpr Kind fromInterned(const char* interned) { return Kind(interned, 0); }

    std::string_view name() const { return name_; }
    friend bool operator==(Kind a, Kind b) { return a.name_ == b.name_; }
    friend std::ostream& operator<<(std::ostream& out, Kind k) { return out << k.name(); }

private:
    constexpr Kind(const char* interned, int) : name_(interned) {}
    const char* name_;
};

// The kind names in use.
namespace kinds {
inline constexpr char kUnspecified[] = "unspecified";
inline constexpr char kString[] = "string";
inline constexpr char kInteger[] = "integer";
inline constexpr char kFloat[] = "float";
inline constexpr char kList[] = "list";
inline constexpr char kFunc[] = "func";
inline constexpr char kCFunc[] = "cfunc";
inline constexpr char kBytes[] = "bytes";
inline constexpr char kScaffold[] = "scaffold";
inline constexpr char kInt[] = "int";
inline constexpr char kEmpty[] = "";

inline constexpr Kind Unspecified = Kind::fromInterned(kUnspecified);
inline constexpr Kind String = Kind::fromInterned(kString);
inline constexpr Kind Integer = Kind::fromInterned(kInteger);
inline constexpr Kind Float = Kind::fromInterned(kFloat);
inline constexpr Kind List = Kind::fromInterned(kList);
inline constexpr Kind Func = Kind::fromInterned(kFunc);
inline constexpr Kind CFunc = Kind::fromInterned(kCFunc);
inline constexpr Kind Bytes = Kind::fromInterned(kBytes);
inline constexpr Kind Scaffold = Kind::fromInterned(kScaffold);
inline constexpr Kind Int = Kind::fromInterned(kInt);
// The kind of a Value emptied by `delete`.
inline constexpr Kind Empty = Kind::fromInterned(kEmpty);

// True when the name is one of the kinds above; `kind` is then that kind.
bool byName(std::string_view name, Kind& kind);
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
    values::Shared<Items> items_;
    static const Items empty_;
};

// The split cache of a scaffold: the class body text last split for a call, and its lines.
// A Value and all its copies share one record, so a call through a copy fills the cache of
// the Value it was copied from.
struct SplitCacheRecord {
    std::string cacheText;
    parse::SharedLines cacheLines;
};

// The instance a method belongs to. A method kept inside its own instance holds it weakly (a
// strong hold would be a cycle that is never reclaimed); every copy taken of the method holds
// the instance strongly, so a method taken out keeps its instance alive.
class SelfRef {
public:
    SelfRef() = default;
    SelfRef(const SelfRef& other) : strong_(other.get()) {}
    SelfRef& operator=(const SelfRef& other) {
        strong_ = other.get();
        weak_.reset();
        return *this;
    }
    SelfRef(SelfRef&&) noexcept = default;
    SelfRef& operator=(SelfRef&&) noexcept = default;
    SelfRef& operator=(ValueRef instance) {
        strong_ = std::move(instance);
        weak_.reset();
        return *this;
    }

    // Holds the instance weakly: for a method stored inside that instance.
    void holdWeakly(const ValueRef& instance) {
        strong_.reset();
        weak_ = instance;
    }
    // The instance; empty when there is none or it is gone.
    ValueRef get() const { return strong_ ? strong_ : weak_.lock(); }
    bool empty() const { return !strong_ && weak_.expired(); }
    void reset() {
        strong_.reset();
        weak_.reset();
    }

private:
    ValueRef strong_;
    values::Weak<Value> weak_;
};

// The fields of a Value that most values leave empty: the record a Value allocates only when one
// of them is set to something other than its default.
struct ValueExtras {
    bool hasSelf = false;
    SelfRef self;
    std::string bytes;
    std::vector<std::string> argNames;
    long double floatValue = 0.0L;
    ElementList elements;
    Scope attributes;
    NativeFunction native = nullptr;
    values::Shared<SplitCacheRecord> cacheOwner;
};

// A script value. kind, text and intValue are members; every other field lives in a ValueExtras
// record. A read gives the field's default when there is no record; a write makes the record:
// setX for a field replaced whole, mutableX for one changed in place. A copy copies every field
// (and so the record), exactly as if all were members.
struct Value {
    std::string text;
    std::int64_t intValue = 0;
    Kind kind = kinds::Unspecified;

    Value() = default;
    Value(const Value& other)
        : text(other.text.empty() ? std::string() : other.text),
          intValue(other.intValue),
          kind(other.kind),
          extras_(other.extras_ ? makeExtras(*other.extras_) : nullptr) {}
    Value& operator=(const Value& other) {
        text = other.text;
        intValue = other.intValue;
        kind = other.kind;
        if (!other.extras_)
            extras_.reset();
        else if (extras_)
            *extras_ = *other.extras_;
        else
            extras_ = makeExtras(*other.extras_);
        return *this;
    }
    // An empty text is made, not moved: moving a string kept inside itself copies its bytes
    // through a call, even none.
    Value(Value&& other) noexcept
        : text(other.text.empty() ? std::string() : std::move(other.text)),
          intValue(other.intValue),
          kind(other.kind),
          extras_(std::move(other.extras_)) {}
    Value& operator=(Value&&) noexcept = default;

    bool is(Kind k) const { return kind == k; }

    bool hasSelf() const { return extras().hasSelf; }
    const SelfRef& self() const { return extras().self; }
    const std::string& bytes() const { return extras().bytes; }
    const std::vector<std::string>& argNames() const { return extras().argNames; }
    long double floatValue() const { return extras().floatValue; }
    const ElementList& elements() const { return extras().elements; }
    const Scope& attributes() const { return extras().attributes; }
    NativeFunction native() const { return extras().native; }
    const values::Shared<SplitCacheRecord>& cacheOwner() const { return extras().cacheOwner; }

    void setHasSelf(bool on) {
        if (on || extras_) mutableExtras().hasSelf = on;
    }
    void setFloatValue(long double f);
    void setNative(NativeFunction f) {
        if (f || extras_) mutableExtras().native = f;
    }
    void setCacheOwner(values::Shared<SplitCacheRecord> owner) {
        if (owner || extras_) mutableExtras().cacheOwner = std::move(owner);
    }
    SelfRef& mutableSelf() { return mutableExtras().self; }
    std::string& mutableBytes() { return mutableExtras().bytes; }
    std::vector<std::string>& mutableArgNames() { return mutableExtras().argNames; }
    ElementList& mutableElements() { return mutableExtras().elements; }
    Scope& mutableAttributes() { return mutableExtras().attributes; }

private:
    friend void normalize(Value& v);
    friend bool isNormal(const Value& v);
    friend void reset(Value& v);
    friend bool isPlainInteger(const Value& v);
    friend bool isPlainString(const Value& v);

    const ValueExtras& extras() const { return extras_ ? *extras_ : noExtras_; }
    ValueExtras& mutableExtras() {
        if (!extras_) extras_ = makeExtras();
        return *extras_;
    }

    // The record lives in the pool of small records.
    struct ReleaseExtras {
        void operator()(ValueExtras* e) const noexcept {
            e->~ValueExtras();
            pool::release(e, sizeof(ValueExtras));
        }
    };
    using ExtrasPtr = std::unique_ptr<ValueExtras, ReleaseExtras>;
    template <class... Args>
    static ExtrasPtr makeExtras(Args&&... args) {
        void* block = pool::allocate(sizeof(ValueExtras));
        try {
            return ExtrasPtr(new (block) ValueExtras(std::forward<Args>(args)...));
        } catch (...) {
            pool::release(block, sizeof(ValueExtras));
            throw;
        }
    }

    ExtrasPtr extras_;
    // What every field reads as when there is no record.
    static const ValueExtras noExtras_;
};

#if defined(__x86_64__)
static_assert(sizeof(Value) == 56, "a Value is its text, integer and kind and one pointer");
#endif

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

// True when the Value is what makeInteger makes: an "integer" with no other field set.
bool isPlainInteger(const Value& v);

// True when the Value is what makeString makes: a "string" with no other field set.
bool isPlainString(const Value& v);

// True when normalize would change nothing.
bool isNormal(const Value& v);

// Empties every field and sets the kind to "" (cacheOwner is kept).
void reset(Value& v);

// Values that normalize would change are remembered when they are made shared (makeRef) or
// written in place, in the list the running block keeps, so that the executor normalizes a
// block's variables only when one may need it.
using WrittenValues = std::vector<values::Weak<Value>>;

// Makes `list` the place noteWritten records into (nullptr: nowhere); returns the previous one.
WrittenValues* setWrittenValues(WrittenValues* list);

// Records v in the active list when it is not normal.
void noteWritten(const ValueRef& v);

}  // namespace values
