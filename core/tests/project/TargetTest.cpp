// Targets, their kinds and records, the registry and its XYZ export, and
// the drawing models built from a target.

#include "ByteText.h"

#include <CoreRT/Scan.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManHole.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetModelTL.h>
#include <CoreRT/TargetModelTransversal.h>
#include <CoreRT/TargetModelUTM.h>
#include <CoreRT/TargetPipe.h>

#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/OpenGL/Renderer.h>

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using namespace CoreRT;
using ProjectTest::hex;

namespace {

// The parameters run x, y, depth, channel, swath, t, l, whereas setCoords takes t, l, depth. Many
// tests give each marker its own channel and use it as a label.
Marker marker(double x, double y, double depth = 1.0, int channel = 1, int swath = 1, double t = 0.0, double l = 0.0)
{
    Marker m(PropagationVelocity(1e8));
    m.setCoords(t, l, depth);
    m.setUTMCoords(x, y);
    m.setChannel(channel);
    m.setSwath(swath);
    return m;
}

// Reduces a target to the channel numbers in its present marker order, so an expected order can be
// written as a list of integers.
std::vector<int> channelsOf(const Target& target)
{
    std::vector<int> channels;
    for (const Marker* m : target.markers())
        channels.push_back(m->channel());
    return channels;
}

// The registry keeps the project pointer and never looks through it; the
// project's answers come from the queries.
int projectStandIn = 0;
// What counts is that it isn't null: without a project the registry takes no targets and loads
// none.
Project* const kProject = reinterpret_cast<Project*>(&projectStandIn);

class TargetManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is static, so targets from another test would still be in it. It is emptied
        // before the project is set and again on the way out.
        TargetManager::reset();
        TargetManager::setProject(kProject);
    }
    void TearDown() override
    {
        TargetManager::reset();
        TargetManager::setProject(nullptr);
    }

    // A pipe in the registry with markers given as (x, y, channel, swath).
    static TargetPipe* addPipe(const std::wstring& name, std::list<Marker> markers)
    {
        // The registry owns the pipe from addTarget on. The returned pointer is valid until the
        // target is removed or the registry is reset.
        TargetPipe* pipe = new TargetPipe;
        pipe->setName(name);
        pipe->addMarkers(markers);
        TargetManager::addTarget(pipe);
        return pipe;
    }

    static std::string saved()
    {
        std::ostringstream out;
        EXPECT_TRUE(TargetManager::save(out));
        return out.str();
    }
};

}  // namespace

