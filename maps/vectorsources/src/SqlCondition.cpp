#include "SqlCondition.h"

namespace SqlCondition {

bool IsSingleCondition(const std::string& text, std::string& reason)
{
    char quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            // A doubled quote inside closes and reopens: the same state.
            if (c == quote)
                quote = 0;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            reason = "\";\" outside quotes";
            return false;
        } else if (c == '-' && next == '-') {
            reason = "\"--\" outside quotes";
            return false;
        } else if (c == '/' && next == '*') {
            reason = "\"/*\" outside quotes";
            return false;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            reason = "unbalanced parentheses";
            return false;
        }
    }
    if (quote) {
        reason = "unbalanced quotes";
        return false;
    }
    if (depth != 0) {
        reason = "unbalanced parentheses";
        return false;
    }
    return true;
}

}  // namespace SqlCondition
