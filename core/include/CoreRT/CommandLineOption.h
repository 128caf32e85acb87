#pragma once
// One option of the command line: its name (without "-") and the values that
// followed it.

#include <CoreRT/CoreExport.h>

#include <string>
#include <vector>

namespace CoreRT {

class CORE_EXPORT CommandLineOption {
public:
    CommandLineOption(const std::string& name, const std::vector<std::string>& parameters);
    CommandLineOption(const CommandLineOption&) = default;
    CommandLineOption& operator=(const CommandLineOption&) = default;

    std::string name() const { return _name; }
    std::vector<std::string> parameters() const { return _parameters; }

private:
    std::string _name;
    std::vector<std::string> _parameters;
};

}  // namespace CoreRT