TEST(TargetPipe, MarkersFollowThePipeAxis)
{
    // The expected orders follow the line through the points, not the order of adding. In
    // "diagonal", (0,0) lies before (1,1) and (2,2) falls between (1,1) and (3,3), giving channels
    // 3, 1, 4, 2. Points at the same place stay in the order they were added. Comparisons with NaN
    // are false, so a plain sort by position would have no valid order; that case expects the
    // order of adding.
    struct Case {
        const char* what;
        std::vector<glm::dvec2> plane;  // added in this order, channels 1, 2, ...
        std::vector<int> order;         // channels after ordering
    } cases[] = {
        {"ends first", {{10, 0}, {0, 0}, {5, 0}}, {1, 3, 2}},
        {"equal points keep their order", {{0, 0}, {10, 0}, {5, 0}, {5, 0}}, {1, 3, 4, 2}},
        {"three on one point among others", {{0, 0}, {5, 0}, {10, 0}, {5, 0}, {2, 0}, {5, 0}}, {1, 5, 2, 4, 6, 3}},
        {"one marker", {{3, 4}}, {1}},
        {"all on one point", {{2, 2}, {2, 2}, {2, 2}}, {1, 2, 3}},
        {"diagonal", {{1, 1}, {3, 3}, {0, 0}, {2, 2}}, {3, 1, 4, 2}},
        {"not a number", {{0, 0}, {NAN, 1}, {4, 0}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetPipe pipe;
        std::list<Marker> markers;
        int channel = 0;
        for (const glm::dvec2& p : c.plane)
            markers.push_back(marker(p.x, p.y, 1.0, ++channel));
        pipe.addMarkers(markers);
        EXPECT_EQ(channelsOf(pipe), c.order);
        // Markers point back at their target, and moving them about while ordering must not lose
        // that link.
        for (const Marker* m : pipe.markers())
            EXPECT_EQ(m->target(), &pipe);
    }

    // Thousands of markers on one point between the ends all stay, in the
    // order of adding.
    {
        // Two ends with 3000 markers halfway between them: the result must be 1, then 3 to 3002,
        // then 2. Equal points can't be told apart by position, so an ordering that tries to split
        // them further would not get anywhere.
        TargetPipe crowded;
        std::list<Marker> markers{marker(0, 0, 1.0, 1), marker(10, 0, 1.0, 2)};
        std::vector<int> expected{1};
        for (int channel = 3; channel < 3003; ++channel) {
            markers.push_back(marker(5, 0, 1.0, channel));
            expected.push_back(channel);
        }
        expected.push_back(2);
        crowded.addMarkers(markers);
        EXPECT_EQ(channelsOf(crowded), expected);
    }

    // Removing re-orders the rest; a pointer of another target does nothing.
    TargetPipe pipe;
    pipe.addMarkers({marker(0, 0, 1, 1), marker(10, 0, 1, 2), marker(5, 0, 1, 3)});
    // Has the same values as the pipe's first marker, so this also shows that removal goes by
    // address and not by equality.
    Marker stranger = marker(0, 0);
    pipe.removeMarker(&stranger);
    EXPECT_EQ(pipe.markers().size(), 3u);
    // The order was 1, 3, 2. Taking the front one away leaves channel 3 at x = 5 before channel 2
    // at x = 10.
    pipe.removeMarkers({pipe.markers().front()});
    EXPECT_EQ(channelsOf(pipe), (std::vector<int>{3, 2}));

    // A cover keeps the order of adding.
    TargetManHole cover;
    cover.addMarkers({marker(10, 0, 1, 1), marker(0, 0, 1, 2), marker(5, 0, 1, 3)});
    EXPECT_EQ(channelsOf(cover), (std::vector<int>{1, 2, 3}));
}

TEST(Target, NearestMarkerAndIdentifiers)
{
    Target plain;
    double d = 0.0;
    // Without markers the result is null and the distance is the largest finite double, so a
    // caller comparing distances would not pick an empty target.
    EXPECT_EQ(plain.nearestMarker(marker(0, 0), &d), nullptr);
    EXPECT_EQ(d, 1.7976931348623157e308);
    EXPECT_EQ(plain.type(), Target::PlainTarget);

    // Seen from (0, 0, 1), the distances are 5, 5 and the root of 1 + 1 + 64, about 8.1, which
    // makes the first two a tie.
    plain.addMarkers({marker(3, 4, 1.0, 1), marker(0, 5, 1.0, 2), marker(1, 1, 9.0, 3)});
    const Marker* nearest = plain.nearestMarker(marker(0, 0, 1.0), &d);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->channel(), 1) << "equal distances: the earlier marker";
    EXPECT_EQ(d, 5.0);
    // From (1, 1, 1) the squared distances are 4 + 9 = 13, 1 + 16 = 17 and 64. Without the depth
    // the third marker would win, as it has the same x and y.
    EXPECT_EQ(plain.nearestMarker(marker(1, 1, 1.0), &d)->channel(), 1) << "the depth counts";
    EXPECT_DOUBLE_EQ(d, std::sqrt(13.0));

    // Identifiers are handed out one after the other, so this holds only if no other target is
    // made between the two.
    Target next;
    EXPECT_EQ(next.id(), plain.id() + 1);
}

TEST_F(TargetManagerTest, PipeRecordBytes)
{
    EXPECT_EQ(saved(), "") << "no targets, no bytes";

    TargetPipe* pipe = new TargetPipe;
    pipe->setName(L"P");
    pipe->setColor(255, 0, 0);
    pipe->setUtilityType(TargetPipe::Gas);
    pipe->setCurrentNameIndex(2);
    TargetManager::addTarget(pipe);
    // Between the tags: kind 0, version 1, a name of 2 bytes ("P" in UTF-16), a comment of 0
    // bytes, utility type 3, name index 2, three colour bytes and a marker count of 0. Numbers are
    // 4 bytes each, low byte first. With tags of 8 and 9 bytes that makes 50.
    EXPECT_EQ(hex(saved()), hex("<Target>") + " 00 00 00 00 01 00 00 00 02 00 00 00 50 00 00 00 00 00 03 00 00 00 "
                                              "02 00 00 00 FF 00 00 00 00 00 00 " + hex("</Target>"));

    // A plain target has no kind the reader knows: it is not written.
    TargetManager::addTarget(new Target);
    // The registry still holds the plain target, so it is only the saving that leaves it out and
    // the size stays at 50.
    EXPECT_EQ(TargetManager::targets().size(), 2u);
    EXPECT_EQ(saved().size(), 50u);
}

TEST_F(TargetManagerTest, RecordsRoundTrip)
{
    TargetPipe* pipe = addPipe(L"Conduite d'eau \u00e9t\u00e9 \u6c34", {marker(500010.5, 4649776.25, 1.25, 4, 2, 12.5, -0.5),
                                                                   marker(500000.0, 4649770.0, 1.5, 5, 2, 3.0, 0.25)});
    // Strings are stored with a length, so a line break inside the comment must survive.
    pipe->setComment(L"cast iron\nDN100");
    pipe->setColor(12, 34, 56);
    pipe->setUtilityType(TargetPipe::Water);
    pipe->setCurrentNameIndex(7);
    TargetManHole* cover = new TargetManHole;
    cover->setName(L"MH1");
    cover->setColor(1, 2, 3);
    cover->addMarkers({marker(1.0, 2.0, 0.1, 9, 3)});
    TargetManager::addTarget(cover);

    // Both the bytes and the identifier are taken before the reset, which destroys the targets;
    // pipe and cover must not be used after it.
    const std::string records = saved();
    const uint32_t firstId = pipe->id();
    TargetManager::reset();
    std::istringstream in(records);
    ASSERT_TRUE(TargetManager::load(in));
    ASSERT_EQ(TargetManager::targets().size(), 2u);

    // The targets are keyed by identifier. Those read back are numbered in the order of their
    // records, so the pipe comes first and the cover follows.
    const auto it = TargetManager::targets().begin();
    EXPECT_GT(it->first, firstId) << "targets read back get fresh identifiers";
    ASSERT_EQ(it->second->type(), Target::PipeTarget);
    // The type has just been asserted, which makes this cast valid.
    TargetPipe* back = static_cast<TargetPipe*>(it->second);
    EXPECT_EQ(back->name(), L"Conduite d'eau \u00e9t\u00e9 \u6c34");
    EXPECT_EQ(back->comment(), L"cast iron\nDN100");
    EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(back->color()), 3)), "0C 22 38");
    EXPECT_EQ(back->utilityType(), TargetPipe::Water);
    EXPECT_EQ(back->currentNameIndex(), 7u);
    ASSERT_EQ(back->markers().size(), 2u);
    // The coordinates are fractions a double holds exactly, such as 0.25 and 0.5, so they can be
    // compared with EXPECT_EQ.
    const Marker* first = back->markers().front();
    EXPECT_EQ(first->target(), back);
    EXPECT_EQ(first->x(), 500010.5);
    EXPECT_EQ(first->y(), 4649776.25);
    EXPECT_EQ(first->depth(), 1.25);
    EXPECT_EQ(first->channel(), 4);
    EXPECT_EQ(first->swath(), 2);
    EXPECT_EQ(first->tCoord(), 12.5);
    EXPECT_EQ(first->lCoord(), -0.5);

    const Target* coverBack = std::next(it)->second;
    EXPECT_EQ(coverBack->type(), Target::ManHoleTarget);
    EXPECT_EQ(coverBack->name(), L"MH1");
    ASSERT_EQ(coverBack->markers().size(), 1u);
    EXPECT_EQ(coverBack->markers().front()->channel(), 9);
    // No identifier is stored in a record, so the new numbers don't change the bytes.
    EXPECT_EQ(saved(), records) << "the records read back write the same bytes";

    // load adds to what the registry holds.
    std::istringstream again(records);
    ASSERT_TRUE(TargetManager::load(again));
    EXPECT_EQ(TargetManager::targets().size(), 4u);
}

