#include "values/value.h"

#include <unordered_map>
#include <utility>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace values {

const ElementList::Items ElementList::empty_;

namespace {

constexpr Kind kAllKinds[] = {kinds::Unspecified, kinds::String, kinds::Integer, kinds::Float,
                              kinds::List,        kinds::Func,   kinds::CFunc,   kinds::Bytes,
                              kinds::Scaffold,    kinds::Int,    kinds::Empty};

}  // namespace

Kind::Kind(std::string_view name) : name_(nullptr) {
    static std::unordered_map<std::string_view, const char*> interned = [] {
        std::unordered_map<std::string_view, const char*> names;
        for (Kind k : kAllKinds) names.emplace(k.name(), k.name_);
        return names;
    }();
    auto it = interned.find(name);
    if (it == interned.end()) {
        const std::string* kept = new std::string(name);  // interned for the whole run
        it = interned.emplace(*kept, kept->c_str()).first;
    }
    name_ = it->second;
}

bool kinds::byName(std::string_view name, Kind& kind) {
    for (Kind k : kAllKinds) {
        if (k.name() == name) {
            kind = k;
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

namespace {
WrittenValues* activeWritten = nullptr;
}  // namespace

ValueRef makeRef(Value v) {
    ValueRef ref = values::makeShared<Value>(std::move(v));
    noteWritten(ref);
    return ref;
}

WrittenValues* setWrittenValues(WrittenValues* list) { return std::exchange(activeWritten, list); }

void noteWritten(const ValueRef& v) {
    if (activeWritten && v && !isNormal(*v)) activeWritten->push_back(v);
}

Value makeString(std::string text) {
    Value v;
    v.kind = kinds::String;
    v.text = std::move(text);
    return v;
}

Value makeInteger(std::int64_t i) {
    Value v;
    v.kind = kinds::Integer;
    v.intValue = i;
    return v;
}

Value makeFloat(long double f) {
    Value v;
    v.kind = kinds::Float;
    v.floatValue = f;
    return v;
}

Value makeList() {
    Value v;
    v.kind = kinds::List;
    return v;
}

Value makeScaffold() {
    Value v;
    v.kind = kinds::Scaffold;
    v.cacheOwner = values::makeShared<SplitCacheRecord>();
    return v;
}

bool isNumber(const Value& v) { return v.kind == kinds::Integer || v.kind == kinds::Float; }

namespace {

// Whether the payload is +0. In the x87 extended format (a 64-bit significand, then sign and
// exponent) that is the one value whose significant bytes are all zero; reading them as integers
// spares the slow x87 loads and compares.
bool isPositiveZero(const long double& f) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, &f, sizeof significand);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&f) + sizeof significand,
                    sizeof signAndExponent);
        return significand == 0 && signAndExponent == 0;
    } else {
        return f == 0 && !std::signbit(f);
    }
}

// No field set but the kind and those the kind keeps its payload in.
bool onlyPayload(const Value& v, bool textPayload, bool integerPayload) {
    return !v.hasSelf && !v.native && !v.cacheOwner && (textPayload || v.text.empty()) &&
           (integerPayload || v.intValue == 0) && v.bytes.empty() && v.argNames.empty() &&
           isPositiveZero(v.floatValue) && v.elements.empty() &&
           v.attributes.empty() && v.self.empty();
}

}  // namespace

bool isPlainInteger(const Value& v) {
    return v.kind == kinds::Integer && onlyPayload(v, false, true);
}

bool isPlainString(const Value& v) {
    return v.kind == kinds::String && onlyPayload(v, true, false);
}

bool isNormal(const Value& v) {
    const Kind k = v.kind;
    // normalize turns a -0 float payload into +0, so only +0 is left as it is.
    bool floatCleared = isPositiveZero(v.floatValue);
    return (k == kinds::Bytes || v.bytes.empty()) &&
           (k == kinds::String || k == kinds::Func || v.text.empty()) &&
           (k == kinds::Integer || v.intValue == 0) && (k == kinds::Float || floatCleared) &&
           (k == kinds::List || v.elements.empty()) &&
           (k == kinds::Scaffold || v.attributes.empty());
}

void normalize(Value& v) {
    const Kind k = v.kind;
    if (k != kinds::Bytes) v.bytes.clear();
    if (k != kinds::String && k != kinds::Func) v.text.clear();
    if (k != kinds::Integer) v.intValue = 0;
    if (k != kinds::Float) v.floatValue = 0;
    if (k != kinds::List) v.elements.clear();
    if (k != kinds::Scaffold) v.attributes.clear();
}

void reset(Value& v) {
    v.kind = kinds::Empty;
    v.text.clear();
    v.intValue = 0;
    v.floatValue = 0;
    v.elements.clear();
    v.attributes.clear();
    v.bytes.clear();
    v.argNames.clear();
    v.hasSelf = false;
    v.self.reset();
    v.native = nullptr;
    if (v.cacheOwner) {
        v.cacheOwner->cacheLines.reset();
        v.cacheOwner->cacheText.clear();
    }
}

}  // namespace values
