/*
 * Converts between blank-padded text of fixed length and C or C++ strings, and hands out unit
 * numbers from a shared counter. NameArgument first stores a caller's name in a padded field and
 * then reads it back, so it follows the same trimming and zero-byte rules as stored fields.
 */
#include "Text.h"

#include <algorithm>
#include <cstring>

#include "SharedState.h"

namespace TraceMath {

int32_t TrimmedLength(const char* text, int32_t length)
{
    // A null text or a negative length counts as empty.
    int32_t n = text ? std::max(length, 0) : 0;
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        --n;
    return n;
}

void GetTrimmedLength(const char* text, int32_t length, int32_t& trimmed)
{
    trimmed = TrimmedLength(text, length);
}

void StripBlanks(const char* source, int32_t sourceLength, char* target, int32_t targetLength, int32_t& count)
{
    // Source and target may be one text: copying forward never overtakes.
    int32_t n = 0;
    for (int32_t i = 0; i < sourceLength; ++i) {
        if (source[i] == ' ')
            continue;
        // Characters beyond the target are counted but not stored, and count is cut to the
        // target's length below.
        if (n < targetLength)
            target[n] = source[i];
        ++n;
    }
    // A text of blanks alone leaves count as the caller set it.
    if (n > 0)
        count = std::min(n, targetLength);
}

void UpperCase(char* text, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void ToCString(const char* text, int32_t length, char* target)
{
    const int32_t n = TrimmedLength(text, length);
    if (n > 0)
        std::memcpy(target, text, static_cast<std::size_t>(n));
    // The target needs room for the trimmed text plus this zero byte.
    target[n] = '\0';
}

void NextUnit(int32_t& unit)
{
    int32_t& counter = state().unitCounter;
    // From zero the first unit is 101. Numbers run up to 500, then continue at 100.
    if (counter < 100)
        counter = 100;
    counter += 1;
    if (counter > 500)
        counter = 100;
    unit = counter;
}

void StoreText(char* field, int32_t fieldLength, const char* text, int32_t length)
{
    const int32_t n = text ? std::clamp(length, 0, fieldLength) : 0;
    if (n > 0)
        std::memcpy(field, text, static_cast<std::size_t>(n));
    // Pads the rest with blanks and adds no zero byte, so the field must be read by its length.
    std::memset(field + n, ' ', static_cast<std::size_t>(fieldLength - n));
}

std::string CurrentFileName()
{
    const SharedState& s = state();
    std::string name(s.FILE_NAME, static_cast<std::size_t>(TrimmedLength(s.FILE_NAME, kNameLength)));
    // A name ends at a zero byte, as the platform's calls read it.
    const std::size_t zero = name.find('\0');
    if (zero != std::string::npos)
        name.resize(zero);
    return name;
}

std::string FieldText(const char* field, int32_t length)
{
    std::string text(field, static_cast<std::size_t>(TrimmedLength(field, length)));
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

std::string NameArgument(const char* name, int32_t length)
{
    // Names longer than 256 characters are cut here.
    char field[kNameLength];
    StoreText(field, kNameLength, name, length);
    return FieldText(field, kNameLength);
}

}  // namespace TraceMath