TEST_F(TargetManagerTest, DamagedRecordsKeepTheCompleteOnes)
{
    addPipe(L"A", {marker(0, 0, 1, 1), marker(1, 0, 1, 2)});
    TargetManHole* cover = new TargetManHole;
    cover->setName(L"B");
    cover->addMarkers({marker(5, 5)});
    TargetManager::addTarget(cover);
    const std::string records = saved();
    // Nine is the length of the closing tag, so this is the offset just after the first record.
    const std::size_t firstEnd = records.find("</Target>") + 9;
    TargetManager::reset();

    // A target counts once its body is complete: a closing tag cut short
    // after it fails the load but keeps the target.
    const std::size_t firstBody = firstEnd - 9, lastBody = records.size() - 9;
    // Cuts the data at every possible length, from nothing to both records in full.
    for (std::size_t size = 0; size <= records.size(); ++size) {
        SCOPED_TRACE(size);
        std::istringstream in(records.substr(0, size));
        // A load succeeds only if the data ends between records. No data at all counts as
        // complete: it is what an empty registry saves.
        const bool complete = size == 0 || size == firstEnd || size == records.size();
        EXPECT_EQ(TargetManager::load(in), complete);
        // Below firstBody no body is whole and nothing is kept. From there up to lastBody the
        // first target is kept, and from lastBody on both are, even while the second closing tag
        // is still cut short.
        EXPECT_EQ(TargetManager::targets().size(), size < firstBody ? 0u : size < lastBody ? 1u : 2u);
        TargetManager::reset();
    }

    // In the last case offset 37 is the marker count of target "A": tag 8, kind and version 8,
    // name 4 + 2, comment 4, type and index 8, colour 3. The count becomes 0x7FFFFFFF while the 56
    // bytes of a single marker follow. The reader must give up at the end of the data and not rely
    // on the count.
    struct Case {
        const char* what;
        std::string data;
        std::size_t kept;
    } cases[] = {
        {"kind 2 after a good record", records.substr(0, firstEnd) + "<Target>" + std::string("\x02\0\0\0", 4), 1},
        {"unknown tag after a good record", records.substr(0, firstEnd) + "<Tarxet>", 1},
        {"closing tag misspelt: the target before it kept, nothing after",
         records.substr(0, firstEnd - 1) + "]" + records.substr(firstEnd), 1},
        {"closing tag cut inside", records.substr(0, firstEnd - 4), 1},
        {"marker count beyond the data", records.substr(0, 37) + std::string("\xFF\xFF\xFF\x7F", 4) +
                                             records.substr(41, 56) + "</Target>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.data);
        // Every case has to report failure, whatever number of targets was kept.
        EXPECT_FALSE(TargetManager::load(in));
        EXPECT_EQ(TargetManager::targets().size(), c.kept);
        TargetManager::reset();
    }

    // A body whose third marker is cut short: two markers, and false.
    TargetPipe pipe;
    pipe.addMarkers({marker(0, 0), marker(1, 0), marker(2, 0)});
    std::ostringstream body;
    pipe.toBinary(body);
    TargetPipe partial;
    // A marker takes 56 bytes, so dropping 10 damages only the third one. The two read before it
    // stay in the pipe although the read returns false.
    std::istringstream cut(body.str().substr(0, body.str().size() - 10));
    EXPECT_FALSE(partial.fromBinary(cut));
    EXPECT_EQ(partial.markers().size(), 2u);

    // Without a project the targets read would go nowhere.
    TargetManager::setProject(nullptr);
    std::istringstream orphan(records);
    EXPECT_FALSE(TargetManager::load(orphan));
    EXPECT_TRUE(TargetManager::isEmpty());
}

// The body holds 4 + 4 + 2 + 4 + 3 + 4 = 21 bytes. Its length is passed along because a string
// made from the bare literal would end at the first zero byte.
TEST(TargetPipe, VersionZeroBodyHasNoTypeFields)
{
    // version 0, name "P", empty comment, colour 01 02 03, no markers.
    const std::string body("\0\0\0\0" "\x02\0\0\0" "P\0" "\0\0\0\0" "\x01\x02\x03" "\0\0\0\0", 21);
    TargetPipe pipe;
    // Set to something other than the default, Other, so that a reader that reset the field would
    // be noticed.
    pipe.setUtilityType(TargetPipe::Sewer);
    std::istringstream in(body);
    ASSERT_TRUE(pipe.fromBinary(in));
    EXPECT_EQ(pipe.name(), L"P");
    EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(pipe.color()), 3)), "01 02 03");
    EXPECT_EQ(pipe.utilityType(), TargetPipe::Sewer) << "version 0 carries no utility type";
    EXPECT_EQ(TargetPipe().utilityType(), TargetPipe::Other);
    EXPECT_EQ(TargetPipe().currentNameIndex(), 0u);
    // The whole body must have been consumed; bytes left over would be taken for the start of what
    // follows in a real file.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

