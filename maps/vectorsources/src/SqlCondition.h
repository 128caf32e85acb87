#pragma once
// Checks that a condition text from the configuration stays one condition
// when it is put into a query: no statement separator, no comment, quotes
// and parentheses balanced. Quoted text ('...' literals, "..." names) is
// not looked into.

#include <string>

namespace SqlCondition {

// True when the text is one condition; otherwise reason says why.
bool IsSingleCondition(const std::string& text, std::string& reason);

}  // namespace SqlCondition
