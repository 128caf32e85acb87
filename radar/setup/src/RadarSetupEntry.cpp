#include <RadarSetup/RadarSetupEntry.h>

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarConfigurationReader.h>

#include "ConfigurationText.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The reader keeps its state process-wide; the entries take turns on it.
std::mutex& entryLock()
{
    static std::mutex lock;
    return lock;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length = 0;
        unsigned long code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!isContinuation(s[i + k]))
                return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        static const unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" intptr_t readConfiguration(const char* path)
{
    using namespace RadarSetup;
    std::lock_guard<std::mutex> guard(entryLock());
    try {
        // A path that is not UTF-8 is read as no path at all ("Invalid file name").
        std::wstring file;
        if (path && isUtf8(path))
            file = Text::fromUtf8(path);

        std::shared_ptr<RadarConfiguration> configuration;
        if (!RadarConfigurationReader::read(file, configuration) || !configuration) {
            configuration = std::make_shared<RadarConfiguration>();
            configuration->reset();
        }
        return reinterpret_cast<intptr_t>(configuration->toManaged());
    } catch (...) {
        return 0;
    }
}

extern "C" size_t lastError(char* buffer, size_t size)
{
    std::lock_guard<std::mutex> guard(entryLock());
    std::string text;
    try {
        text = RadarSetup::RadarConfigurationReader::lastError();
    } catch (...) {
        text.clear();
    }
    if (buffer && size > 0) {
        std::size_t count = text.size() < size ? text.size() : size - 1;
        // Cut before a character, not inside one.
        if (count < text.size())
            while (count > 0 && isContinuation(static_cast<unsigned char>(text[count])))
                --count;
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return text.size();
}
