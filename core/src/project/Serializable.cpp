#include <CoreRT/Serializable.h>

#include <cstdint>
#include <vector>

namespace CoreRT {

namespace {

// Reads exactly `count` bytes in bounded steps, so a damaged length fails
// where the input ends instead of exhausting memory.
bool readBytes(std::istream& in, std::uint32_t count, std::string& bytes)
{
    const std::size_t step = 64 * 1024;
    bytes.clear();
    std::size_t remaining = count;
    while (remaining > 0) {
        const std::size_t chunk = remaining < step ? remaining : step;
        const std::size_t offset = bytes.size();
        bytes.resize(offset + chunk);
        in.read(&bytes[offset], static_cast<std::streamsize>(chunk));
        if (in.fail() || in.bad()) {
            bytes.clear();
            return false;
        }
        remaining -= chunk;
    }
    return true;
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.push_back(0xFFFD);
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace

Serializable::~Serializable() = default;

void Serializable::toBinary(std::ostream&) const {}

bool Serializable::fromBinary(std::istream&) { return true; }

bool Serializable::serializeString(const std::string& text, std::ostream& out) const
{
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    writeValue(out, length);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return !out.fail() && !out.bad();
}

bool Serializable::serializeWString(const std::wstring& text, std::ostream& out) const
{
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text)
        appendUtf16(units, static_cast<char32_t>(c));
    const std::int32_t length = static_cast<std::int32_t>(units.size() * 2);
    writeValue(out, length);
    for (char16_t unit : units) {
        const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        out.write(bytes, 2);
    }
    return !out.fail() && !out.bad();
}

bool Serializable::deserializeString(std::istream& in, std::string& text) const
{
    text.clear();
    std::uint32_t length = 0;
    if (!deserializeValues(in, &length, 1))
        return false;
    if (length == 0)
        return true;
    std::string bytes;
    if (!readBytes(in, length, bytes))
        return false;
    text.swap(bytes);
    return true;
}

bool Serializable::deserializeWString(std::istream& in, std::wstring& text) const
{
    text.clear();
    std::uint32_t length = 0;
    if (!deserializeValues(in, &length, 1))
        return false;
    const std::uint32_t units = length / 2;
    if (units == 0)
        return true;
    std::string bytes;
    if (!readBytes(in, units * 2, bytes))
        return false;
    std::wstring decoded;
    decoded.reserve(units);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low =
                static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                decoded.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        // A lone surrogate cannot stand in a string of code points.
        decoded.push_back(unit >= 0xD800 && unit <= 0xDFFF ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(unit));
    }
    text.swap(decoded);
    return true;
}

}  // namespace CoreRT
