// UTF-8 decoding for texts drawn with bitmap fonts. Narrow texts of the
// system are UTF-8, but some (names converted to 8-bit for exports) are
// Latin-1: a byte that does not start a valid UTF-8 sequence is taken as the
// Latin-1 character of that value, so no text is ever refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OpenGL {
namespace utf8 {

inline std::vector<uint32_t> decode(const std::string& text)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            extra = -1;
        }
        bool ok = extra > 0;
        if (ok) {
            for (int k = 1; k <= extra; ++k) {
                if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                code = (code << 6) | (s[i + k] & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        if (ok) {
            static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
            if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                ok = false;
        }
        if (ok) {
            out.push_back(code);
            i += size_t(extra) + 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace utf8
}  // namespace OpenGL