TEST_F(TargetManagerTest, RecordsReadByAnIndependentDecoder)
{
    TargetPipe* pipe = addPipe(L"W\u00e9", {marker(500000.0, 5000000.0, 1.5, 3, 2, 7.25, 0.5)});
    pipe->setColor(0, 0, 255);
    pipe->setUtilityType(TargetPipe::Water);
    pipe->setCurrentNameIndex(4);
    TargetManHole* cover = new TargetManHole;
    cover->setComment(L"lid");
    TargetManager::addTarget(cover);

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("targets.bin").toStdString();
    {
        // The inner block closes the file, so its bytes are on disk before the script opens it.
        std::ofstream out(file, std::ios::binary);
        TargetManager::save(out);
    }
    // Decodes the records without using any of the reader's code, so an error shared by save and
    // load would still show. The "<" in the formats means low byte first and no padding, which
    // makes a marker, '5d2id', 56 bytes. Only kind 0 has the two extra fields, and a wrong tag
    // ends the script with a failed assertion.
    const char* script = R"PY(
import struct, sys
d = open(sys.argv[1], 'rb').read()
p = 0
def take(fmt):
    global p
    v = struct.unpack_from('<' + fmt, d, p); p += struct.calcsize('<' + fmt); return v
def wstr():
    global p
    (n,) = take('i'); s = d[p:p + n].decode('utf-16-le'); p += n; return s
while p < len(d):
    assert d[p:p + 8] == b'<Target>'; p += 8
    kind, version = take('ii')
    name, comment = wstr(), wstr()
    extra = take('iI') if kind == 0 else ()
    colour = take('3B')
    (count,) = take('I')
    points = [take('5d2id') for _ in range(count)]
    assert d[p:p + 9] == b'</Target>'; p += 9
    print(kind, version, ascii(name), ascii(comment), *extra, *colour, count, *[v for m in points for v in m])
)PY";
    const std::string scriptFile = folder.filePath("decode_targets.py").toStdString();
    // The temporary stream is closed at the end of the statement, so the script is complete before
    // Python is started.
    std::ofstream(scriptFile) << script;
    int exitCode = -1;
    const std::string printed = ProjectTest::runProgram(GPR_PYTHON3, {scriptFile, file}, {}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The pipe's line reads kind 0, version 1, name, comment, type 1, index 4, colour and marker
    // count. The marker follows as l 0.5, t 7.25, x, y, depth, channel, swath and velocity. The
    // cover's line has no type or index.
    EXPECT_EQ(printed, "0 1 'W\\xe9' '' 1 4 0 0 255 1 0.5 7.25 500000.0 5000000.0 1.5 3 2 100000000.0\n"
                       "1 1 '' 'lid' 0 0 0 0\n");
}

