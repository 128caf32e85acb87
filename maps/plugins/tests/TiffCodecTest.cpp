// The codec's libtiff set-up: libtiff's handlers are process-wide, so the
// codec sets them once for the process, from whichever thread makes the
// first codec, and never again on an open.
#include "Tiff.h"

#include <TestSupport/TempFolder.h>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <thread>

namespace {

std::atomic<int> g_hostWarnings{0};

void hostWarning(const char*, const char*, va_list) { ++g_hostWarnings; }

void put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// A one-pixel grey little-endian TIFF that also carries tag 40000, which
// libtiff does not know and reports as a warning each time it reads the
// directory.
std::string tiffWithUnknownTag()
{
    struct Entry {
        unsigned tag, type;
        std::uint32_t value;
    };
    const unsigned kShort = 3, kLong = 4;
    const std::uint32_t pixelAt = 8 + 2 + 10 * 12 + 4;
    const Entry entries[] = {{256, kShort, 1}, {257, kShort, 1},      {258, kShort, 8}, {259, kShort, 1},
                             {262, kShort, 1}, {273, kLong, pixelAt}, {277, kShort, 1}, {278, kShort, 1},
                             {279, kLong, 1},  {40000, kShort, 7}};
    std::string bytes = "II";
    put16(bytes, 42);
    put32(bytes, 8);
    put16(bytes, 10);
    for (const Entry& e : entries) {
        put16(bytes, e.tag);
        put16(bytes, e.type);
        put32(bytes, 1);
        if (e.type == kShort) {
            put16(bytes, e.value);
            put16(bytes, 0);
        } else {
            put32(bytes, e.value);
        }
    }
    put32(bytes, 0);
    bytes += static_cast<char>(0x80);
    return bytes;
}

bool readsOnePixel(const std::string& file)
{
    CTiff tiff;
    tiff.fileName = file;
    return tiff.ReadHeaderFile() && tiff.width == 1 && tiff.height == 1 && tiff.bitsPerSample == 8;
}

}  // namespace

TEST(GbrTiffCodec, TwoThreadsOpenAtOnceAndAHandlerSetAfterwardsStays)
{
    // Run under ThreadSanitizer too: in a program of its own (as CTest runs
    // each case) the two threads make the process's first codecs together.
    TestSupport::TempFolder temp("gbr-tiff");
    const std::string files[2] = {temp.write("a.tif", tiffWithUnknownTag()).string(),
                                  temp.write("b.tif", tiffWithUnknownTag()).string()};
    std::atomic<int> failures{0};
    auto open = [&failures](const std::string& file) {
        for (int round = 0; round < 20; ++round)
            if (!readsOnePixel(file))
                ++failures;
    };
    std::thread other(open, files[0]);
    open(files[1]);
    other.join();
    EXPECT_EQ(failures.load(), 0);

    // A handler the host installs later is the host's: opening a file
    // neither replaces it nor keeps the file's warning from it.
    const int before = g_hostWarnings.load();
    TIFFSetWarningHandler(hostWarning);
    EXPECT_TRUE(readsOnePixel(files[0]));
    EXPECT_EQ(TIFFSetWarningHandler(nullptr), &hostWarning);
    EXPECT_EQ(g_hostWarnings.load(), before + 1);
}
