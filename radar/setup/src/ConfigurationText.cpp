/*
 * Converts between the text in configuration files and the values of the model. Formatting and
 * stream parsing are pinned to the classic locale, so a file reads and writes the same under any
 * user locale. Malformed numbers raise no error here: they come out as zeros or as a fallback
 * value.
 */
#include "ConfigurationText.h"

#include <Poco/UnicodeConverter.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace RadarSetup {
namespace Text {

std::string number(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string number(long long value)
{
    std::ostringstream out;
    // Integers need the classic locale too: another one could group digits and write 1024 as
    // "1,024".
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string boolean(bool value) { return value ? "true" : "false"; }

namespace {

// Stops at the first part that does not parse and leaves the rest at 0: "3;x;5" with a count of 3
// gives 3, 0, 0. The separator may be any non-blank character, as its value is not checked.
template <class T>
std::vector<T> numbers(const std::string& text, std::size_t count)
{
    std::vector<T> values(count, T(0));
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            char separator = 0;
            if (!(in >> separator))
                break;
        }
        T value = T(0);
        if (!(in >> value))
            break;
        values[i] = value;
    }
    return values;
}

}  // namespace

std::vector<double> reals(const std::string& text, std::size_t count) { return numbers<double>(text, count); }

std::vector<unsigned long> unsigneds(const std::string& text, std::size_t count)
{
    return numbers<unsigned long>(text, count);
}

float toFloat(double value, double fallback)
{
    // The range is tested before the cast, because converting a double beyond a float's range is
    // undefined.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return static_cast<float>(fallback);
    return static_cast<float>(value);
}

int leadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    const std::size_t digits = j;
    // At most nine digits are taken, so the value fits in 32 bits and atoi cannot overflow:
    // "1234567890" gives 123456789.
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - digits < 9)
        ++j;
    if (j == digits)
        return 0;
    return std::atoi(text.substr(i, j - i).c_str());
}

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    Poco::UnicodeConverter::toUTF8(text, out);
    return out;
}

std::wstring fromUtf8(const std::string& text)
{
    std::wstring out;
    Poco::UnicodeConverter::toUTF32(text, out);
    return out;
}

// Two dots are refused anywhere, so "a..b" fails as well. An empty name passes.
bool isPlainName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace Text
}  // namespace RadarSetup