TEST_F(TargetManagerTest, XyzExport)
{
    // A pipe of two markers is written as PIPE. Its points give x, y, the negated depth and the
    // depth, so a depth of 0 appears as -0.000 and then 0.000.
    TargetPipe* pipe = addPipe(L"Line \u00e9", {marker(500000.0, 5000000.0, 1.5), marker(500010.25, 5000001.125, 0.0)});
    pipe->setColor(255, 0, 0);
    // With a single marker a pipe has no course to follow and is written as GENERIC.
    TargetPipe* single = addPipe(L"G", {marker(500000.0, 5000000.0, 1.5)});
    single->setColor(0, 128, 255);
    // A pipe without markers doesn't appear in the expected text, while the cover below is written
    // with a count of 0 points.
    addPipe(L"nothing", {});
    TargetManHole* cover = new TargetManHole;
    // The format goes line by line, so the line break in the name has to become a space: "MH A".
    cover->setName(L"MH\nA");
    cover->setColor(1, 2, 3);
    TargetManager::addTarget(cover);

    std::ostringstream out;
    ASSERT_TRUE(TargetManager::saveToQrnPlotwell(out));
    EXPECT_EQ(out.str(),
              "<VERSION>\nTARVO_XYZ 01.00\n<DEPTH_STYLE>\n<CENTER>\n0,0,0\n"
              "<TARGET>\n<TYPE>\nPIPE\n<NAME>\nLine \xC3\xA9\n<COLOR>\n255,0,0\n<POINTS>\n2\n"
              "500000.000,5000000.000,-1.500,1.500,0.200,0.400,0.400,1\n"
              "500010.250,5000001.125,-0.000,0.000,0.200,0.400,0.400,1\n"
              "<TARGET>\n<TYPE>\nGENERIC\n<NAME>\nG\n<COLOR>\n0,128,255\n<POINTS>\n1\n"
              "500000.000,5000000.000,-1.500,1.500,0.200,0.400,0.400,1\n"
              "<TARGET>\n<TYPE>\nCOVER\n<NAME>\nMH A\n<COLOR>\n1,2,3\n<POINTS>\n0\n");

    // The decimal point does not follow the stream's locale.
    TargetManager::reset();
    TargetManHole* point = new TargetManHole;
    point->addMarkers({marker(1.5, 2.25, 0.125)});
    TargetManager::addTarget(point);
    std::ostringstream commaLocale;
    // Constructing the locale throws where it isn't installed. The stream then keeps its own
    // locale and the check below still holds.
    try {
        commaLocale.imbue(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
    }
    TargetManager::saveToQrnPlotwell(commaLocale);
    // With a decimal comma 1.5 would come out as 1,500, which reads as two fields in a format
    // separated by commas. The text must be the same under either locale.
    EXPECT_NE(commaLocale.str().find("\n1.500,2.250,-0.125,0.125,0.800,0.250,0,1\n"), std::string::npos);
}

TEST_F(TargetManagerTest, RegistryOwnsItsTargets)
{
    TargetManager::setProject(nullptr);
    // Stays in the test's hands until an addTarget call with a project set takes it over.
    Target* loose = new TargetPipe;
    TargetManager::addTarget(loose);
    EXPECT_TRUE(TargetManager::isEmpty()) << "no project: the target stays the caller's";
    // A null target is ignored.
    TargetManager::addTarget(nullptr);

    TargetManager::setProject(kProject);
    TargetManager::addTarget(loose);
    // Taking the same target twice would mean deleting it twice later on.
    TargetManager::addTarget(loose);
    EXPECT_EQ(TargetManager::targets().size(), 1u) << "the same target twice changes nothing";
    EXPECT_EQ(TargetManager::target(loose->id()), loose);
    EXPECT_EQ(TargetManager::target(loose->id() + 1000), nullptr);
    // Removing an identifier that isn't there does nothing. The second removal deletes the target,
    // so loose must not be used after it.
    TargetManager::removeTarget(loose->id() + 1000);
    TargetManager::removeTarget(loose->id());
    EXPECT_TRUE(TargetManager::isEmpty());
}

TEST_F(TargetManagerTest, FindingMarkersAndTargets)
{
    // Markers as (x, y, depth, channel, swath, t).
    TargetPipe* low = addPipe(L"3", {marker(0, 0, 1.0, 2, 5, 10.0), marker(0, 1, 1.0, 2, 5, 10.05)});
    // Same channel, time and depth but swath 6, so the searches on swath 5 must pass over it
    // although its identifier lies between the other two.
    addPipe(L"between", {marker(0, 0, 1.0, 2, 6, 10.0)});
    TargetPipe* high = addPipe(L"7", {marker(9, 9, 1.02, 2, 5, 10.02)});

    // The arguments are swath, channel, t, depth and the tolerances for t and depth. The first
    // marker of low fits exactly, and high is 0.02 off in both t and depth, yet high is returned:
    // the search takes the newest target within tolerance, not the closest.
    EXPECT_EQ(TargetManager::findTarget(5, 2, 10.0, 1.0, 0.1, 0.1), high) << "the highest identifier wins";
    EXPECT_EQ(TargetManager::findMarker(5, 2, 10.0, 1.0, 0.1, 0.1), high->markers().front());
    // A tolerance of 0.01 in t shuts out high, which is 0.02 away, and leaves low.
    EXPECT_EQ(TargetManager::findTarget(5, 2, 10.0, 1.0, 0.01, 0.1), low) << "|t - T| < tolerance, strictly";
    // Here it is the depth tolerance of 0.01 that shuts out high. Both markers of low fit, and the
    // first is returned.
    EXPECT_EQ(TargetManager::findMarker(5, 2, 10.0, 1.0, 0.1, 0.01), low->markers().front());
    EXPECT_EQ(TargetManager::findTarget(5, 3, 10.0, 1.0, 0.1, 0.1), nullptr) << "another channel";

    // Depths are compared at the project's velocity: 1 m at 1e8 is 2 m at 2e8.
    TargetManager::ProjectQueries queries;
    // The markers were made with 1e8. At 2e8 their depths double, so 1.0 becomes 2.0 and 1.02
    // becomes 2.04. A search at 1.0 then finds nothing, and one at 2.0 finds high again.
    queries.propagationVelocity = [] { return PropagationVelocity(2e8); };
    TargetManager::setProject(kProject, queries);
    EXPECT_EQ(TargetManager::findTarget(5, 2, 10.0, 1.0, 0.1, 0.1), nullptr);
    EXPECT_EQ(TargetManager::findTarget(5, 2, 10.0, 2.0, 0.1, 0.1), high);

    // Nearest marker over (x, y, depth): lower identifier on equal distances.
    EXPECT_EQ(TargetManager::getTargetContainsNearestMarker(marker(8, 8, 1.02)), high);
    // The first marker of "between" lies at the same point, also at distance 0. Unlike in
    // findTarget, the lower identifier wins.
    EXPECT_EQ(TargetManager::getTargetContainsNearestMarker(marker(0, 0, 1.0)), low);
    // Swaths play no part here: the three pipes all have markers on channel 2.
    EXPECT_EQ(TargetManager::targetsByChannel(2).size(), 3u);
    EXPECT_TRUE(TargetManager::targetsByChannel(1).empty());

    TargetManager::reset();
    // A target without markers must not be offered as the nearest one, even when it is the only
    // target.
    addPipe(L"empty", {});
    EXPECT_EQ(TargetManager::getTargetContainsNearestMarker(marker(0, 0)), nullptr);
}

TEST_F(TargetManagerTest, SwathEditsReachTheMarkers)
{
    TargetPipe* mixed = addPipe(L"mixed", {marker(0, 0, 1, 1, 4), marker(10, 0, 1, 2, 3), marker(5, 0, 1, 3, 4)});
    // Identifiers are kept instead of pointers, because both targets are deleted before the end of
    // the test.
    const uint32_t onlyFour = addPipe(L"four", {marker(0, 0, 1, 1, 4)})->id();
    const uint32_t none = addPipe(L"none", {})->id();

    // New plan coordinates for swath 3 only; a failed conversion keeps the old ones.
    TargetManager::ProjectQueries queries;
    // Refuses l below 0, so the test can choose whether a conversion succeeds.
    queries.utmCoords = [](double t, double l, double& e, double& n) {
        if (l < 0.0)
            return false;
        e = 1000.0 + t;
        n = 2000.0 + l;
        return true;
    };
    TargetManager::setProject(kProject, queries);
    // The markers lie at x = 0, 10 and 5, so after ordering the one at 10, on swath 3, is last.
    // The assertion makes sure of that before it is changed.
    Marker* onThree = mixed->markers().back();
    ASSERT_EQ(onThree->swath(), 3);
    // t = 7 and l = 0.5 convert to x = 1000 + 7 and y = 2000 + 0.5.
    onThree->setCoords(7.0, 0.5, 1.0);
    TargetManager::updateXYCoordinates(3);
    EXPECT_EQ(onThree->x(), 1007.0);
    EXPECT_EQ(onThree->y(), 2000.5);
    EXPECT_EQ(mixed->markers().front()->x(), 0.0) << "swath 4 untouched";
    // This l is refused by the conversion, and x stays at 1007 from the update before.
    onThree->setCoords(7.0, -1.0, 1.0);
    TargetManager::updateXYCoordinates(3);
    EXPECT_EQ(onThree->x(), 1007.0);

    // Of "mixed" only channel 2 on swath 3 is left. The other two targets then have no markers and
    // are dropped from the registry; their pointers are no longer valid.
    TargetManager::removeMarkersOnSwath(4);
    EXPECT_EQ(channelsOf(*mixed), (std::vector<int>{2}));
    EXPECT_EQ(TargetManager::target(onlyFour), nullptr) << "all its markers were on the swath";
    EXPECT_EQ(TargetManager::target(none), nullptr) << "a target without markers goes too";
    EXPECT_EQ(TargetManager::targets().size(), 1u);
}

TEST(TargetModels, PlanViewModel)
{
    TargetPipe pipe;
    pipe.setColor(255, 0, 0);
    // A new model is made after each change to the pipe, and each is checked against the markers
    // present when it was built.
    TargetModelUTM empty(&pipe);
    EXPECT_TRUE(empty.circles().empty());
    EXPECT_EQ(empty.polyLine(), nullptr);
    EXPECT_TRUE(empty.boundingBox().isEmpty());

    pipe.addMarkers({marker(100.0, 200.0, 1.0)});
    TargetModelUTM one(&pipe);
    ASSERT_EQ(one.circles().size(), 1u);
    // A line needs two points, so a single marker gives a circle but no line.
    EXPECT_EQ(one.polyLine(), nullptr);
    const VCircle& circle = *one.circles().front();
    EXPECT_EQ(circle.center(), glm::dvec3(100.0, 200.0, 1.0));
    EXPECT_EQ(circle.radius(), 0.025);
    // The circle takes the target's colour at half opacity, whereas the line further down has it
    // in full.
    EXPECT_EQ(circle.style().baseColor(), OpenGL::Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(circle.style().borderColor(), OpenGL::Color::black());
    EXPECT_EQ(circle.style().borderSize(), 2.0f);

    // Added with x = 102 before 101, so a line that followed the order of adding would double
    // back.
    pipe.addMarkers({marker(102.0, 200.0, 1.5), marker(101.0, 200.0, 2.0)});
    TargetModelUTM three(&pipe);
    EXPECT_EQ(three.circles().size(), 3u);
    ASSERT_NE(three.polyLine(), nullptr);
    EXPECT_EQ(three.polyLine()->points(),
              (std::vector<glm::dvec3>{{100.0, 200.0, 1.0}, {101.0, 200.0, 2.0}, {102.0, 200.0, 1.5}}))
        << "through the markers in the pipe's order";
    EXPECT_EQ(three.polyLine()->style().baseColor(), OpenGL::Color::red());
    EXPECT_EQ(three.polyLine()->style().penSize(), 4.0f);
    const glm::box3 box = three.boundingBox();
    // The box includes the radius of the circles and not just their centres: x runs from 99.975 to
    // 102.025.
    EXPECT_DOUBLE_EQ(box.min.x, 100.0 - 0.025);
    EXPECT_DOUBLE_EQ(box.max.x, 102.0 + 0.025);

    TargetModelTL bScan(&pipe, 1, 1, 1e8, nullptr);
    EXPECT_TRUE(bScan.shapes().empty());
    EXPECT_TRUE(bScan.boundingBox().isEmpty());
}

TEST(TargetModels, SectionModel)
{
    TargetPipe pipe;
    pipe.setColor(0, 255, 0);
    // (x, y, depth, channel, swath, t, l)
    pipe.addMarkers({marker(0, 0, 1.0, 1, 2, 10.000005, 0.5), marker(1, 0, 1.0, 2, 2, 10.00002, 0.5),
                     marker(2, 0, 1.0, 3, 9, 10.0, 0.5), marker(3, 0, 2.0, 4, 2, 9.999995, 4.0),
                     marker(4, 0, 1.0, 5, 2, 10.0, -7.0)});

    // As a T-scan places it: x = -L, y = -depth; no place for L below -5.
    TargetModelTransversal::Section section;
    section.toWorld = [](double, double l, double depth, double& wx, double& wy) {
        if (l < -5.0)
            return false;
        wx = -l;
        wy = -depth;
        return true;
    };
    // The extent covers x from -1 to 1 and y from -3 to 0. Here it decides the colour of a circle,
    // not whether there is one.
    section.boundingBox = glm::box3(glm::dvec3(-1.0, -3.0, 0.0), glm::dvec3(1.0, 0.0, 5.0));

    // Asks for t = 10 on swath 2. Channels 1 and 4 are 0.000005 away and pass. Channel 2 is
    // 0.00002 away, channel 3 is on swath 9, and channel 5 has L = -7, which toWorld refuses.
    TargetModelTransversal model(&pipe, 10.0, 2, 2e8, section);
    ASSERT_EQ(model.circles().size(), 2u) << "within 1e-5 of t, on the swath, placed on the section";
    const VCircle& inside = *model.circles()[0];
    // The depth of 1 was set at 1e8 and the model is given 2e8, so it doubles to 2 and is placed
    // at y = -2; L = 0.5 gives x = -0.5.
    EXPECT_EQ(inside.center(), glm::dvec3(-0.5, -2.0, 0.0)) << "the depth at the given velocity";
    EXPECT_EQ(inside.radius(), 0.05);
    EXPECT_EQ(inside.color(), OpenGL::Color(0.0f, 1.0f, 0.0f, 128.0f / 255.0f));
    const VCircle& outside = *model.circles()[1];
    // L = 4 and a depth of 2, doubled to 4, give (-4, -4), beyond the extent on both axes. The
    // circle is still made.
    EXPECT_EQ(outside.center(), glm::dvec3(-4.0, -4.0, 0.0));
    EXPECT_EQ(outside.color(), VStyle().baseColor()) << "outside the drawn extent: the default colour";
    EXPECT_FALSE(model.boundingBox().isEmpty());

    OpenGL::Renderer renderer;
    // No marker lies near t = 3. The empty model must have an empty box and must draw without
    // queuing a label; no OpenGL context is set up in this test.
    TargetModelTransversal none(&pipe, 3.0, 2, 1e8, section);
    EXPECT_TRUE(none.circles().empty());
    EXPECT_TRUE(none.boundingBox().isEmpty());
    none.draw(&renderer, 16, 0.0, 0.0);
    EXPECT_EQ(renderer.pendingTextCount(), 0u);
}

namespace {

// A scan renderer placing T, L and depth as a T-scan does (x = -L,
// y = -depth; nothing for L below -5), over the extent it drew.
class SectionScan : public Scan {
public:
    // Sets the box that a real renderer would fill while drawing; the model takes its extent from
    // the scan.
    explicit SectionScan(const glm::box3& drawn) { _boundingBox = drawn; }
    bool convertTLCoordToWorld(double, double l, double depth, double& wx, double& wy) override
    {
        if (l < -5.0)
            return false;
        wx = -l;
        wy = -depth;
        return true;
    }
    void draw(OpenGL::Renderer*) override {}

protected:
    void updateData() override {}
};

}  // namespace

TEST(TargetModels, SectionModelOfAScanRenderer)
{
    TargetPipe pipe;
    pipe.setColor(0, 255, 0);
    pipe.addMarkers({marker(0, 0, 1.0, 1, 2, 10.0, 0.5), marker(3, 0, 2.0, 4, 2, 10.0, 4.0),
                     marker(4, 0, 1.0, 5, 2, 10.0, -7.0)});
    // The box is flat, with z running from 0 to 0, and circles have z = 0. Points on its boundary
    // therefore have to count as inside, or no circle would get the pipe's colour.
    SectionScan scan(glm::box3(glm::dvec3(-1.0, -3.0, 0.0), glm::dvec3(1.0, 0.0, 0.0)));

    // The three markers fit t = 10 and swath 2, so only the scan's refusal of L = -7 brings the
    // count down to two.
    TargetModelTransversal model(&pipe, 10.0, 2, 2e8, &scan);
    ASSERT_EQ(model.circles().size(), 2u) << "the scan had no place for L = -7";
    EXPECT_EQ(model.circles()[0]->center(), glm::dvec3(-0.5, -2.0, 0.0));
    EXPECT_EQ(model.circles()[0]->color(), OpenGL::Color(0.0f, 1.0f, 0.0f, 128.0f / 255.0f)) << "inside the scan's box";
    EXPECT_EQ(model.circles()[1]->center(), glm::dvec3(-4.0, -4.0, 0.0));
    EXPECT_EQ(model.circles()[1]->color(), VStyle().baseColor());

    // The cast selects the constructor that takes a scan. A null scan can't place anything, so no
    // circles are made although the markers fit.
    TargetModelTransversal none(&pipe, 10.0, 2, 2e8, static_cast<Scan*>(nullptr));
    EXPECT_TRUE(none.circles().empty());
}
