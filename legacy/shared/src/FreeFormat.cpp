#include "LegacyShared/FreeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Legacy::FreeFormat {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\0' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A real of the family's text forms; `impliedDecimals` applies when the
// digits carry no point (negative: none implied).
bool parseReal(std::string_view s, double& out, int impliedDecimals)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string digits;
    int fraction = 0;
    bool point = false;
    bool any = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            digits += s[i];
            any = true;
            if (point)
                ++fraction;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    long exponent = 0;
    if (i < s.size()) {
        if (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd' || s[i] == 'Q' || s[i] == 'q')
            ++i;
        else if (s[i] != '+' && s[i] != '-')
            return false;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            expNegative = s[i++] == '-';
        if (i >= s.size())
            return false;
        for (; i < s.size(); ++i) {
            if (!isDigit(s[i]))
                return false;
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (!point && impliedDecimals > 0)
        fraction = impliedDecimals;
    const std::string text = digits + "e" + std::to_string(exponent - fraction);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: an overflow becomes infinite, an underflow zero.
        value = (exponent - fraction) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

bool parseInteger(std::string_view s, int64_t& out)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size())
        return false;
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return false;
        value = value * 10 + (s[i] - '0');
        if (value > 4294967296LL)
            return false;
    }
    out = negative ? -value : value;
    return true;
}

float toFloat(double value)
{
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Walks the items of a free-format text; `take` consumes one item (an empty
// view for a null item) and returns false for an item that is not a number.
template <typename Take>
int readItems(std::string_view text, int count, Take take)
{
    std::size_t i = 0;
    int items = 0;
    bool afterItem = false;
    while (items < count) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        if (text[i] == '/')
            break;
        if (text[i] == ',') {
            ++i;
            if (!afterItem) {
                take(items, std::string_view());
                ++items;
            }
            afterItem = false;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]) && text[end] != ',' && text[end] != '/')
            ++end;
        if (!take(items, text.substr(i, end - i)))
            break;
        ++items;
        afterItem = true;
        i = end;
    }
    return items;
}

std::string rightAligned(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

int readReals(std::string_view text, float* out, int count)
{
    return readItems(text, count, [out](int index, std::string_view item) {
        if (item.empty())
            return true;
        double value = 0.0;
        if (!parseReal(item, value, -1))
            return false;
        out[index] = toFloat(value);
        return true;
    });
}

int readIntegers(std::string_view text, int32_t* out, int count)
{
    return readItems(text, count, [out](int index, std::string_view item) {
        if (item.empty())
            return true;
        int64_t value = 0;
        if (!parseInteger(item, value) || value < INT32_MIN || value > INT32_MAX)
            return false;
        out[index] = static_cast<int32_t>(value);
        return true;
    });
}

bool fixedReal(std::string_view field, float& out, int impliedDecimals)
{
    std::string packed;
    for (char c : field)
        if (!isBlank(c))
            packed += c;
    if (packed.empty()) {
        out = 0.0f;
        return true;
    }
    double value = 0.0;
    if (!parseReal(packed, value, impliedDecimals))
        return false;
    out = toFloat(value);
    return true;
}

bool fixedInteger(std::string_view field, int32_t& out)
{
    std::string packed;
    for (char c : field)
        if (!isBlank(c))
            packed += c;
    if (packed.empty()) {
        out = 0;
        return true;
    }
    int64_t value = 0;
    if (!parseInteger(packed, value) || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

std::string real(float value)
{
    char buffer[64];
    const double v = value;
    std::to_chars_result result {};
    if (!std::isfinite(v)) {
        return std::string(" ") + (std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    }
    const double magnitude = std::fabs(v);
    if (v == 0.0) {
        return " 0.000000";
    }
    if (magnitude >= 0.1 && magnitude < 1.0e7) {
        const int before = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, std::max(0, 7 - before));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 6);
    }
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return " " + text;
}

std::string integer(int32_t value)
{
    return " " + std::to_string(value);
}

std::string fixedReal16(float value)
{
    const double v = value;
    if (std::isnan(v))
        return rightAligned("NaN", 16);
    if (std::isinf(v))
        return rightAligned(v > 0 ? "Infinity" : "-Infinity", 16);
    std::string digits = "000000";
    int exponent = 0;
    if (v != 0.0) {
        char buffer[64];
        // d.ddddde+xx: six significant digits; the leading zero form moves
        // the point one place left.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, 5);
        const std::string text(buffer, result.ptr);
        const std::size_t e = text.find('e');
        digits = text.substr(0, 1) + text.substr(2, e - 2);
        exponent = std::atoi(text.c_str() + e + 1) + 1;
    }
    std::string out = (v < 0 ? "-0." : "0.") + digits;
    const int magnitude = std::abs(exponent);
    char expText[16];
    if (magnitude <= 99) {
        std::snprintf(expText, sizeof expText, "D%c%02d", exponent < 0 ? '-' : '+', magnitude);
    } else {
        std::snprintf(expText, sizeof expText, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
    }
    return rightAligned(out + expText, 16);
}

std::string fixedInteger5(int32_t value)
{
    const std::string text = std::to_string(value);
    if (text.size() > 5)
        return "*****";
    return rightAligned(text, 5);
}

}  // namespace Legacy::FreeFormat
