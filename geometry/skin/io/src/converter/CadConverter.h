#pragma once
// The outside CAD converter's environment.

#include <string>
#include <vector>

// Appends "name=value" of the caller's variable `source` when it is set.
bool addConverterVariable(const char* name, std::vector<std::string>& environment, const char* source);
