// Workspaces written by the writer in each format and read back by the
// reader; damaged files read without a crash.
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>
#include <LayerPort/Writer.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using LayerPort::Entity;
using LayerPort::Point3d;
using LayerPort::Reader;
using LayerPort::Workspace;
using LayerPort::Writer;

// gtest builds a fresh fixture object for each test, so the two tests get a temporary folder each
// and cannot see one another's files.
class LayerPortRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L""), 0); }

    std::string path(const std::string& name) const { return _folder.path() + "/" + name; }
    // Widens byte by byte, which equals decoding as long as the path is plain ASCII; the file
    // names used here keep to that.
    static std::wstring wide(const std::string& p) { return std::wstring(p.begin(), p.end()); }

    TestSupport::TempFolder _folder;
};

// Points and attributes come in by value and are moved into the entity, so callers can pass braced
// lists. The workspace creates the entity and hands back a pointer to it, which is filled in
// place.
void putEntity(Workspace& w, Entity::Type type, std::vector<Point3d> points, std::map<std::string, std::wstring> attributes)
{
    Entity* e = w.addEntity(type);
    e->points = std::move(points);
    e->attributes = std::move(attributes);
}

// One of each kind around (x, y), d apart, in the workspace's system.
Workspace mixedWorkspace(int epsg, double x, double y, double d)
{
    Workspace w;
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value and so do not
    // compile in a function that returns a Workspace.
    EXPECT_EQ(w.setEpsg(epsg), LayerPort::Success);
    // The name mixes Latin and CJK letters, so a format that loses text outside ASCII or Latin-1
    // fails the attribute comparison.
    putEntity(w, Entity::Point, {{x, y, 120.5}}, {{"name", L"Caf\u00e9 \u6771"}, {"kind", L"valve"}});
    // Together with the single point above this makes four points in two entities, which tells a
    // kept multi-point from one split into its members.
    putEntity(w, Entity::Point, {{x + d, y, 1}, {x + 2 * d, y, 2}, {x + 3 * d, y, 3}}, {{"name", L"three"}});
    putEntity(w, Entity::Line, {{x, y, 10}, {x + d, y + d, 20}, {x + 2 * d, y + d, 30}}, {{"name", L"pipe \u00fc"}});
    // The ring is given open and is not a square. With d = 25 at (510000, 5040000) its last corner
    // is (510000, 5040050), so a shifted or reversed ring cannot match corner by corner.
    putEntity(w, Entity::Area, {{x, y, 5}, {x + d, y, 5}, {x + d, y + d, 5}, {x, y + 2 * d, 5}}, {{"name", L"plot"}});
    return w;
}

// Samples of a ring repeat their joints and may close it: neither is a point
// of its own.
std::vector<Point3d> distinct(const std::vector<Point3d>& points, bool ring, double tolerance)
{
    // Equality is per axis in the plane; heights are ignored, so two samples at one place with
    // different z count as one point.
    const auto same = [tolerance](const Point3d& a, const Point3d& b) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    };
    std::vector<Point3d> out;
    // Each point is held against the last one kept, not its neighbour in the input, so a chain of
    // tiny steps still yields a new point once it has moved past the tolerance.
    for (const Point3d& p : points)
        if (out.empty() || !same(out.back(), p))
            out.push_back(p);
    // The size test keeps a ring that collapsed to one point from being compared with itself and
    // emptied.
    if (ring && out.size() > 1 && same(out.front(), out.back()))
        out.pop_back();
    return out;
}

// Plane distance from p to the polyline.
double distanceToPolyline(const Point3d& p, const std::vector<Point3d>& line)
{
    // Stays at 1e300 for a list of fewer than two points, so a line that came back without
    // segments fails the distance checks instead of passing them.
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double length2 = dx * dx + dy * dy;
        // Position of the foot of the perpendicular along the segment, 0 at its start and 1 at its
        // end. A segment of no length gets 0, which avoids dividing by zero and measures to its
        // start.
        double t = length2 > 0 ? ((p.x - line[i].x) * dx + (p.y - line[i].y) * dy) / length2 : 0.0;
        // Clamped so that points beyond an end measure to that end: for the segment (0,0) to
        // (10,0) and p = (12,0), t is 1.2, becomes 1, and the distance is 2.
        t = std::max(0.0, std::min(1.0, t));
        best = std::min(best, std::hypot(p.x - line[i].x - t * dx, p.y - line[i].y - t * dy));
    }
    return best;
}

