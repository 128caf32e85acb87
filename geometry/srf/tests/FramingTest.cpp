// Frames byte by byte: what is written, what reading accepts, repairs,
// classifies and refuses, and the state a damaged frame leaves.
#include "SrfTestSupport.h"

#include <algorithm>

#include <sys/resource.h>

using namespace SrfTest;

namespace {

class Framing : public SrfFileTest {};

struct Step {
    int result;  // of SRF_GetRecord
    int type;    // SRF_GetRecordType after it (when result is 1)
};

// The steps are successive SRF_GetRecord calls on one handle. A list may stop before the end of
// the file, in which case nothing is checked about what follows.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<Step> steps;
};

TEST_F(Framing, ReadingRepairsValidatesAndStopsAtADamagedFrame)
{
    // One good frame of 16 bytes: length 4, header 4, value 4, closing length 4. Cases cut it at
    // 4, 10 or 12 bytes, or put it behind a bad frame to see whether reading goes on.
    const std::string tolerance = frame('G', reals({0.5f}));
    // Two outcomes must be kept apart. A wrong count gives {1, 0}: the frame was whole, so the
    // next one is still read, as with the 'S' of 4 behind the 'S' of 5. Broken framing gives {0,
    // 0}. A 'P' is cut down to the nearest count it can use, 7, 9 or 12, and below 7 it is
    // malformed. Letters are signed, so byte 0x90, 144, is reported as 144 - 256 = -112.
    const std::vector<ReadCase> cases = {
        {"empty file", "", {{0, 0}}},
        {"one empty record", frame(0, {}), {{1, 0}, {0, 0}}},
        // 8 values of a 'P': a segment of 7 (the eighth dropped).
        {"P of 8 becomes L", frame('P', zeros(8)), {{1, 'L'}, {0, 0}}},
        {"P of 7 becomes L", frame('P', zeros(7)), {{1, 'L'}}},
        {"P of 11 cut to a triangle", frame('P', zeros(11)), {{1, SRF_TYPE_TRIANGLE}}},
        {"P of 20 cut to a quadrilateral", frame('P', zeros(20)), {{1, SRF_TYPE_QUAD}}},
        {"P of 6 is malformed", frame('P', zeros(6)), {{1, 0}}},
        {"p triangle and quadrilateral", frame('p', zeros(11)) + frame('p', zeros(14)),
         {{1, SRF_TYPE_VOLUME_TRIANGLE}, {1, SRF_TYPE_VOLUME_QUAD}}},
        {"p of 12 is malformed", frame('p', zeros(12)), {{1, 0}}},
        // 'A': layout 0 by count, layouts 1-4 by their code whatever the count.
        {"A layouts", frame('A', zeros(12)) + frame('A', zeros(15)) + frame('A', zeros(10), 0, 1) +
                          frame('A', zeros(13), 0, 2) + frame('A', zeros(13), 0, 3) + frame('A', zeros(19), 0, 4),
         {{1, 5}, {1, 6}, {1, 5}, {1, 6}, {1, 5}, {1, 6}}},
        {"A of 13 with layout 0, A with layout 5", frame('A', zeros(13)) + frame('A', zeros(12), 0, 5), {{1, 0}, {1, 0}}},
        {"S of 5 is malformed", frame('S', zeros(5)) + frame('S', zeros(4)), {{1, 0}, {1, 'S'}}},
        {"counts of C, D, R, l", frame('C', zeros(6)) + frame('D', zeros(7)) + frame('R', zeros(5)) + frame('l', zeros(7)),
         {{1, 0}, {1, 'D'}, {1, 'R'}, {1, 0}}},
        {"L of 6 and more", frame('L', zeros(6)) + frame('L', zeros(40)) + frame('L', zeros(5)), {{1, 'L'}, {1, 'L'}, {1, 0}}},
        {"wedges of 12 or 14", frame('W', zeros(14)) + frame('w', zeros(12)) + frame('e', zeros(13)),
         {{1, 'W'}, {1, 'w'}, {1, 0}}},
        {"E and F counts", frame('E', zeros(14)) + frame('F', zeros(16)) + frame('E', zeros(15)), {{1, 0}, {1, 0}, {1, 'E'}}},
        {"other letters are carried", frame('x', zeros(3)) + frame('*', {}) + frame('\x90', zeros(1)),
         {{1, 120}, {1, 42}, {1, -112}}},
        {"G and v take any count", frame('G', zeros(4)) + frame('v', {}), {{1, 'G'}, {1, 'v'}}},
        // The count byte is not read: 300 values announced as 3.
        {"count byte ignored", [] {
             std::string f = frame('v', zeros(300));
             // Byte 5 is the count: the length takes bytes 0-3 and the letter byte 4. The number
             // of values has to follow from the length field for the end of the file to be found
             // after this frame.
             f[5] = 3;
             return f;
         }(), {{1, 'v'}, {0, 0}}},
        {"file ends after 4 bytes", tolerance + tolerance.substr(0, 4), {{1, 'G'}, {0, 0}}},
        {"file ends inside the values", tolerance + tolerance.substr(0, 10), {{1, 'G'}, {0, 0}}},
        {"file ends before the trailer", tolerance.substr(0, 12), {{0, 0}}},
        {"L below 4", frame('G', {}, 0, 0, 3) + tolerance, {{0, 0}, {0, 0}}},
        {"negative L", frame('G', {}, 0, 0, 0x80000000L) + tolerance, {{0, 0}}},
        // No resynchronisation: the good frame behind a bad one is not read.
        {"trailer one larger", frame('G', reals({1.0f}), 0, 0, -1, 9) + tolerance, {{0, 0}, {0, 0}}},
        {"L far beyond the file", frame('G', {}, 0, 0, 0x7FFFFFF0L) + tolerance, {{0, 0}}},
        {"L of 2 MiB beyond the file", frame('G', {}, 0, 0, 2 << 20) + tolerance, {{0, 0}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRF_File* file = openBytes(c.bytes);
        ASSERT_NE(file, nullptr);
        Closer closer{file};
        for (const Step& step : c.steps) {
            // Fatal, because each step depends on where the one before it left the file; after a
            // wrong result the remaining steps would compare against other frames.
            ASSERT_EQ(SRF_GetRecord(file), step.result);
            if (step.result) {
                EXPECT_EQ(SRF_GetRecordType(file), step.type);
            }
        }
    }
}

// SRF_GetRecord gives 0 both at a clean end and at a damaged frame. SRF_ReadFailed, asked after
// that 0, tells them apart: it is 0 when the file stopped exactly behind a frame or was empty, and
// 1 when even one byte of another frame was there.
TEST_F(Framing, OnlyAFileEndingBetweenFramesEndsCleanly)
{
    const std::string tolerance = frame('G', reals({0.5f}));
    const struct {
        const char* name;
        std::string bytes;
        int frames;  // read before the end
        int failed;  // SRF_ReadFailed then
    } cases[] = {
        {"empty file", "", 0, 0},
        {"two whole frames", tolerance + tolerance, 2, 0},
        {"one byte after a frame", tolerance + "G", 1, 1},
        {"seven bytes after a frame", tolerance + tolerance.substr(0, 7), 1, 1},
        {"a frame's values cut", tolerance.substr(0, 10), 0, 1},
        {"a frame's closing length cut", tolerance.substr(0, tolerance.size() - 1), 0, 1},
        {"a frame of no values", frame(0, {}), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SRF_File* file = openBytes(c.bytes);
        ASSERT_NE(file, nullptr);
        Closer closer{file};
        int frames = 0;
        while (SRF_GetRecord(file))
            ++frames;
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(SRF_ReadFailed(file), c.failed);
    }
}

TEST_F(Framing, FramesComeWholeAcrossTheReadAheadAndPastIt)
{
    // Triangles on both sides of a frame longer than the reader reads ahead,
    // so that frames straddle its refills at many offsets.
    std::string bytes;
    // Filled in file order, so it is sorted ascending, which both binary searches below rely on.
    std::vector<std::size_t> ends;  // where each frame ends
    const auto add = [&](const std::string& f) {
        bytes += f;
        ends.push_back(bytes.size());
    };
    const auto triangle = [](int k) {
        std::vector<std::uint32_t> v;
        // Triangle k holds 9k to 9k + 8, so no two triangles share a value and bytes taken from
        // the wrong place show up. The largest, 35999, is still exact in a float.
        for (int i = 0; i < 9; ++i)
            v.push_back(cell(float(9 * k + i)));
        return frame('P', v);
    };
    for (int k = 0; k < 2000; ++k)
        add(triangle(k));
    // 40000 values make a frame of 160012 bytes, against 48 bytes for a triangle.
    add(frame('G', std::vector<std::uint32_t>(40000, cell(0.25f))));
    for (int k = 2000; k < 4000; ++k)
        add(triangle(k));
    // Entries 0 to 1999 are the triangles in front, so entry 2000 is the end of the long frame.
    const std::size_t big = ends[2000];
    // Each cut is a file length. ends[1600] is 1601 * 48 = 76848 bytes, and big - 70000 falls
    // 90012 bytes into the long frame, so that part of its values is there and the rest is not.
    const struct {
        const char* name;
        std::size_t cut;
    } cuts[] = {
        {"whole", bytes.size()},
        {"at a frame's end past the first refill", ends[1600]},
        {"inside a frame past the first refill", ends[1600] + 13},
        {"inside the long frame", big - 70000},
        {"the long frame's closing length cut", big - 2},
        {"a byte after the long frame", big + 1},
        {"inside the last frame", bytes.size() - 5},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        SRF_File* file = openBytes(bytes.substr(0, c.cut));
        ASSERT_NE(file, nullptr);
        Closer closer{file};
        int frames = 0;
        // Gathered into one flag and checked once per cut, so that a shifted stream does not
        // report thousands of failures.
        bool valuesKept = true;
        while (SRF_GetRecord(file)) {
            float t[9] = {};
            if (SRF_GetRecordType(file) == SRF_TYPE_TRIANGLE && SRF_GetTriangle(file, t)) {
                // The long frame takes position 2000, so triangles behind it sit one place later
                // than their number: the frame at position 2001 holds triangle 2000.
                const int k = frames < 2000 ? frames : frames - 1;
                valuesKept = valuesKept && t[0] == float(9 * k) && t[8] == float(9 * k + 8);
            }
            ++frames;
        }
        // Counts the ends at or before the cut, which is the number of whole frames. For
        // ends[1600] + 13 that is 1601, and since the cut is not itself an end, the read must be
        // reported as failed.
        const auto whole = std::upper_bound(ends.begin(), ends.end(), c.cut) - ends.begin();
        const bool atAnEnd = std::binary_search(ends.begin(), ends.end(), c.cut);
        EXPECT_EQ(frames, whole);
        EXPECT_TRUE(valuesKept);
        EXPECT_EQ(SRF_ReadFailed(file), atAnEnd ? 0 : 1);
    }
}

TEST_F(Framing, RepairsKeepTheLeadingValues)
{
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(cell(float(i + 1)));
    SRF_File* file = openBytes(frame('P', values) + frame('P', reals({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})));
    Closer closer{file};
    ASSERT_EQ(SRF_GetRecord(file), 1);
    float radius = 0;
    ASSERT_EQ(SRF_GetSegmentRadius(file, &radius), 1);
    // The values are 1 to 8. A segment keeps seven, two points and a radius, so the radius is the
    // seventh value, 7, and the 8 is dropped.
    EXPECT_EQ(radius, 7.0f);
    ASSERT_EQ(SRF_GetRecord(file), 1);
    float triangle[9] = {};
    ASSERT_EQ(SRF_GetTriangle(file, triangle), 1);
    // Eleven values are cut to nine, so the last coordinate of the third vertex is 9. Vertex index
    // 3 would need the dropped values and is refused.
    EXPECT_EQ(triangle[8], 9.0f);
    float vertex[3];
    EXPECT_EQ(SRF_GetVertex(file, 3, vertex), 0);
}

TEST_F(Framing, AFailedFrameLeavesNoValuesAndKeepsTheLetterWhenTheHeaderWasMissing)
{
    // Groups other than 0 make it visible whether they survive the failed read below.
    const std::string good = frame('G', reals({0.25f}), -5, 3);
    // The second frame ends behind its length field, so no new header arrives to replace the
    // letter and groups of the first. Its values are gone all the same.
    SRF_File* file = openBytes(good + good.substr(0, 4));
    Closer closer{file};
    ASSERT_EQ(SRF_GetRecord(file), 1);
    ASSERT_EQ(SRF_GetRecord(file), 0);
    float tolerance = 9;
    // The letter still says 'G', but that is not enough for the getter: without a value it gives 0
    // and leaves the caller's 9 untouched.
    EXPECT_EQ(SRF_GetTolerance(file, &tolerance), 0);  // 'G' without its value
    EXPECT_EQ(tolerance, 9.0f);
    int group = 0, group2 = 0;
    SRF_GetGroup(file, &group);
    SRF_GetGroup2(file, &group2);
    EXPECT_EQ(group, -5);
    EXPECT_EQ(group2, 3);
    EXPECT_EQ(SRF_GetRecordType(file), 'G');
}

long peakKilobytes()
{
    // ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux. It
    // does not fall when memory is freed, so even a buffer released before the second reading
    // would count.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The length field is not trusted with an allocation: 2 GiB announced, a few
// bytes there.
TEST_F(Framing, ALengthFarBeyondTheFileAllocatesLittle)
{
    // Keeps the length field and the header of the announced frame, then supplies 100 value bytes
    // where 0x7FFFFFF0 is announced.
    std::string bytes = frame('G', {}, 0, 0, 0x7FFFFFF0L).substr(0, 8) + std::string(100, '\x01');
    SRF_File* file = openBytes(bytes);
    Closer closer{file};
    // Taken after the file is open, so that what opening allocates is not counted against the
    // read.
    const long before = peakKilobytes();
    EXPECT_EQ(SRF_GetRecord(file), 0);
    // The limit is 64 MiB, which leaves room for ordinary buffers but is far below the announced 2
    // GiB.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);
}

TEST_F(Framing, ALastCellTheFrameDoesNotFillIsZero)
{
    // L = 5: one value byte, 0x7F.
    std::string bytes = frame('G', {}, 0, 0, 5);
    // Offset 8 is just behind the length and the header, so the byte lands between the header and
    // the closing length. L = 5 is the four header bytes and this one.
    bytes.insert(8, 1, '\x7F');
    SRF_File* file = openBytes(bytes);
    Closer closer{file};
    ASSERT_EQ(SRF_GetRecord(file), 1);
    float tolerance = 0;
    ASSERT_EQ(SRF_GetTolerance(file, &tolerance), 1);
    // Compared as bits: the one byte given is the low byte of the cell and the other three must be
    // 0. As a float the value is about 1.8e-43, too small to compare in a readable way.
    EXPECT_EQ(cell(tolerance), 0x7Fu);
}

// build is a plain function pointer, so the lambdas cannot capture anything. bytes is the expected
// file as lower-case hex text, not raw bytes.
struct WriteCase {
    const char* name;
    void (*build)(SRF_File*);
    std::string bytes;
};

TEST_F(Framing, WritingGivesTheseBytes)
{
    // The length counts the header and the values, 4 + 4 * n, low byte first: 4 for an empty
    // record, 8 for a tolerance, and 40, or 0x28, for the nine values of a triangle. A group is
    // one signed byte, so -127 is 81 and 127 is 7f.
    const std::vector<WriteCase> cases = {
        {"empty record", [](SRF_File*) {}, "040000000000000004000000"},
        {"groups -127 and 127",
         [](SRF_File* f) {
             SRF_SetGroup(f, -127);
             SRF_SetGroup2(f, 127);
         },
         "04000000" "00" "00" "81" "7f" "04000000"},
        {"groups ±128 refused",
         [](SRF_File* f) {
             // Set to 5 first so that the refused calls can be seen to change nothing: the header
             // keeps 05, and the second group keeps 00.
             SRF_SetGroup(f, 5);
             EXPECT_EQ(SRF_SetGroup(f, 128), 0);
             EXPECT_EQ(SRF_SetGroup(f, -128), 0);
             EXPECT_EQ(SRF_SetGroup2(f, 128), 0);
             EXPECT_EQ(SRF_SetGroup2(f, -128), 0);
         },
         "04000000" "00" "00" "05" "00" "04000000"},
        {"tolerance 1.0", [](SRF_File* f) { SRF_SetTolerance(f, 1.0f); }, "08000000" "47" "01" "00" "00" "0000803f" "08000000"},
        {"P triangle, group 2", [](SRF_File* f) {
             const float v[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             SRF_SetTriangle(f, v);
             SRF_SetGroup(f, 2);
         },
         "28000000" "50" "09" "02" "00"
         "0000803f" "00000000" "00000000" "00000000" "0000803f" "00000000" "00000000" "00000000" "0000803f"
         "28000000"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRF_File* file = SRF_OpenWriteFile(path("out.srf").c_str());
        ASSERT_NE(file, nullptr);
        c.build(file);
        ASSERT_EQ(SRF_WriteRecord(file), 1);
        // Closed before the comparison, because the written bytes may still be in the buffer until
        // then.
        ASSERT_EQ(SRF_CloseFile(file), 1);
        EXPECT_EQ(hex(readAll(path("out.srf"))), c.bytes);
    }
}

TEST_F(Framing, ThreeHundredValuesSaturateTheCountByte)
{
    SRF_File* out = SRF_OpenWriteFile(path("v.srf").c_str());
    const float position[3] = {1, 2, 3};
    // Three position values and 297 indices make 300, more than one byte can count, so the count
    // byte is written as ff. L is 4 + 4 * 300 = 1204, or 0x4b4, and the file has 1204 + 8 = 1212
    // bytes.
    std::vector<int> adjacent(297);
    for (int i = 0; i < 297; ++i)
        adjacent[std::size_t(i)] = i * 7;
    ASSERT_EQ(SRF_SetScattVertexPosition(out, position), 1);
    ASSERT_EQ(SRF_SetScattVertexAdjacent(out, 297, adjacent.data()), 1);
    ASSERT_EQ(SRF_WriteRecord(out), 1);
    SRF_CloseFile(out);
    const std::string bytes = readAll(path("v.srf"));
    ASSERT_EQ(bytes.size(), 1212u);
    EXPECT_EQ(hex(bytes.substr(0, 8)), "b4040000" "76" "ff" "0000");  // L = 1204
    EXPECT_EQ(hex(bytes.substr(1208)), "b4040000");

    SRF_File* in = SRF_OpenReadFile(path("v.srf").c_str());
    Closer closer{in};
    ASSERT_EQ(SRF_GetRecord(in), 1);
    int count = 0;
    ASSERT_EQ(SRF_GetScattVertexNumAdjacent(in, &count), 1);
    // Reading must take the number from the length field: (1204 - 4) / 4 - 3 = 297. The saturated
    // count byte would give 255 - 3 = 252.
    EXPECT_EQ(count, 297);
    std::vector<int> back(297);
    ASSERT_EQ(SRF_GetScattVertexAdjacent(in, back.data()), 1);
    EXPECT_EQ(back, adjacent);
}

TEST_F(Framing, WritingEmptiesTheRecord)
{
    SRF_File* file = SRF_OpenWriteFile(path("out.srf").c_str());
    Closer closer{file};
    ASSERT_EQ(SRF_SetSphereRadius(file, 2.0f), 1);
    ASSERT_EQ(SRF_SetGroup(file, 4), 1);
    ASSERT_EQ(SRF_GetRecordType(file), 'S');
    ASSERT_EQ(SRF_WriteRecord(file), 1);
    EXPECT_EQ(SRF_GetRecordType(file), 0);
    int group = -1;
    SRF_GetGroup(file, &group);
    EXPECT_EQ(group, 0);
    // Would be refused if the sphere were still there, so success shows that the record is empty
    // and not merely reported as such.
    EXPECT_EQ(SRF_SetTolerance(file, 0.1f), 1);  // another kind on the empty record
    EXPECT_EQ(SRF_ResetRecord(file), 1);
    EXPECT_EQ(SRF_GetRecordType(file), 0);
}

TEST_F(Framing, AHalfBuiltRecordIsDroppedAtClose)
{
    SRF_File* file = SRF_OpenWriteFile(path("out.srf").c_str());
    const float sphere[4] = {1, 2, 3, 4};
    ASSERT_EQ(SRF_SetSphere(file, sphere), 1);
    ASSERT_EQ(SRF_CloseFile(file), 1);
    // A record reaches the file through SRF_WriteRecord alone. Closing neither completes the
    // pending sphere nor counts it as an error.
    EXPECT_EQ(readAll(path("out.srf")), "");
}

TEST_F(Framing, AppendingAddsBehindTheRecordsThere)
{
    const auto writeTolerance = [](SRF_File* f, float t) {
        SRF_SetTolerance(f, t);
        return SRF_WriteRecord(f);
    };
    SRF_File* file = SRF_OpenWriteFile(path("a.srf").c_str());
    ASSERT_EQ(writeTolerance(file, 1), 1);
    ASSERT_EQ(writeTolerance(file, 2), 1);
    // Closing first puts both records on disk, so that the append handle really starts behind
    // them.
    SRF_CloseFile(file);
    file = SRF_OpenAppendFile(path("a.srf").c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(writeTolerance(file, 3), 1);
    SRF_CloseFile(file);

    file = SRF_OpenReadFile(path("a.srf").c_str());
    Closer closer{file};
    for (float expected : {1.0f, 2.0f, 3.0f}) {
        ASSERT_EQ(SRF_GetRecord(file), 1);
        float t = 0;
        ASSERT_EQ(SRF_GetTolerance(file, &t), 1);
        EXPECT_EQ(t, expected);
    }
    // The file must end right behind the third record, so appending left nothing else in between
    // or after it.
    EXPECT_EQ(SRF_GetRecord(file), 0);

    // Appending creates a missing file.
    SRF_File* fresh = SRF_OpenAppendFile(path("new.srf").c_str());
    ASSERT_NE(fresh, nullptr);
    SRF_CloseFile(fresh);
    EXPECT_TRUE(std::filesystem::exists(path("new.srf")));
}

TEST_F(Framing, NullHandlesAndFilesThatDoNotOpen)
{
    EXPECT_EQ(SRF_OpenReadFile(path("missing.srf").c_str()), nullptr);
    EXPECT_EQ(SRF_OpenWriteFile(path("no/such/folder.srf").c_str()), nullptr);
    EXPECT_EQ(SRF_OpenAppendFile(path("no/such/folder.srf").c_str()), nullptr);
    EXPECT_EQ(SRF_OpenReadFile(nullptr), nullptr);
    EXPECT_EQ(SRF_CloseFile(nullptr), 0);
    EXPECT_EQ(SRF_GetRecord(nullptr), 0);
    EXPECT_EQ(SRF_WriteRecord(nullptr), 0);
    EXPECT_EQ(SRF_ResetRecord(nullptr), 0);
}

TEST_F(Framing, FailedWritesAreReported)
{
    // Writing to a file opened for reading fails and still empties the record.
    writeBytes("r.srf", "");
    SRF_File* reader = SRF_OpenReadFile(path("r.srf").c_str());
    // Setters build the record in memory and so work on a handle opened for reading; the refusal
    // comes from SRF_WriteRecord.
    SRF_SetTolerance(reader, 1.0f);
    EXPECT_EQ(SRF_WriteRecord(reader), 0);
    EXPECT_EQ(SRF_GetRecordType(reader), 0);
    SRF_CloseFile(reader);

    // A full device: a frame larger than the buffer fails at once, a small one
    // when the buffer is flushed at close.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full opens normally, but every write that reaches the device fails for lack of space.
    SRF_File* full = SRF_OpenWriteFile("/dev/full");
    ASSERT_NE(full, nullptr);
    // With the position this makes 100003 values and a frame of 400024 bytes, so the error already
    // shows in SRF_WriteRecord.
    std::vector<int> many(100000, 1);
    const float position[3] = {};
    SRF_SetScattVertexPosition(full, position);
    SRF_SetScattVertexAdjacent(full, int(many.size()), many.data());
    EXPECT_EQ(SRF_WriteRecord(full), 0);
    SRF_CloseFile(full);

    full = SRF_OpenWriteFile("/dev/full");
    SRF_SetTolerance(full, 1.0f);
    // These 16 bytes fit in the buffer, so the write gives 1 although nothing can be stored. A
    // caller learns of the loss from SRF_CloseFile, whose result therefore has to be checked.
    EXPECT_EQ(SRF_WriteRecord(full), 1);
    EXPECT_EQ(SRF_CloseFile(full), 0);
}

}  // namespace
