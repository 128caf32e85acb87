#pragma once
// One fixed-length record under construction: a 4-byte tag (unnamed bytes
// zero), then binary words and text at given offsets; the rest filled.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace DataMill {

class RecordBuilder {
public:
    RecordBuilder(std::size_t length, const char* tag, unsigned char fill)
        : bytes_(length, fill)
    {
        std::memset(bytes_.data(), 0, std::min<std::size_t>(4, length));
        std::memcpy(bytes_.data(), tag, std::min({std::strlen(tag), std::size_t(4), length}));
    }
    template <typename T>
    void put(std::size_t offset, T value)
    {
        putBytes(offset, &value, sizeof value);
    }
    void text(std::size_t offset, const std::string& s) { putBytes(offset, s.data(), s.size()); }
    void putBytes(std::size_t offset, const void* data, std::size_t n)
    {
        if (offset + n <= bytes_.size())
            std::memcpy(bytes_.data() + offset, data, n);
    }
    const unsigned char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    unsigned char* bytes() { return bytes_.data(); }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace DataMill
