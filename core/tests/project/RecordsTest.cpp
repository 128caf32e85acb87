// Byte records: strings, markers, the shared marker list.

#include "ByteText.h"

#include <CoreRT/Marker.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectReader.h>
#include <CoreRT/ProjectWriter.h>
#include <CoreRT/Serializable.h>

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using namespace CoreRT;
using ProjectTest::hex;

namespace {

std::string raw(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST(Serializable, StringLayouts)
{
    const Serializable s;
    struct Case {
        const char* what;
        std::string narrow;
        std::wstring wide;
        bool isWide;
        const char* bytes;
    } cases[] = {
        {"empty", "", L"", false, "00 00 00 00"},
        {"abc", "abc", L"", false, "03 00 00 00 61 62 63"},
        {"bytes as they stand", "\xC3\xA9", L"", false, "02 00 00 00 C3 A9"},
        {"wide ab", "", L"ab", true, "04 00 00 00 61 00 62 00"},
        {"wide empty", "", L"", true, "00 00 00 00"},
        {"wide e acute", "", L"\u00e9", true, "02 00 00 00 E9 00"},
        {"above U+FFFF", "", L"\U0001F600", true, "04 00 00 00 3D D8 00 DE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::ostringstream out;
        EXPECT_TRUE(k.isWide ? s.serializeWString(k.wide, out) : s.serializeString(k.narrow, out));
        EXPECT_EQ(hex(out.str()), k.bytes);

        std::istringstream in(out.str());
        if (k.isWide) {
            std::wstring back = L"junk";
            EXPECT_TRUE(s.deserializeWString(in, back));
            EXPECT_EQ(back, k.wide);
        } else {
            std::string back = "junk";
            EXPECT_TRUE(s.deserializeString(in, back));
            EXPECT_EQ(back, k.narrow);
        }
    }
}

TEST(Serializable, DamagedStrings)
{
    const Serializable s;
    std::string text = "keep";
    std::wstring wide = L"keep";

    std::istringstream zero(raw({0, 0, 0, 0, 'x'}));
    EXPECT_TRUE(s.deserializeString(zero, text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(zero.get(), 'x') << "nothing read past a zero length";

    std::istringstream cut(raw({5, 0, 0, 0, 'a', 'b'}));
    EXPECT_FALSE(s.deserializeString(cut, text));
    EXPECT_TRUE(text.empty());

    std::istringstream noLength(raw({5, 0}));
    EXPECT_FALSE(s.deserializeString(noLength, text));

    std::istringstream odd(raw({5, 0, 0, 0, 'a', 0, 'b', 0, 'z'}));
    EXPECT_TRUE(s.deserializeWString(odd, wide));
    EXPECT_EQ(wide, L"ab");
    EXPECT_EQ(odd.get(), 'z') << "the fifth byte is not consumed";

    std::istringstream wideCut(raw({6, 0, 0, 0, 'a', 0}));
    EXPECT_FALSE(s.deserializeWString(wideCut, wide));
    EXPECT_TRUE(wide.empty());

    // A length of almost 4 GiB over a few bytes fails without taking the memory.
    std::istringstream huge(raw({0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}));
    EXPECT_FALSE(s.deserializeString(huge, text));
    std::istringstream hugeWide(raw({0xF0, 0xFF, 0xFF, 0xFF, 'a', 0}));
    EXPECT_FALSE(s.deserializeWString(hugeWide, wide));

    // A lone surrogate cannot become a code point.
    std::istringstream lone(raw({4, 0, 0, 0, 0x3D, 0xD8, 'a', 0}));
    EXPECT_TRUE(s.deserializeWString(lone, wide));
    EXPECT_EQ(wide, std::wstring(L"\uFFFDa"));

    int values[2] = {0, 0};
    std::istringstream two(raw({1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_TRUE(s.deserializeValues(two, values, 2));
    EXPECT_EQ(values[1], 2);
    EXPECT_FALSE(s.deserializeValues(two, values, 1));
}

TEST(Serializable, BaseRecordIsEmpty)
{
    Serializable s;
    std::ostringstream out;
    s.toBinary(out);
    EXPECT_TRUE(out.str().empty());
    std::istringstream in("x");
    EXPECT_TRUE(s.fromBinary(in));
    EXPECT_EQ(in.get(), 'x');
}

namespace {

struct NullReader : ProjectReader {
    Project* read(const std::wstring&) override
    {
        _lastError = L"cannot";
        return nullptr;
    }
};

struct NullWriter : ProjectWriter {
    bool write(Project*, const std::wstring&) override { return true; }
};

Marker sampleMarker()
{
    Marker m(PropagationVelocity(1e8));
    m.setCoords(12.5, -0.25, 1.0);
    m.setUTMCoords(500123.25, 4649776.5);
    m.setChannel(7);
    m.setSwath(3);
    return m;
}

}  // namespace

TEST(ProjectReaderWriter, ErrorTextsStartEmptyAndCopy)
{
    NullReader reader;
    NullWriter writer;
    EXPECT_TRUE(reader.lastError().empty());
    EXPECT_TRUE(writer.lastError().empty());
    EXPECT_EQ(reader.read(L"x.svy"), nullptr);
    NullReader copy = reader;
    EXPECT_EQ(copy.lastError(), L"cannot");
}

TEST(Marker, DepthFollowsTheVelocity)
{
    Marker m = sampleMarker();
    EXPECT_DOUBLE_EQ(m.depth(PropagationVelocity(1.5e8)), 1.5);
    EXPECT_DOUBLE_EQ(m.delay(), 2e-8);
    m.update(PropagationVelocity(1.5e8));
    EXPECT_DOUBLE_EQ(m.depth(), 1.5);
    EXPECT_DOUBLE_EQ(m.propagationVelocity().asM_S(), 1.5e8);
    m.update(PropagationVelocity(1.5e8));
    EXPECT_DOUBLE_EQ(m.depth(), 1.5) << "a second update with the same velocity changes nothing";
    EXPECT_DOUBLE_EQ(m.tCoord(), 12.5);
    EXPECT_DOUBLE_EQ(m.lCoord(), -0.25);
}

// A record may carry any velocity; one that is not positive and finite gives
// no travel time, so the depth stays as stored (and finite) and an update
// only takes the new velocity.
TEST(Marker, DepthAtAnUnusableOwnVelocityStaysAsStored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        const char* what;
        double own;
        double expected;  // depth at 1.5e8 m/s
    } cases[] = {
        {"usable", 1e8, 1.5}, {"zero", 0.0, 1.0},      {"minus zero", -0.0, 1.0},
        {"negative", -1e8, 1.0}, {"not a number", nan, 1.0}, {"infinite", inf, 1.0},
    };
    std::ostringstream out;
    sampleMarker().toBinary(out);
    for (const Case& c : cases) {
        std::string record = out.str();
        record.replace(48, 8, reinterpret_cast<const char*>(&c.own), 8);
        std::istringstream in(record);
        Marker m(PropagationVelocity(2e8));
        ASSERT_TRUE(m.fromBinary(in, 1)) << c.what;

        const double depth = m.depth(PropagationVelocity(1.5e8));
        EXPECT_TRUE(std::isfinite(depth)) << c.what;
        EXPECT_DOUBLE_EQ(depth, c.expected) << c.what;

        m.update(PropagationVelocity(1.5e8));
        EXPECT_DOUBLE_EQ(m.depth(), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(m.propagationVelocity().asM_S(), 1.5e8) << c.what;
        EXPECT_DOUBLE_EQ(m.depth(PropagationVelocity(3e8)), 2.0 * c.expected) << c.what << ": v is the own velocity now";
    }
}

TEST(Marker, RecordRoundTripAndTruncation)
{
    Marker m = sampleMarker();
    std::ostringstream out;
    m.toBinary(out);
    const std::string record = out.str();
    ASSERT_EQ(record.size(), Marker::kRecordSize);
    EXPECT_EQ(hex(record.substr(40, 8)), "07 00 00 00 03 00 00 00");

    int targetTag = 0;
    Marker back(PropagationVelocity(2e8));
    back.setTarget(reinterpret_cast<Target*>(&targetTag));
    std::istringstream in(record);
    ASSERT_TRUE(back.fromBinary(in, 1));
    EXPECT_DOUBLE_EQ(back.lCoord(), -0.25);
    EXPECT_DOUBLE_EQ(back.tCoord(), 12.5);
    EXPECT_DOUBLE_EQ(back.x(), 500123.25);
    EXPECT_DOUBLE_EQ(back.y(), 4649776.5);
    EXPECT_DOUBLE_EQ(back.depth(), 1.0);
    EXPECT_EQ(back.channel(), 7);
    EXPECT_EQ(back.swath(), 3);
    EXPECT_DOUBLE_EQ(back.propagationVelocity().asM_S(), 1e8);
    EXPECT_EQ(back.target(), reinterpret_cast<Target*>(&targetTag)) << "the target is not stored";

    for (std::size_t size = 0; size < record.size(); ++size) {
        std::istringstream cut(record.substr(0, size));
        Marker partial(PropagationVelocity(1e8));
        EXPECT_FALSE(partial.fromBinary(cut, 1)) << size;
        EXPECT_EQ(partial.lCoord(), 0.0) << "a cut record changes nothing";
        EXPECT_EQ(partial.channel(), 0);
    }

    // A velocity beyond the setters' range is taken as read.
    std::string fast = record;
    const double velocity = 1e9;
    fast.replace(48, 8, reinterpret_cast<const char*>(&velocity), 8);
    std::istringstream fastIn(fast);
    ASSERT_TRUE(back.fromBinary(fastIn, 1));
    EXPECT_DOUBLE_EQ(back.propagationVelocity().asM_S(), 1e9);
}

TEST(Marker, RecordReadByAnIndependentDecoder)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("marker.bin").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        sampleMarker().toBinary(out);
    }
    int exitCode = -1;
    const std::string printed =
        ProjectTest::runProgram(GPR_PYTHON3,
                                {"-c",
                                 "import struct,sys; d=open(sys.argv[1],'rb').read(); "
                                 "print(len(d), *struct.unpack('<5d2id', d))",
                                 file},
                                {}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(printed, "56 -0.25 12.5 500123.25 4649776.5 1.0 7 3 100000000.0\n");
}

TEST(MarkerManager, SharedListAndColour)
{
    MarkerManager::clearMarkers();
    MarkerManager first(nullptr);
    MarkerManager::setMarkersColor(0, 0, 255);
    EXPECT_EQ(MarkerManager::markersColor().blue, 255);
    MarkerManager second(nullptr);
    EXPECT_EQ(MarkerManager::markersColor().red, 255);
    EXPECT_EQ(MarkerManager::markersColor().green, 160);
    EXPECT_EQ(MarkerManager::markersColor().blue, 0);

    int targetTag = 0;
    Marker m = sampleMarker();
    m.setTarget(reinterpret_cast<Target*>(&targetTag));
    MarkerManager::collect(m);
    MarkerManager::collect(sampleMarker());
    ASSERT_EQ(MarkerManager::markers().size(), 2u);
    EXPECT_EQ(MarkerManager::markers().front().target(), reinterpret_cast<Target*>(&targetTag));
    EXPECT_FALSE(first.collectMarker(1, glm::dvec3(0.0), nullptr));
    EXPECT_FALSE(first.checkEqualMarkers(m, m, nullptr));
    MarkerManager::clearMarkers();
    EXPECT_TRUE(MarkerManager::markers().empty());
}
