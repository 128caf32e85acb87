#pragma once
// The one tokeniser of the port, load and network files: lines of any
// length (or cut to a limit), tokens split at blanks, keywords compared
// in capitals, numbers read from the start of their token.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace AntennaTokens {

struct FileCloser
{
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The next line without its newline; a line longer than `most` characters
// keeps its first `most` (0: no limit). False at the end of the file.
bool readLine(std::FILE* file, std::string& line, std::size_t most = 0);

// Tokens separated by runs of blanks, tabs, carriage returns and newlines.
std::vector<std::string> split(const std::string& line);

// a to z in capitals, every other character as it is.
std::string upper(std::string text);

bool startsWith(const std::string& text, const char* prefix);

// The decimal number at the start of the token (sign, digits, point,
// exponent); 0 when the token does not start with one.
double number(const std::string& token);
// The decimal integer at the start of the token, held within int's range; 0
// when there is none.
int integer(const std::string& token);

}  // namespace AntennaTokens
