#pragma once
// Splits the argument vector into options with values, at construction.
//
// The arguments after the program name are joined into one line: an
// argument beginning with "-" followed by a space, any other argument in
// double quotes. Tokens run from each "-" to the next space. An option is
// the line from its token's first occurrence up to the next token (the last
// option drops the line's final character), split at double quotes: the
// first piece, less its "-" and every space, is the name; the other pieces,
// empty ones included, are the values. Consequences callers see:
//   -ipaddr 192.168.1.10            ipaddr {"192.168.1.10"}
//   -ipaddr 192.168.1.10 -console   ipaddr {"192.168.1.10", ""}, console {}
//   a value with a dash (a-b)       cut at the dash: "-b..." is a token too
//   words before the first option   ignored
// Errors never stop the parse: "No option found" when there is no token;
// "Invalid command line argument <n>;\n" for each lone "-" (n counts tokens
// from 1).

#include <CoreRT/CommandLineOption.h>
#include <CoreRT/CoreExport.h>

#include <string>
#include <vector>

namespace CoreRT {

class CORE_EXPORT CommandLineParser {
public:
    CommandLineParser(int argc, char** const argv);
    CommandLineParser(const CommandLineParser&) = default;
    CommandLineParser& operator=(const CommandLineParser&) = default;
    virtual ~CommandLineParser();

    std::vector<CommandLineOption> options() const { return _options; }
    std::string lastError() const { return _lastError; }

private:
    std::string _lastError;
    std::vector<CommandLineOption> _options;
};

}  // namespace CoreRT
