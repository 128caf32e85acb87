// What the program says about a command line before it starts.
#include "CommandLineCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds command lines to CommandLineCheck and compares the problems it lists with the expected
// messages, word for word and in order. One helper turns a list of strings into argc and argv form
// and adds the edition name. The test runs it over a table of cases and ends with an empty
// edition, for which a -gui value accepted earlier is reported.
std::vector<std::string> problemsOf(std::vector<std::string> arguments, const std::string& edition = "$pellmar")
{
    // The program name takes the place of argv[0], so the cases list only what the operator types
    // after it.
    arguments.insert(arguments.begin(), "7310FX");
    std::vector<char*> argv;
    // The pointers lead into the strings of this by-value parameter, so they are taken after the
    // insert, which can move those strings.
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    // argc does not count the closing null: for "-qrn" "yes" it is 3, while argv has four entries.
    argv.push_back(nullptr);
    return Scandor::CommandLineCheck(static_cast<int>(arguments.size()), argv.data(), edition).problems();
}

}  // namespace

TEST(CommandLineCheck, ReportsWhatNoFlagTakes)
{
    // Closes every unknown-option message, so a flag added to the program changes this text too.
    const std::string known = " (the options are -console, -ipaddr <address>, -qrn, -test and -gui)";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"every flag", {"-console", "-ipaddr", "192.168.1.10", "-qrn", "-test", "-gui", "$pellmar"}, {}},
        // The parser's empty trailing value is not the operator's.
        {"address before another flag", {"-ipaddr", "192.168.1.10", "-console"}, {}},
        {"unknown flag", {"-bogus"}, {"unknown option -bogus: it is ignored" + known}},
        {"misspelt flag with a value", {"-ipadr", "10.0.0.1"}, {"unknown option -ipadr: it is ignored" + known}},
        {"word before the first flag", {"demo", "-qrn"}, {"\"demo\" is not an option: it is ignored"}},
        {"value to a flag without values", {"-qrn", "yes"}, {"option -qrn takes no value: \"yes\" is ignored"}},
        {"two addresses", {"-ipaddr", "10.0.0.1", "10.0.0.2"},
         {"option -ipaddr takes one value: \"10.0.0.2\" is ignored"}},
        {"flag given twice", {"-test", "-test"}, {"option -test is given more than once: the first one counts"}},
        {"another edition", {"-gui", "corvane"},
         {"the edition is fixed when the program is built: -gui \"corvane\" is ignored"}},
        {"the built edition", {"-gui", "$pellmar"}, {}},
        // Refused by the flag itself, which says so.
        {"address missing", {"-ipaddr"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problemsOf(c.arguments), c.problems) << c.name;

    // The maker's own build has no edition option: any -gui value is ignored.
    EXPECT_EQ(problemsOf({"-gui", "$pellmar"}, ""),
              std::vector<std::string>{"the edition is fixed when the program is built: -gui \"$pellmar\" is ignored"});
}
