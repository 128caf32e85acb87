#pragma once
// What the program tells the operator about a command line before it
// starts: the application's parser takes the options it knows and drops the
// rest without a word, so a mistyped flag would go unnoticed.
//
// One line per problem, in command-line order:
//   an option whose key no flag has (the known ones are listed),
//   a word before the first option,
//   values given to a flag that takes none, or more than one to "ipaddr",
//   an option given again (the first one counts),
//   "-gui" with another edition than the build's (the edition is fixed).
// "-ipaddr" without an address is refused by the flag itself, which says so;
// a lone "-" is reported by the application's parser.

#include <string>
#include <vector>

namespace Scandor {

class CommandLineCheck {
public:
    // builtEdition: the gui flag's default option ("" for the maker's own).
    CommandLineCheck(int argc, char** const argv, const std::string& builtEdition);

    const std::vector<std::string>& problems() const { return _problems; }

    // Every problem on its own line of standard error, prefixed with the
    // program name.
    void report(const std::string& programName) const;

private:
    std::vector<std::string> _problems;
};

}  // namespace Scandor
