// The Value record every script value lives in, and ValueRef, the shared reference to one.
// Owns: the fields (the rarely set ones in a record of their own), copying, normalize, reset
// and the kind names. Text forms are in text_form.h, conversions in
// convert.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "values/pool.h"
#include "values/scope.h"
#include "values/shared_text.h"
#include "values/values_state.h"

namespace values {

// A kind name. Kinds are told apart by their names only, and the language has a fixed set of
// them (scripts cannot make others): a Kind is the name's place in kinds::kNames, so comparing two
// kinds compares two small numbers, and a Value keeps its kind in the low bits of the word that
// holds its record pointer.
class Kind {
public:
    // The Kind of that name. Throws ZorvError when it is not a kind's name.
    Kind(std::string_view name);
    Kind(const char* name) : Kind(std::string_view(name)) {}
    Kind(const std::string& name) : Kind(std::string_view(name)) {}

    // The Kind at a place of the table of names.
    static constexpr Kind atIndex(std::uint8_t index) { return Kind(index, 0); }
    constexpr std::uint8_t index() const { return index_; }

    std::string_view name() const;
    friend constexpr bool operator==(Kind a, Kind b) { return a.index_ == b.index_; }
    friend std::ostream& operator<<(std::ostream& out, Kind k) { return out << k.name(); }

private:
    constexpr Kind(std::uint8_t index, int) : index_(index) {}
    std::uint8_t index_;
};

// The kind names in use.
namespace kinds {
// Their names, at their places in the table of kind names.
inline constexpr std::string_view kNames[] = {"unspecified", "string", "integer", "float",
                                              "list",        "func",   "cfunc",   "bytes",
                                              "scaffold",    "int",    ""};

// The fixed Kind of one of the names above; any other name does not compile.
consteval Kind fixed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return Kind::atIndex(static_cast<std::uint8_t>(i));
    throw "not a fixed kind";
}

inline constexpr Kind Unspecified = fixed("unspecified");
inline constexpr Kind String = fixed("string");
inline constexpr Kind Integer = fixed("integer");
inline constexpr Kind Float = fixed("float");
inline constexpr Kind List = fixed("list");
inline constexpr Kind Func = fixed("func");
inline constexpr Kind CFunc = fixed("cfunc");
inline constexpr Kind Bytes = fixed("bytes");
inline constexpr Kind Scaffold = fixed("scaffold");
inline constexpr Kind Int = fixed("int");
// The kind of a Value emptied by `delete`.
inline constexpr Kind Empty = fixed("");

// True when the name is one of the kinds above; `kind` is then that kind.
bool byName(std::string_view name, Kind& kind);
}  // namespace kinds

// The ordered element references of a list. Copies share the reference array until one of
// them is changed (copy-on-write), which is exactly a copy of the references.
class ElementList {
public:
  using Items = std::vector<ValueRef, PoolAllocator<ValueRef>>;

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

// The float payload of a Value, kept as the bytes of its long double: made, copied and tested
// for +0 as integers. The x87 unit loads and stores an 80-bit number slowly, and a record is
// made and copied far more often than its float is read. All bytes zero are +0.
class FloatPayload {
  public:
    FloatPayload() = default;
    explicit FloatPayload(long double f) { std::memcpy(bytes_, &f, sizeof f); }
    long double get() const {
        long double f;
        std::memcpy(&f, bytes_, sizeof f);
        return f;
    }
    // Whether the number is +0, the payload normalize leaves.
    bool isPositiveZero() const;

  private:
    alignas(long double) unsigned char bytes_[sizeof(long double)] = {};
};

// The fields of a Value that most values leave empty: the record a Value allocates only when one
// of them is set to something other than its default. Aligned to 16 so that the low four bits of
// its address are free for the kind.
struct alignas(16) ValueExtras {
    bool hasSelf = false;
    // How many arguments a native reads (arg0, arg1, ...) when it reads nothing else of its
    // scope and runs no code; 0 for a native that may.
    std::uint8_t nativeArguments = 0;
    SelfRef self;
    SharedText bytes;
    std::vector<std::string> argNames;
    FloatPayload floatValue;
    ElementList elements;
    Scope attributes;
    NativeFunction native = nullptr;
    // The next record waiting to be destroyed, while this one waits (see Value::dropExtras).
    ValueExtras* nextDrop = nullptr;
};

// How many times a Value was left not normal (see normalize) where a script may see it: made
// shared, bound or assigned so, or given an element or member its kind does not use. Value and
// Scope do the counting themselves; the executor normalizes the Values a block sees before a
// statement only when the count has moved since it last did.
inline std::uint64_t abnormalWrites() {
    return state().abnormalWrites;
}

// A script value. The text and intValue are members; the kind and the pointer to a ValueExtras
// record share one word (the kind in the address's low bits, which the record's alignment leaves
// zero), and every other field lives in that record. A read gives the field's
// default when there is no record; a write makes the record: setX for a field replaced whole,
// mutableX for one changed in place. A copy copies every field (and so the record), exactly as
// if all were members.
struct Value {
    std::int64_t intValue = 0;

