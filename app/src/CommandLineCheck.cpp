/*
 * Sorts the command line into options with their values, then checks each option against a table
 * of flags and keeps one line of text per problem. The constructor does all the checking; report()
 * prints what it stored. Nothing here stops the program or changes the arguments.
 */
#include "CommandLineCheck.h"

#include <algorithm>
#include <iostream>

namespace Scandor {

namespace {

// The flags main creates and how many values each takes.
struct KnownFlag {
    const char* key;
    std::size_t values;
};

// Must agree with the flags main creates and with knownFlagList, the text shown to the operator.
// Keys carry no dash and are compared exactly, so "-QRN" and "--qrn" are both unknown.
const KnownFlag knownFlags[] = {{"console", 0}, {"ipaddr", 1}, {"qrn", 0}, {"test", 0}, {"gui", 1}};

const char* const knownFlagList = "-console, -ipaddr <address>, -qrn, -test and -gui";

const KnownFlag* findKnownFlag(const std::string& key)
{
    for (const KnownFlag& flag : knownFlags)
        if (key == flag.key)
            return &flag;
    return nullptr;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

CommandLineCheck::CommandLineCheck(int argc, char** const argv, const std::string& builtEdition)
{
    // Read as the operator typed it: an argument beginning with "-" names an
    // option, the arguments after it up to the next option are its values.
    struct TypedOption {
        std::string name;
        std::vector<std::string> values;
    };
    std::vector<TypedOption> typed;
    // Index 0 is the program's name. "-ipaddr a b -qrn" becomes ipaddr with the values a and b,
    // then qrn with none; the check below reports b. An empty argument after an option is dropped,
    // but before the first option it is reported like any other stray word.
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        const std::string argument = argv[i];
        if (!argument.empty() && argument.front() == '-')
            typed.push_back({argument.substr(1), {}});
        else if (typed.empty())
            _problems.push_back(quoted(argument) + " is not an option: it is ignored");
        else if (!argument.empty())
            typed.back().values.push_back(argument);
    }

    std::vector<std::string> seen;
    for (const TypedOption& option : typed) {
        const std::string& name = option.name;
        // A lone "-" is the parser's to report.
        if (name.empty())
            continue;
        const KnownFlag* flag = findKnownFlag(name);
        if (!flag) {
            _problems.push_back("unknown option -" + name + ": it is ignored (the options are " + knownFlagList + ")");
            continue;
        }
        // A repeated option is reported once for the repeat and its values are not looked at,
        // since they do not count. Unknown options never get this far, so each repeat of one is
        // reported as unknown.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            _problems.push_back("option -" + name + " is given more than once: the first one counts");
            continue;
        }
        seen.push_back(name);

        const std::vector<std::string>& values = option.values;
        if (flag->values == 0) {
            for (const std::string& value : values)
                _problems.push_back("option -" + name + " takes no value: " + quoted(value) + " is ignored");
        } else if (name == "gui") {
            if (!values.empty() && values.front() != builtEdition)
                _problems.push_back("the edition is fixed when the program is built: -gui " + quoted(values.front()) +
                                    " is ignored");
        } else {
            // Starts at 1 because value 0 is the one the flag takes.
            for (std::size_t n = 1; n < values.size(); ++n)
                _problems.push_back("option -" + name + " takes one value: " + quoted(values[n]) + " is ignored");
        }
    }
}

void CommandLineCheck::report(const std::string& programName) const
{
    for (const std::string& problem : _problems)
        std::cerr << programName << ": " << problem << std::endl;
}

}  // namespace Scandor
