/*
 * Stores an option's name and parameters as the parser hands them over.
 */
#include <CoreRT/CommandLineOption.h>

namespace CoreRT {

CommandLineOption::CommandLineOption(const std::string& name, const std::vector<std::string>& parameters)
    : _name(name), _parameters(parameters)
{
}

}  // namespace CoreRT
