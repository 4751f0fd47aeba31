/*
 * Converts values between kinds, compares them and builds integer ranges. The accessors choose by
 * the kind of the value and leave it unchanged; convert copies the value, then overwrites one
 * payload and the kind. equals relies on the same accessors, so its answer for numbers and texts
 * follows from toFloat and textOf.
 */
#include "values/convert.h"

#include <cmath>

#include "values/errors.h"
#include "values/numbers.h"
#include "values/text_form.h"

namespace values {
namespace {

// Truncates toward zero, so -3.7 gives -3. NaN, infinities and results outside 32 bits all give
// -2147483648; the range is tested before the cast because casting a value that does not fit is
// undefined.
std::int64_t floatToInteger(long double f) {
    constexpr std::int64_t kMin = -2147483648LL;
    if (std::isnan(f) || std::isinf(f)) return kMin;
    long double t = std::trunc(f);
    if (t < -2147483648.0L || t > 2147483647.0L) return kMin;
    return static_cast<std::int64_t>(t);
}

// The text for a conversion to Func. Unlike toText it writes floats in fixed form and lists
// through funcListText, and gives a scaffold an empty text.
std::string funcText(const Value& v) {
    const Kind k = v.kind();
    if (k == kinds::String) return v.text();
    if (k == kinds::Integer) return integerText(v.intValue);
    if (k == kinds::Float) return fixedFloatText(v.floatValue());
    if (k == kinds::List) return funcListText(v.elements());
    return {};
}

}  // namespace

std::string toText(const Value& v) {
    const Kind k = v.kind();
    if (k == kinds::String || k == kinds::Func) return v.text();
    if (k == kinds::Integer) return integerText(v.intValue);
    if (k == kinds::Float) return floatText(v.floatValue());
    if (k == kinds::List) return bracketForm(v.elements());
    if (k == kinds::Scaffold) return classForm(v);
    return {};
}

std::string_view textOf(const Value& v, std::string& storage) {
    if (v.kind() == kinds::String || v.kind() == kinds::Func) return v.text();
    storage = toText(v);
    return storage;
}

std::int64_t toInteger(const Value& v) {
    const Kind k = v.kind();
    if (k == kinds::Integer) return v.intValue;
    if (k == kinds::String) return parseInteger(v.text());
    if (k == kinds::Float) return floatToInteger(v.floatValue());
    // Other kinds answer with whatever their integer field holds. Since convert carries fields
    // over, an Integer 5 turned into a String still has 5 there.
    return v.intValue;
}

long double toFloat(const Value& v) {
    const Kind k = v.kind();
    if (k == kinds::Float) return v.floatValue();
    if (k == kinds::String) return parseFloat(v.text());
    if (k == kinds::Integer) return static_cast<long double>(v.intValue);
    return v.floatValue();
}

ElementList toList(const Value& v) { return v.elements(); }

std::string toBytes(const Value& v) {
    return v.kind() == kinds::Bytes ? v.bytes() : std::string();
}

Value convert(const Value& v, Kind target) {
    if (v.kind() == target) return v;
    Value out = v;
    if (target == kinds::String) {
        out.setText(toText(v));
        out.setKind(kinds::String);
    } else if (target == kinds::Func) {
        out.setText(funcText(v));
        // The result is of kind String, though the target was Func.
        out.setKind(kinds::String);
    } else if (target == kinds::Integer) {
        out.intValue = toInteger(v);
        out.setKind(kinds::Integer);
    } else if (target == kinds::Float) {
        out.setFloatValue(toFloat(v));
        out.setKind(kinds::Float);
    } else if (target == kinds::Bytes) {
        // A value of kind Bytes has already returned above, so whatever gets here ends with empty
        // bytes.
        out.setBytes(std::string());
        out.setKind(kinds::Bytes);
    }
    return out;
}

bool equals(const Value& a, const Value& b) {
    // Attributes are paired by their position in the visiting order, and each pair must share its
    // name and the very same Value object; equal contents in separate objects do not match. The
    // size check comes first so that left[i] has an entry for each attribute of b.
    if (a.kind() == kinds::Scaffold && b.kind() == kinds::Scaffold) {
        if (a.attributes().size() != b.attributes().size()) return false;
        std::vector<std::pair<const std::string*, const Value*>> left;
        a.attributes().forEach([&](const std::string& name, const ValueRef& ref) {
            left.emplace_back(&name, ref.get());
        });
        std::size_t i = 0;
        bool same = true;
        b.attributes().forEach([&](const std::string& name, const ValueRef& ref) {
            if (!same) return;
            same = *left[i].first == name && left[i].second == ref.get();
            ++i;
        });
        return same;
    }
    // One number is enough to compare as numbers: Integer 2 equals Float 2.0. A NaN equals
    // nothing, itself included.
    if (isNumber(a) || isNumber(b)) return toFloat(a) == toFloat(b);
    // Compared where the texts lie: a "string" is not copied to be compared.
    std::string leftForm;
    // Each side needs its own storage, because both views are in use during the comparison.
    std::string rightForm;
    return textOf(a, leftForm) == textOf(b, rightForm);
}

Value makeRange(std::int32_t start, std::int32_t end) {
    Value out = makeList();
    // This does not end the work: (3, -1) gives 3, -1, but (-3, -1) goes on to the loop and gives
    // -3, -1, -3, -2.
    if (end == -1) {
        out.mutableElements().push_back(makeRef(makeInteger(start)));
        out.mutableElements().push_back(makeRef(makeInteger(-1)));
    }
    if (static_cast<std::int64_t>(end) > start) {
        // What one element is charged: fixed, so that the longest range a program may make,
        // (0 : 12782640), does not move with the layout of a Value.
        constexpr unsigned long long kElementBytes = 336;
        // Widened to 64 bits because the difference of two 32-bit numbers may not fit in 32. Once
        // this passes, the difference is at most 12782640, so the plain subtraction in reserve
        // below cannot overflow.
        checkTextSize(static_cast<unsigned long long>(static_cast<std::int64_t>(end) - start) *
                      kElementBytes);
        auto& items = out.mutableElements().mutate();
        items.reserve(items.size() + static_cast<std::size_t>(end - start));
        for (std::int64_t i = start; i < end; ++i) items.push_back(makeRef(makeInteger(i)));
    }
    return out;
}

}  // namespace values