    Value() = default;
    Value(const Value& other)
        : intValue(other.intValue),
          text_(other.text_),
          word_(other.record() ? wordWithRecordOf(other) : other.word_) {}
    Value& operator=(const Value& other) {
        text_ = other.text_;
        intValue = other.intValue;
        setKind(other.kind());
        ValueExtras* mine = record();
        if (!other.record()) {
            if (mine) {
                word_ = pack(nullptr, kind());
                dropExtras(mine);
            }
        } else if (mine) {
            *mine = *other.record();
        } else {
            word_ = pack(makeExtras(*other.record()), kind());
        }
        countIfAbnormal();
        return *this;
    }
    // A Value moved from keeps its kind and integer, and has no text and no record.
    Value(Value&& other) noexcept
        : intValue(other.intValue),
          text_(std::move(other.text_)),
          word_(other.word_) {
        other.word_ &= kKindBits;
    }
    Value& operator=(Value&& other) noexcept {
        text_ = std::move(other.text_);
        intValue = other.intValue;
        // Read before the source is cleared: on a move onto itself, this finds no record to drop.
        const std::uintptr_t taken = other.word_;
        other.word_ &= kKindBits;
        ValueExtras* old = record();
        word_ = taken;
        if (old) dropExtras(old);
        countIfAbnormal();
        return *this;
    }
    ~Value() {
        if (ValueExtras* e = record()) dropExtras(e);
    }

    // The text of a "string" or the source of a "func"; shared with copies until written.
    const std::string& text() const { return text_.get(); }
    const SharedText& sharedText() const { return text_; }
    std::string& mutableText() { return text_.mutate(); }
    void setText(std::string text) { text_.assign(std::move(text)); }
    // Counts the Value in abnormalWrites when it is not normal now: for a Value a script may
    // see from now on (bound in a scope, shared).
    void countIfAbnormal() const;

    // Takes the text (and its note) shared with another Value.
    void setSharedText(SharedText text) { text_ = std::move(text); }
    void clearText() { text_.clear(); }

    Kind kind() const { return Kind::atIndex(static_cast<std::uint8_t>(word_ & kKindBits)); }
    void setKind(Kind k) { word_ = (word_ & ~kKindBits) | k.index(); }
    bool is(Kind k) const { return kind() == k; }

    bool hasSelf() const { return extras().hasSelf; }
    const SelfRef& self() const { return extras().self; }
    const std::string& bytes() const { return extras().bytes.get(); }
    const std::vector<std::string>& argNames() const { return extras().argNames; }
    long double floatValue() const { return extras().floatValue.get(); }
    const ElementList& elements() const { return extras().elements; }
    const Scope& attributes() const { return extras().attributes; }
    NativeFunction native() const { return extras().native; }

    void setHasSelf(bool on) {
        if (on || record()) mutableExtras().hasSelf = on;
    }
    void setFloatValue(long double f);
    void setNative(NativeFunction f) {
        if (f || record()) mutableExtras().native = f;
    }
    std::uint8_t nativeArguments() const { return extras().nativeArguments; }
    void setNativeArguments(std::uint8_t n) {
        if (n || record()) mutableExtras().nativeArguments = n;
    }
    SelfRef& mutableSelf() { return mutableExtras().self; }
    std::string& mutableBytes() { return mutableExtras().bytes.mutate(); }
    void setBytes(std::string bytes) {
        if (!bytes.empty() || record()) mutableExtras().bytes.assign(std::move(bytes));
    }
    std::vector<std::string>& mutableArgNames() { return mutableExtras().argNames; }
    // An element or member added to a Value of another kind is counted in abnormalWrites: `add`
    // and attribute paths write so into Values a script sees.
    ElementList& mutableElements() {
        if (kind() != kinds::List) ++state().abnormalWrites;
        return mutableExtras().elements;
    }
    Scope& mutableAttributes() {
        if (kind() != kinds::Scaffold) ++state().abnormalWrites;
        return mutableExtras().attributes;
    }

private:
    friend void normalize(Value& v);
    friend bool isNormal(const Value& v);
    friend bool recordIsNormal(const Value& v);
    friend void reset(Value& v);
    friend bool isPlainInteger(const Value& v);
    friend bool isPlainString(const Value& v);

