/*
 * Turns wide text into UTF-8 bytes, one code point at a time, with the code point's size choosing
 * one to four bytes.
 */
#pragma once
// Wide strings here hold code points (32-bit wchar_t); paths go to the file
// system as UTF-8.

#include <string>

namespace AppSteward {

inline std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text) {
        unsigned long c = static_cast<unsigned long>(wc);
        // Surrogates and values past the Unicode range have no UTF-8 form, so each becomes U+FFFD;
        // a negative wchar_t converts to a huge unsigned value and lands here too.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For example 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace AppSteward
