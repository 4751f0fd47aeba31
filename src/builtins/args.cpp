#include "builtins/args.h"

#include "values/convert.h"

namespace builtins {

const values::Value& arg(const values::Scope& args, std::string_view name) {
    static const values::Value unspecified;
    const values::Value* v = args.find(name);
    return v ? *v : unspecified;
}

std::string argText(const values::Scope& args, std::string_view name) {
    return values::toText(arg(args, name));
}

std::int64_t argInteger(const values::Scope& args, std::string_view name) {
    return values::toInteger(arg(args, name));
}

std::string argBytes(const values::Scope& args, std::string_view name) {
    return values::toBytes(arg(args, name));
}

}  // namespace builtins
