/*
 * Recognises operator tokens by exact match, branching on length first so that longer names are
 * dismissed without comparing text. Both chain tokens and, through compoundOperator, the first
 * character of an assignment token are looked up here.
 */
#include "compile/operator_token.h"

namespace compile {

Operator operatorOf(std::string_view token) {
    // token[0] is read only at size 1, so an empty token reaches the default and gives None.
    switch (token.size()) {
        case 1:
            switch (token[0]) {
                case '>':
                    return Operator::Greater;
                case '<':
                    return Operator::Less;
                case '+':
                    return Operator::Add;
                case '-':
                    return Operator::Subtract;
                case '*':
                    return Operator::Multiply;
                case '/':
                    return Operator::Divide;
                case ':':
                    return Operator::Range;
                default:
                    return Operator::None;
            }
        case 2:
            if (token == "or") return Operator::Or;
            if (token == "==") return Operator::Equal;
            if (token == "!=") return Operator::NotEqual;
            if (token == ">=") return Operator::GreaterEqual;
            if (token == "<=") return Operator::LessEqual;
            if (token == "->") return Operator::Attribute;
            // "+=" and "-=" end here as None; only their first character, looked up alone, gives
            // Add or Subtract.
            return Operator::None;
        case 3:
            return token == "and" ? Operator::And : Operator::None;
        default:
            return Operator::None;
    }
}

}  // namespace compile
