/*
 * Holds the one block that the readers and writers share, and turns a caller's padded text into a
 * path. DataName goes through PathOf, which trims blanks and tabs first and then cuts at the first
 * zero byte.
 */
#include "DataState.h"

namespace DataMill {

DataState& state()
{
    static DataState shared {};
    return shared;
}

int32_t TrimmedLength(const char* text, int32_t length)
{
    int32_t n = text ? (length > 0 ? length : 0) : 0;
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        --n;
    return n;
}

std::string PathOf(const char* text, int32_t length)
{
    std::string path(text ? text : "", static_cast<std::size_t>(TrimmedLength(text, length)));
    const std::size_t zero = path.find('\0');
    if (zero != std::string::npos)
        path.resize(zero);
    return path;
}

std::string DataName()
{
    return PathOf(state().DATA_NAME, kNameLength);
}

std::string BaseName(const std::string& name)
{
    const std::size_t L = name.size();
    const bool dt = L >= 3 && name[L - 3] == '.'
        && ((name[L - 2] == 'D' && name[L - 1] == 'T') || (name[L - 2] == 'd' && name[L - 1] == 't'));
    // For LINE0001.DT, L is 11 and end is 8, so the result is LINE0001.
    const std::size_t end = dt ? L - 3 : (L >= 4 ? L - 4 : 0);
    if (end < 8)
        return std::string();
    return name.substr(end - 8, 8);
}

}  // namespace DataMill
