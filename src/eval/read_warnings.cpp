// The warning for a name read and bound nowhere, with a suggestion of a visible name close to
// it.
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "values/warnings.h"

namespace eval {

std::string suggestVisible(std::string_view name, const ScopeView& scope) {
    std::vector<std::string> names;
    auto add = [&](const std::string& visible, const values::ValueRef& ref) {
        if (ref) names.push_back(visible);
    };
    scope.primary->forEach(add);
    if (scope.secondary) scope.secondary->forEach(add);
    values::builtinTable().forEach(add);
    return values::suggestion(name, std::vector<std::string_view>(names.begin(), names.end()));
}

const values::Value& warnedUnboundName(std::string_view name, const ScopeView& scope) {
    if (values::warnsOfUnboundName(name)) {
        values::warn(values::WarningKind::UnboundName, [&] {
            // Appended piece by piece: g++ 12 at -O3 warns falsely of an overlap in "'" + name.
            std::string message = "'";
            message.append(name);
            message += "' is bound nowhere and reads as unspecified";
            message += suggestVisible(name, scope);
            return message;
        });
    }
    return unspecifiedValue();
}

}  // namespace eval
