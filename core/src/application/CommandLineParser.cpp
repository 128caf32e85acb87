#include <CoreRT/CommandLineParser.h>

#include <algorithm>

namespace CoreRT {

namespace {

const char prefix = '-';

// The arguments after the program name as one line: options followed by a
// space, everything else quoted.
std::string joinArguments(int argc, char** const argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (!argument.empty() && argument.front() == prefix)
            line += argument + " ";
        else
            line += "\"" + argument + "\"";
    }
    return line;
}

// Each token runs from a "-" up to the next space (or the end of the line).
std::vector<std::string> tokenize(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t position = 0;
    for (;;) {
        const std::size_t dash = line.find(prefix, position);
        const std::size_t space = dash == std::string::npos ? std::string::npos : line.find(' ', dash);
        if (dash != std::string::npos)
            tokens.push_back(line.substr(dash, space == std::string::npos ? std::string::npos : space - dash));
        if (space == std::string::npos)
            break;
        position = space;
    }
    return tokens;
}

// Splits at every double quote; empty pieces are kept, the one after a final
// quote included.
std::vector<std::string> splitAtQuotes(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t quote = text.find('"', begin);
        if (quote == std::string::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, quote - begin));
        begin = quote + 1;
    }
}

}  // namespace

CommandLineParser::CommandLineParser(int argc, char** const argv)
{
    if (argc < 2 || !argv)
        return;

    const std::string line = joinArguments(argc, argv);
    const std::vector<std::string> tokens = tokenize(line);
    if (tokens.empty()) {
        _lastError = "No option found";
        return;
    }

    for (std::size_t n = 0; n < tokens.size(); ++n) {
        const std::string& token = tokens[n];
        if (token.size() == 1) {
            _lastError += "Invalid command line argument " + std::to_string(n + 1) + ";\n";
            continue;
        }
        // Options are located by text, the first occurrence of the token in
        // the line; the last one ends before the line's final character.
        const std::size_t start = line.find(token);
        const std::size_t stop = n + 1 < tokens.size() ? line.find(tokens[n + 1], start + 1) : line.size() - 1;
        const std::string text =
            line.substr(start, stop == std::string::npos || stop < start ? std::string::npos : stop - start);
        if (text.empty())
            continue;

        std::vector<std::string> pieces = splitAtQuotes(text);
        std::string name = pieces.front().substr(1);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        pieces.erase(pieces.begin());
        _options.emplace_back(name, pieces);
    }
}

CommandLineParser::~CommandLineParser() = default;

}  // namespace CoreRT
