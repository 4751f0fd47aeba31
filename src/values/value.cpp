#include "values/value.h"
#include "values/errors.h"

#include <string>
#include <utility>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace values {

const ElementList::Items ElementList::empty_;
const ValueExtras Value::noExtras_{};

Kind::Kind(std::string_view name) : index_(0) {
    if (!kinds::byName(name, *this)) throw ZorvError("not a kind: \"" + std::string(name) + "\"");
}

std::string_view Kind::name() const { return kinds::kNames[index_]; }

bool kinds::byName(std::string_view name, Kind& kind) {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) {
            kind = Kind::atIndex(static_cast<std::uint8_t>(i));
            return true;
        }
    }
    return false;
}

ElementList::Items& ElementList::mutate() {
    if (!items_)
        items_ = values::makeShared<Items>();
    else if (items_.use_count() > 1)
        items_ = values::makeShared<Items>(*items_);
    return *items_;
}

ValueRef makeRef(Value&& v) {
    ValueRef ref = values::makeShared<Value>(std::move(v));
    ref->countIfAbnormal();
    return ref;
}

ValueRef makeRef() {
    // An "unspecified" is normal: nothing is counted.
    return values::makeShared<Value>();
}

ValueRef makeIntegerRef(std::int64_t i) {
    // An integer needs no normalizing: nothing is counted.
    ValueRef ref = values::makeShared<Value>();
    ref->setKind(kinds::Integer);
    ref->intValue = i;
    return ref;
}

ValueRef makeRef(const Value& v) {
    ValueRef ref = values::makeShared<Value>(v);
    ref->countIfAbnormal();
    return ref;
}

Value makeString(std::string text) {
    Value v;
    v.setKind(kinds::String);
    v.setText(std::move(text));
    return v;
}

Value makeFloat(long double f) {
    Value v;
    v.setKind(kinds::Float);
    v.setFloatValue(f);
    return v;
}

Value makeList() {
    Value v;
    v.setKind(kinds::List);
    return v;
}

Value makeScaffold() {
    Value v;
    v.setKind(kinds::Scaffold);
    return v;
}

bool isNumber(const Value& v) {
    return v.kind() == kinds::Integer || v.kind() == kinds::Float;
}

// In the x87 extended format (a 64-bit significand, then sign and exponent) +0 is the one
// value whose significant bytes are all zero; the bytes after them are padding.
bool FloatPayload::isPositiveZero() const {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, bytes_, sizeof significand);
        std::memcpy(&signAndExponent, bytes_ + sizeof significand, sizeof signAndExponent);
        return significand == 0 && signAndExponent == 0;
    } else {
        const long double f = get();
        return f == 0 && !std::signbit(f);
    }
}

std::uintptr_t Value::wordWithRecordOf(const Value& other) {
    return pack(makeExtras(*other.record()), other.kind());
}

void Value::dropExtras(ValueExtras* e) noexcept {
    // Records are destroyed one after another, not nested: a record whose members drop further
    // records queues them for the drop that runs already.
    ValuesState& s = state();
    e->nextDrop = s.waitingDrops;
    s.waitingDrops = e;
    if (s.dropping) return;
    s.dropping = true;
    while (ValueExtras* next = s.waitingDrops) {
        s.waitingDrops = next->nextDrop;
        next->~ValueExtras();
        pool::release(next, sizeof(ValueExtras));
    }
    s.dropping = false;
}

bool allDefault(const ValueExtras& e) {
    return !e.hasSelf && !e.native && e.nativeArguments == 0 && e.bytes.empty() &&
           e.argNames.empty() && e.floatValue.isPositiveZero() && e.elements.empty() &&
           e.attributes.empty() && e.self.empty();
}

void Value::setFloatValue(long double f) {
    const FloatPayload payload(f);
    if (record() || !payload.isPositiveZero()) mutableExtras().floatValue = payload;
}

bool recordIsNormal(const Value& v) {
    const Kind k = v.kind();
    const ValueExtras& e = *v.record();
    // normalize turns a -0 float payload into +0, so only +0 is left as it is.
    return (k == kinds::Bytes || e.bytes.empty()) &&
           (k == kinds::Float || e.floatValue.isPositiveZero()) &&
           (k == kinds::List || e.elements.empty()) &&
           (k == kinds::Scaffold || e.attributes.empty());
}

void normalize(Value& v) {
    const Kind k = v.kind();
    if (k != kinds::String && k != kinds::Func) v.clearText();
    if (k != kinds::Integer) v.intValue = 0;
    ValueExtras* record = v.record();
    if (!record) return;
    ValueExtras& e = *record;
    if (k != kinds::Bytes) e.bytes.clear();
    if (k != kinds::Float) e.floatValue = FloatPayload();
    if (k != kinds::List) e.elements.clear();
    if (k != kinds::Scaffold) e.attributes.clear();
}

void reset(Value& v) {
    // The kind set directly: the Value is normal again below, nothing to count.
    v.word_ = (v.word_ & ~Value::kKindBits) | kinds::Empty.index();
    v.clearText();
    v.intValue = 0;
    ValueExtras* record = v.record();
    if (!record) return;
    ValueExtras& e = *record;
    e.floatValue = FloatPayload();
    e.elements.clear();
    e.attributes.clear();
    e.bytes.clear();
    e.argNames.clear();
    e.hasSelf = false;
    e.self.reset();
    e.native = nullptr;
    e.nativeArguments = 0;
}

}  // namespace values
