#pragma once
// The base of every object the core library writes into a byte record and
// reads back: markers, targets and their kinds, the assisted trajectory.
//
// Records are unframed little-endian field sequences with no padding: 32-bit
// integers and enumerations as 4 bytes, doubles as IEEE-754 binary64, single
// bytes as 1 byte. A narrow string is a 32-bit byte length and the bytes as
// they stand (no terminator, no character-set conversion). A wide string is a
// 32-bit byte length (twice the number of UTF-16 units) and the text as
// UTF-16LE; in memory a wide string holds code points, so characters above
// U+FFFF become surrogate pairs on writing and are joined on reading.
//
// Nothing here throws. Every read and write checks the stream's fail and bad
// flags; a string reader returns false at the first failed read and leaves
// the input failed, so a caller reading a sequence of fields can stop at the
// first false. A length read from a damaged record is never trusted for an
// allocation: the bytes are read in bounded steps and the read fails where
// the input ends.

#include <CoreRT/CoreExport.h>

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace CoreRT {

class CORE_EXPORT Serializable {
public:
    Serializable() = default;
    Serializable(const Serializable&) = default;
    Serializable& operator=(const Serializable&) = default;
    virtual ~Serializable();

    // The base writes nothing.
    virtual void toBinary(std::ostream& out) const;
    // The base reads nothing and returns true.
    virtual bool fromBinary(std::istream& in);

    bool serializeString(const std::string& text, std::ostream& out) const;
    bool serializeWString(const std::wstring& text, std::ostream& out) const;
    bool deserializeString(std::istream& in, std::string& text) const;
    bool deserializeWString(std::istream& in, std::wstring& text) const;

    // Reads n values of one type as raw bytes (little-endian machine here).
    template <class T>
    bool deserializeValues(std::istream& in, T* values, std::size_t n) const
    {
        in.read(reinterpret_cast<char*>(values), static_cast<std::streamsize>(sizeof(T) * n));
        return !in.fail() && !in.bad();
    }

    // Writes one value as raw bytes.
    template <class T>
    static void writeValue(std::ostream& out, const T& value)
    {
        out.write(reinterpret_cast<const char*>(&value), sizeof(T));
    }
};

}  // namespace CoreRT