    static constexpr std::uintptr_t kKindBits = 0xf;
    static_assert(std::size(kinds::kNames) <= kKindBits + 1);
    static_assert(alignof(ValueExtras) > kKindBits);

    static std::uintptr_t pack(ValueExtras* e, Kind k) {
        return reinterpret_cast<std::uintptr_t>(e) | k.index();
    }
    ValueExtras* record() const { return reinterpret_cast<ValueExtras*>(word_ & ~kKindBits); }

    const ValueExtras& extras() const {
        const ValueExtras* e = record();
        return e ? *e : noExtras_;
    }
    ValueExtras& mutableExtras() {
        if (!record()) word_ = pack(makeExtras(), kind());
        return *record();
    }

    // The word of a copy of `other`, which has a record: its kind and a copy of the record.
    // Out of line, so that copying a Value of no record stays small enough to inline.
    [[gnu::noinline]] static std::uintptr_t wordWithRecordOf(const Value& other);
    // The record lives in the pool of small records. A new one is made by its members'
    // initializers alone: making it as ValueExtras() would first zero all of its bytes.
    template <class... Args>
    static ValueExtras* makeExtras(Args&&... args) {
        void* block = pool::allocate(sizeof(ValueExtras));
        try {
            if constexpr (sizeof...(Args) == 0)
                return new (block) ValueExtras;
            else
                return new (block) ValueExtras(std::forward<Args>(args)...);
        } catch (...) {
            pool::release(block, sizeof(ValueExtras));
            throw;
        }
    }
    // Destroys the record and gives its memory back. A record dropped while another one is
    // being destroyed (an element of a list, an attribute) waits in a queue until that one is
    // done, so releasing a value nested a million levels deep nests no native calls. Out of
    // line: inline in an assignment that writes over a Value, it crowded that out of inlining
    // what the assignment runs most.
    [[gnu::noinline]] static void dropExtras(ValueExtras* e) noexcept;

    SharedText text_;
    // kinds::Unspecified and no record.
    std::uintptr_t word_ = 0;
    static_assert(kinds::Unspecified.index() == 0);
    // What every field reads as when there is no record.
    static const ValueExtras noExtras_;
};

static_assert(sizeof(Value) == sizeof(std::int64_t) + sizeof(SharedText) + sizeof(std::uintptr_t),
              "a Value is its integer, its text and one word");

ValueRef makeRef(Value&& v);
ValueRef makeRef(const Value& v);
// makeRef(Value()): a new "unspecified", made where it is kept.
ValueRef makeRef();
// makeRef(makeInteger(i)), the Value made where it is kept.
ValueRef makeIntegerRef(std::int64_t i);

Value makeString(std::string text);
inline Value makeInteger(std::int64_t i) {
    Value v;
    v.setKind(kinds::Integer);
    v.intValue = i;
    return v;
}
Value makeFloat(long double f);
Value makeList();
// A new scaffold with no attributes.
Value makeScaffold();

// True when the kind is "integer" or "float".
bool isNumber(const Value& v);

// Empties every payload the kind does not use.
void normalize(Value& v);

// Every field of the record at its default: a Value with such a record reads as one without.
bool allDefault(const ValueExtras& e);

// True when the Value is what makeInteger makes: an "integer" with no other field set.
inline bool isPlainInteger(const Value& v) {
    return v.kind() == kinds::Integer && v.text().empty() && (!v.record() || allDefault(*v.record()));
}

// True when the Value is what makeString makes: a "string" with no other field set.
inline bool isPlainString(const Value& v) {
    return v.kind() == kinds::String && v.intValue == 0 && (!v.record() || allDefault(*v.record()));
}

// True when normalize would change nothing to the record's fields.
bool recordIsNormal(const Value& v);

// True when normalize would change nothing.
inline bool isNormal(const Value& v) {
    const Kind k = v.kind();
    if ((k != kinds::String && k != kinds::Func && !v.text().empty()) ||
        (k != kinds::Integer && v.intValue != 0))
        return false;
    return !v.record() || recordIsNormal(v);
}

inline void Value::countIfAbnormal() const {
    if (!isNormal(*this)) ++state().abnormalWrites;
}

// Empties every field and sets the kind to "".
void reset(Value& v);

}  // namespace values