TEST_F(LayerPortRoundTrip, EachFormatReadsBackTheEntitiesWritten)
{
    struct Case {
        std::string format;
        const char* name;
        int epsg;
        double tolerance;  // metres, or degrees for a geographic workspace
        bool attributes;  // DXF keeps no fields
    };
    // KML is written in longitude and latitude, hence the geographic workspace. Its 1e-9 degrees
    // are about a tenth of a millimetre on the ground.
    const Case cases[] = {
        {Writer::FmtShapefile, "out_shp", 32632, 1e-6, true},
        {Writer::FmtGML, "out.gml", 32632, 1e-6, true},
        {Writer::FmtDXF, "out.dxf", 32632, 1e-6, false},
        {Writer::FmtKML, "out.kml", 4326, 1e-9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The spacing follows the unit: 0.01 degree for the geographic workspace, 25 metres for
        // the projected one.
        const Workspace written = c.epsg == 4326 ? mixedWorkspace(4326, 9.2, 45.5, 0.01) : mixedWorkspace(c.epsg, 510000, 5040000, 25);
        const std::string file = path(c.name);
        // gtest holds one stdout capture at a time, so this one has to be ended before the next
        // round starts another. A failed read ends it in its message, a good one just after the
        // call.
        testing::internal::CaptureStdout();
        ASSERT_EQ(Writer::writeFile(wide(file), written, c.format, false), LayerPort::Success);
        Workspace read;
        // Starts at -1 so that the 0 expected below shows that the reader set it.
        int discarded = -1;
        // DXF carries no system: the caller names it.
        ASSERT_EQ(Reader::readFile(wide(file), read, c.epsg, c.epsg, &discarded), LayerPort::Success)
            << testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(discarded, 0);
        // DXF has no multi-point: its members come back as points of their own.
        std::vector<Point3d> wantPoints, gotPoints;
        // Both sides are flattened to bare points in entity order: 1 + 3 written points compare
        // with the same four, whether they come back in two entities or in four.
        for (const Entity* e : written.getEntities(Entity::Point))
            wantPoints.insert(wantPoints.end(), e->points.begin(), e->points.end());
        for (const Entity* e : read.getEntities(Entity::Point))
            gotPoints.insert(gotPoints.end(), e->points.begin(), e->points.end());
        // Fatal, since the loop below indexes both lists by the same k.
        ASSERT_EQ(gotPoints.size(), wantPoints.size());
        for (std::size_t k = 0; k < wantPoints.size(); ++k) {
            EXPECT_NEAR(gotPoints[k].x, wantPoints[k].x, c.tolerance);
            EXPECT_NEAR(gotPoints[k].y, wantPoints[k].y, c.tolerance);
            EXPECT_NEAR(gotPoints[k].z, wantPoints[k].z, 1e-6);
        }
        for (Entity::Type type : {Entity::Point, Entity::Line, Entity::Area}) {
            if (type == Entity::Point && c.format == Writer::FmtDXF)
                continue;
            const std::vector<Entity*> want = written.getEntities(type);
            const std::vector<Entity*> got = read.getEntities(type);
            ASSERT_EQ(got.size(), want.size()) << "type " << type;
            for (std::size_t i = 0; i < want.size(); ++i) {
                // Joints are removed on both sides with the format's own tolerance. A line is
                // passed as no ring, so one ending where it began would keep its last point.
                const std::vector<Point3d> a = distinct(want[i]->points, type == Entity::Area, c.tolerance);
                const std::vector<Point3d> b = distinct(got[i]->points, type == Entity::Area, c.tolerance);
                if (type == Entity::Line) {
                    // A line read with heights is a 3D curve sampled between its
                    // ends: its samples lie on the written line, its ends are
                    // kept and its corners are cut by about the 0.01 step.
                    // The step is in the workspace's units: degrees for KML here.
                    const double step = 0.01;
                    // front() and back() need points, and the distance to the read line needs at
                    // least one segment.
                    ASSERT_GE(b.size(), 2u);
                    // Checked in both directions: samples near the written line rule out strays,
                    // and written vertices near the samples rule out a missing stretch or corner.
                    for (const Point3d& q : b)
                        EXPECT_LT(distanceToPolyline(q, a), c.epsg == 4326 ? step : c.tolerance);
                    for (const Point3d& q : a)
                        EXPECT_LT(distanceToPolyline(q, b), 2 * step);
                    EXPECT_NEAR(b.front().x, a.front().x, c.tolerance);
                    EXPECT_NEAR(b.back().y, a.back().y, c.tolerance);
                    EXPECT_NEAR(b.back().z, a.back().z, 1e-6);
                    // A sampled line has more points than were written, so the index by index
                    // comparison below cannot apply to it.
                    continue;
                }
                // From here the ring has to come back with the same starting corner and direction,
                // since corner k is compared with corner k.
                ASSERT_EQ(b.size(), a.size()) << "type " << type << " entity " << i;
                for (std::size_t k = 0; k < a.size(); ++k) {
                    EXPECT_NEAR(b[k].x, a[k].x, c.tolerance);
                    EXPECT_NEAR(b[k].y, a[k].y, c.tolerance);
                    EXPECT_NEAR(b[k].z, a[k].z, 1e-6);
                }
                // Walks the written attributes, so fields that a format adds by itself do not fail
                // the test.
                if (c.attributes)
                    for (const auto& attribute : want[i]->attributes) {
                        // KML keeps "name" as its own Name element.
                        auto found = got[i]->attributes.find(attribute.first);
                        if (found == got[i]->attributes.end() && attribute.first == "name")
                            found = got[i]->attributes.find("Name");
                        ASSERT_NE(found, got[i]->attributes.end()) << attribute.first;
                        EXPECT_EQ(found->second, attribute.second);
                    }
            }
        }
    }
}

TEST_F(LayerPortRoundTrip, DamagedFilesGiveACodeAndKeepWhatWasRead)
{
    const Workspace written = mixedWorkspace(32632, 510000, 5040000, 25);
    const std::string shapes = path("shapes");
    testing::internal::CaptureStdout();
    // The shapefile format takes the path as a folder and puts a file for each kind of geometry in
    // it, which is where lines.shp and areas.shp below come from.
    ASSERT_EQ(Writer::writeFile(wide(shapes), written, Writer::FmtShapefile, false), LayerPort::Success);
    ASSERT_EQ(Writer::writeFile(wide(path("cut.dxf")), written, Writer::FmtDXF, false), LayerPort::Success);
    ASSERT_EQ(Writer::writeFile(wide(path("broken.kml")), mixedWorkspace(4326, 9.2, 45.5, 0.01), Writer::FmtKML, false),
              LayerPort::Success);
    testing::internal::GetCapturedStdout();

    // Keeps the leading part of the file; the product is truncated to whole bytes, so 1001 bytes
    // at 0.5 leave 500.
    const auto cut = [](const std::string& file, double fraction) {
        const auto size = std::filesystem::file_size(file);
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size * fraction));
    };
    // Two companions of the shapes are damaged while the .shp files stay whole: the record index
    // of the lines and the attribute table of the areas.
    cut(shapes + "/lines.shx", 0.5);
    cut(shapes + "/areas.dbf", 0.6);
    cut(path("cut.dxf"), 0.5);
    {
        std::ifstream in(path("broken.kml"));
        std::stringstream text;
        text << in.rdbuf();
        std::string kml = text.str();
        // Drops "</coo" and leaves "rdinates>", so the element is not closed and the XML is
        // malformed. If the tag were absent, erase would throw and the test would fail rather than
        // read an undamaged file.
        kml.erase(kml.find("</coordinates>"), 5);
        // The unnamed stream closes at the end of the statement, so the whole text is on disk
        // before the reader opens it.
        std::ofstream(path("broken.kml")) << kml;
    }
    for (const std::string name : {"shapes/lines.shp", "shapes/areas.shp", "cut.dxf", "broken.kml"}) {
        SCOPED_TRACE(name);
        Workspace read;
        int discarded = -1;
        testing::internal::CaptureStdout();
        const LayerPort::ErrorCode code = Reader::readFile(wide(path(name)), read, 32632, 32632, &discarded);
        const std::string printed = testing::internal::GetCapturedStdout();
        // How much of a damaged file can still be read is left open: a partial success and an IO
        // failure both pass, other codes do not.
        EXPECT_TRUE(code == LayerPort::Success || code == LayerPort::IOFailed) << code;
        // A failure has to name the file in what it prints.
        if (code != LayerPort::Success)
            EXPECT_NE(printed.find(path(name)), std::string::npos) << printed;
        // Checked after a failure too, as entities read before the damage may remain and must not
        // carry NaN or infinite coordinates.
        for (const Entity* e : read.getEntities())
            for (const Point3d& p : e->points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        LayerPort::FileInfo info;
        const LayerPort::ErrorCode summary = Reader::getInfo(wide(path(name)), &info);
        EXPECT_TRUE(summary == LayerPort::Success || summary == LayerPort::IOFailed) << summary;
    }
}

}  // namespace
