// Mesh element records: the 'A' layouts written and read back, and the
// setters' and getters' rules for polygons, segments, wedges and vertices.
#include "SrfTestSupport.h"

#include <algorithm>

using namespace SrfTest;

namespace {

// The tests take two routes: some write a record, close the file and read it back, while others
// call getters on a record still being built in a file opened for writing. The second route needs
// no SRF_WriteRecord, because the setters and getters share the current record.
class MeshRecords : public SrfFileTest {
protected:
    // Writes what `build` made and opens the file at its first record.
    SRF_File* writeAndRead(void (*build)(SRF_File*), const char* name = "mesh.srf")
    {
        // The results of the setters called by `build` are not looked at here, so a refused setter
        // shows up only in what the caller later reads. The caller also has to close the file that
        // is returned.
        SRF_File* out = SRF_OpenWriteFile(path(name).c_str());
        build(out);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and does not
        // compile in a function that returns a pointer. After a failure here the function
        // therefore goes on and still returns `in`.
        EXPECT_EQ(SRF_WriteRecord(out), 1);
        SRF_CloseFile(out);
        SRF_File* in = SRF_OpenReadFile(path(name).c_str());
        EXPECT_EQ(SRF_GetRecord(in), 1);
        return in;
    }
};

const float kTriangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const float kQuad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const float kOrientation[3] = {0.5f, 0.25f, 1};
const float kThickness[2] = {0.125f, 2.5f};

struct LayoutCase {
    const char* name;
    bool quad;
    bool orientation;
    // -1 skips the thickness setter, while 0 calls it with an empty list. The two differ in the
    // file: a triangle with an empty list still stores its count, 9 + 1 = 10 values.
    int thickness;          // count, or -1 for no list
    bool thicknessFirst;    // setter order
    std::size_t values;
    int layout;
};

// The number of values alone does not identify a layout: 12 values are a triangle with an
// orientation (9 + 3) or one with two thicknesses (9 + 1 + 2), and 15 are a quadrilateral with
// either (12 + 3 or 12 + 1 + 2). The layout byte has to tell them apart, so the test checks both
// the raw bytes and the getters.
TEST_F(MeshRecords, AttributeLayoutsAreWrittenAndReadBackInEitherSetterOrder)
{
    const std::vector<LayoutCase> cases = {
        // 9 + 3 + 1 + 1
        {"triangle, orientation, one thickness", false, true, 1, false, 14, 3},
        {"the same, thickness first", false, true, 1, true, 14, 3},
        {"triangle, orientation only", false, true, -1, false, 12, 0},
        // 9 + 1 + 2 = 12 values, read as a triangle only through layout 1
        {"triangle, two thicknesses", false, false, 2, false, 12, 1},
        {"triangle, empty list", false, false, 0, false, 10, 1},
        {"quadrilateral, orientation only", true, true, -1, false, 15, 0},
        {"quadrilateral, two thicknesses", true, false, 2, false, 15, 2},
        {"quadrilateral, orientation, two thicknesses", true, true, 2, false, 18, 4},
        {"the same, thickness first", true, true, 2, true, 18, 4},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRF_File* out = SRF_OpenWriteFile(path("a.srf").c_str());
        ASSERT_EQ(c.quad ? SRF_SetQuad(out, kQuad) : SRF_SetTriangle(out, kTriangle), 1);
        if (c.thickness >= 0 && c.thicknessFirst) {
            ASSERT_EQ(SRF_SetPolygonThickness(out, c.thickness, kThickness), 1);
        }
        if (c.orientation) {
            ASSERT_EQ(SRF_SetPolygonFSSorientation(out, kOrientation), 1);
        }
        if (c.thickness >= 0 && !c.thicknessFirst) {
            ASSERT_EQ(SRF_SetPolygonThickness(out, c.thickness, kThickness), 1);
        }
        ASSERT_EQ(SRF_WriteRecord(out), 1);
        SRF_CloseFile(out);

        const std::string bytes = readAll(path("a.srf"));
        // Eight bytes stand before the values and four after them. Type and layout are bytes 4 and
        // 7, inside the first eight.
        ASSERT_EQ(bytes.size(), 12 + 4 * c.values);
        EXPECT_EQ(bytes[4], 'A');
        EXPECT_EQ(bytes[7], c.layout);

        SRF_File* in = SRF_OpenReadFile(path("a.srf").c_str());
        Closer closer{in};
        ASSERT_EQ(SRF_GetRecord(in), 1);
        EXPECT_EQ(SRF_GetRecordType(in), c.quad ? SRF_TYPE_ATTRIBUTE_QUAD : SRF_TYPE_ATTRIBUTE_TRIANGLE);
        float vertices[12] = {};
        ASSERT_EQ(c.quad ? SRF_GetQuad(in, vertices) : SRF_GetTriangle(in, vertices), 1);
        EXPECT_TRUE(std::equal(vertices, vertices + (c.quad ? 12 : 9), c.quad ? kQuad : kTriangle));
        float orientation[3] = {};
        EXPECT_EQ(SRF_GetPolygonFSSorientation(in, orientation), c.orientation ? 1 : 0);
        if (c.orientation) {
            EXPECT_TRUE(std::equal(orientation, orientation + 3, kOrientation));
        }
        int k = -1;
        // With no list the getter returns 0 but still stores 0 in `k`, which is why `k` starts at
        // -1 and is compared with max(-1, 0) = 0.
        EXPECT_EQ(SRF_GetPolygonNumThickness(in, &k), c.thickness >= 0 ? 1 : 0);
        EXPECT_EQ(k, std::max(c.thickness, 0));
        float thickness[2] = {-1, -1};
        // An empty list counts as present: the call returns 1 though there is nothing to compare,
        // and the loop below does not run for a count of 0 or -1.
        EXPECT_EQ(SRF_GetPolygonThickness(in, thickness), c.thickness >= 0 ? 1 : 0);
        for (int i = 0; i < c.thickness; ++i) {
            EXPECT_EQ(thickness[i], kThickness[i]);
        }
    }
}

// The first shape set on a record fixes it as a triangle or a quadrilateral until the record is
// reset. The refused calls must also leave the record usable, since later calls go on working on
// it.
TEST_F(MeshRecords, PolygonSettersKeepTheShape)
{
    SRF_File* file = SRF_OpenWriteFile(path("p.srf").c_str());
    Closer closer{file};
    ASSERT_EQ(SRF_SetTriangle(file, kTriangle), 1);
    EXPECT_EQ(SRF_SetQuad(file, kQuad), 0);
    const float corner[3] = {7, 8, 9};
    // Index 3 exists on a quadrilateral, but the setter may not turn the triangle into one. The
    // triangle's own setter takes 0 to 2.
    EXPECT_EQ(SRF_SetQuadVertex(file, 3, corner), 0);
    EXPECT_EQ(SRF_SetTriangleVertex(file, 3, corner), 0);
    EXPECT_EQ(SRF_SetTriangleVertex(file, -1, corner), 0);
    ASSERT_EQ(SRF_SetTriangleVertex(file, 2, corner), 1);
    float vertex[3];
    EXPECT_EQ(SRF_GetVertex(file, 3, vertex), 0);
    ASSERT_EQ(SRF_GetVertex(file, 2, vertex), 1);
    EXPECT_EQ(vertex[2], 9.0f);
    EXPECT_EQ(SRF_SetSegment(file, kTriangle), 0);  // another kind

    // After the reset no shape is set. Volumes, orientation and thickness only add to an existing
    // polygon and are refused, whereas a vertex setter can start one.
    SRF_ResetRecord(file);
    EXPECT_EQ(SRF_SetPolygonVolumes(file, 1, 2), 0);  // not on an empty record
    EXPECT_EQ(SRF_SetPolygonFSSorientation(file, kOrientation), 0);
    EXPECT_EQ(SRF_SetPolygonThickness(file, 1, kThickness), 0);
    ASSERT_EQ(SRF_SetQuadVertex(file, 3, corner), 1);  // an empty record becomes a quadrilateral
    float quad[12];
    ASSERT_EQ(SRF_GetQuad(file, quad), 1);
    // The three corners that were not set read as 0. Corner 3 fills values 9 to 11, so its z of 9
    // is the last of the twelve.
    EXPECT_EQ(quad[0], 0.0f);
    EXPECT_EQ(quad[11], 9.0f);
    EXPECT_EQ(SRF_GetTriangle(file, quad), 0);

    // A list of another length on one record is refused; a negative count too.
    ASSERT_EQ(SRF_SetPolygonThickness(file, 2, kThickness), 1);
    EXPECT_EQ(SRF_SetPolygonThickness(file, 1, kThickness), 0);
    EXPECT_EQ(SRF_SetPolygonThickness(file, -1, kThickness), 0);
    const float other[2] = {4, 5};
    // The same length is accepted again, so the values of a list can be replaced as long as its
    // count stays 2. To change the count, the record has to be reset first.
    EXPECT_EQ(SRF_SetPolygonThickness(file, 2, other), 1);
}

TEST_F(MeshRecords, VolumesMakeAVolumePolygon)
{
    // The lambda captures nothing and so converts to the plain function pointer `build`; kQuad is
    // reachable because it is at namespace scope. A capturing lambda would not compile here.
    SRF_File* in = writeAndRead([](SRF_File* f) {
        SRF_SetQuad(f, kQuad);
        SRF_SetPolygonVolumes(f, -3, 12);
    });
    Closer closer{in};
    // Setting volumes changes the record's type but keeps its corners, as the SRF_GetQuad below
    // shows. Volume numbers may be negative.
    EXPECT_EQ(SRF_GetRecordType(in), SRF_TYPE_VOLUME_QUAD);
    int front = 0, back = 0;
    ASSERT_EQ(SRF_GetPolygonVolumes(in, &front, &back), 1);
    EXPECT_EQ(front, -3);
    EXPECT_EQ(back, 12);
    float quad[12];
    EXPECT_EQ(SRF_GetQuad(in, quad), 1);
}

// Radius and volume are optional additions to the six end point values, and the order in which
// they are set matters: a volume set after a radius resets the radius to 0, but a radius set after
// a volume leaves the volume alone.
TEST_F(MeshRecords, SegmentRadiusAndVolume)
{
    SRF_File* file = SRF_OpenWriteFile(path("l.srf").c_str());
    Closer closer{file};
    const float ends[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(SRF_SetSegment(file, ends), 1);
    float radius = -1;
    EXPECT_EQ(SRF_GetSegmentRadius(file, &radius), 0);  // 6 values: no radius
    ASSERT_EQ(SRF_SetSegmentRadius(file, 0.5f), 1);
    ASSERT_EQ(SRF_GetSegmentRadius(file, &radius), 1);
    EXPECT_EQ(radius, 0.5f);
    int volume = 0;
    EXPECT_EQ(SRF_GetSegmentVolume(file, &volume), 0);
    ASSERT_EQ(SRF_SetSegmentVolume(file, 4), 1);
    // Giving the segment a volume changes its type to 'l'. From then on a radius can be read even
    // if none was set since.
    EXPECT_EQ(SRF_GetRecordType(file), 'l');
    ASSERT_EQ(SRF_GetSegmentRadius(file, &radius), 1);
    EXPECT_EQ(radius, 0.0f);  // the volume clears a radius set before it
    ASSERT_EQ(SRF_GetSegmentVolume(file, &volume), 1);
    EXPECT_EQ(volume, 4);
    // To keep both values a caller sets the volume first and the radius second, which is the order
    // these last two calls end up with.
    ASSERT_EQ(SRF_SetSegmentRadius(file, 0.25f), 1);
    ASSERT_EQ(SRF_GetSegmentVolume(file, &volume), 1);
    EXPECT_EQ(volume, 4);
    float vertex[3];
    EXPECT_EQ(SRF_GetVertex(file, 2, vertex), 0);
    ASSERT_EQ(SRF_GetVertex(file, 1, vertex), 1);
    EXPECT_EQ(vertex[0], 1.0f);
    const float end[3] = {5, 5, 5};
    EXPECT_EQ(SRF_SetSegmentVertex(file, 2, end), 0);
}

// A record begins as a plain 'W' and changes type with its adjacency: two polygons, left and
// right, make it a 'w', and a single one makes it an 'e'. Once it is one of these, the setter of
// the other is refused.
TEST_F(MeshRecords, WedgesAndEdges)
{
    // Two vertices, then two normals. The right normal is values 9 to 11, here (0, 1, 0), so a y
    // of 1 tells it from the (0, 0, 1) before it.
    const float wedge[12] = {1, 2, 3, 4, 5, 6, 0, 0, 1, 0, 1, 0};
    SRF_File* file = SRF_OpenWriteFile(path("w.srf").c_str());
    Closer closer{file};
    ASSERT_EQ(SRF_SetWedge(file, wedge), 1);
    ASSERT_EQ(SRF_SetWedgeLeftAdjacentPolygon(file, 10), 1);
    ASSERT_EQ(SRF_SetWedgeRightAdjacentPolygon(file, 11), 1);
    EXPECT_EQ(SRF_SetEdgeAdjacentPolygon(file, 3), 0);  // 'w'
    int left = 0, right = 0;
    ASSERT_EQ(SRF_GetEWLeftAdjacentPolygon(file, &left), 1);
    ASSERT_EQ(SRF_GetEWRightAdjacentPolygon(file, &right), 1);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 11);
    float normal[3];
    ASSERT_EQ(SRF_GetEWRightNormal(file, normal), 1);
    EXPECT_EQ(normal[1], 1.0f);

    SRF_ResetRecord(file);
    const float first[3] = {9, 9, 9};
    // Setting one vertex is enough to start a 'W' on an empty record; whatever was not set reads
    // as 0, as values[0] shows at the end.
    ASSERT_EQ(SRF_SetEWSecondVert(file, first), 1);
    ASSERT_EQ(SRF_GetRecordType(file), 'W');
    EXPECT_EQ(SRF_GetEWLeftAdjacentPolygon(file, &left), 0);  // 'W' has none
    ASSERT_EQ(SRF_SetEdgeAdjacentPolygon(file, 7), 1);
    EXPECT_EQ(SRF_SetWedgeLeftAdjacentPolygon(file, 1), 0);  // 'e'
    // An 'e' holds one polygon, and both the left and the right getter return it.
    ASSERT_EQ(SRF_GetEWLeftAdjacentPolygon(file, &left), 1);
    ASSERT_EQ(SRF_GetEWRightAdjacentPolygon(file, &right), 1);
    EXPECT_EQ(left, 7);
    EXPECT_EQ(right, 7);
    float values[12];
    ASSERT_EQ(SRF_GetWedge(file, values), 1);
    EXPECT_EQ(values[3], 9.0f);
    EXPECT_EQ(values[0], 0.0f);
}

TEST_F(MeshRecords, ScattererVertexAdjacencyIsReplaced)
{
    SRF_File* file = SRF_OpenWriteFile(path("v.srf").c_str());
    Closer closer{file};
    const int eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int five[5] = {9, 8, 7, 6, 5};
    // The longer list goes first, so that appending (13 entries) or leaving the old tail in place
    // (8) would both show in the count. The refused count of -1 must not disturb the five entries
    // either.
    ASSERT_EQ(SRF_SetScattVertexAdjacent(file, 8, eight), 1);
    ASSERT_EQ(SRF_SetScattVertexAdjacent(file, 5, five), 1);
    EXPECT_EQ(SRF_SetScattVertexAdjacent(file, -1, five), 0);
    int count = 0;
    ASSERT_EQ(SRF_GetScattVertexNumAdjacent(file, &count), 1);
    EXPECT_EQ(count, 5);
    int back[5];
    ASSERT_EQ(SRF_GetScattVertexAdjacent(file, back), 1);
    EXPECT_TRUE(std::equal(back, back + 5, five));
    float position[3] = {-1, -1, -1};
    ASSERT_EQ(SRF_GetScattVertexPosition(file, position), 1);
    EXPECT_EQ(position[0], 0.0f);
}

// Getters of records read from a file never reach past its values.
TEST_F(MeshRecords, ShortRecordsReadFromAFileGiveZero)
{
    // Each record is well framed but has too few values for what the getters are asked: no radius,
    // a count without its list, no orientation, no adjacent polygons, and two values where a
    // position needs three.
    const std::string bytes =
        frame('L', zeros(6)) +
        // A triangle with layout 1 whose count announces 1000 thicknesses.
        frame('A', [] {
            auto v = zeros(11);
            v[9] = cell(1000);
            return v;
        }(), 0, 1) +
        frame('A', zeros(9), 0, 3) +  // layout 3 without room for its orientation
        frame('w', zeros(12)) + frame('v', zeros(2));
    SRF_File* file = openBytes(bytes);
    Closer closer{file};
    ASSERT_EQ(SRF_GetRecord(file), 1);
    float radius = -1;
    // A refused radius leaves the caller's variable as it was, unlike the thickness count below,
    // which is set to 0.
    EXPECT_EQ(SRF_GetSegmentRadius(file, &radius), 0);
    EXPECT_EQ(radius, -1.0f);

    ASSERT_EQ(SRF_GetRecord(file), 1);
    int k = -1;
    // Eleven values leave room for one thickness after the count in value 9. The announced 1000 is
    // not cut down to what is there: the whole list is refused.
    EXPECT_EQ(SRF_GetPolygonNumThickness(file, &k), 0);
    EXPECT_EQ(k, 0);
    float thickness[2];
    EXPECT_EQ(SRF_GetPolygonThickness(file, thickness), 0);

    ASSERT_EQ(SRF_GetRecord(file), 1);
    // The nine corner values are complete, so the record still counts as a triangle. Only its
    // attributes are missing.
    EXPECT_EQ(SRF_GetRecordType(file), SRF_TYPE_ATTRIBUTE_TRIANGLE);
    float orientation[3];
    EXPECT_EQ(SRF_GetPolygonFSSorientation(file, orientation), 0);
    EXPECT_EQ(SRF_GetPolygonNumThickness(file, &k), 0);

    ASSERT_EQ(SRF_GetRecord(file), 1);
    int polygon = 0;
    EXPECT_EQ(SRF_GetEWLeftAdjacentPolygon(file, &polygon), 0);

    ASSERT_EQ(SRF_GetRecord(file), 1);
    int count = -1;
    EXPECT_EQ(SRF_GetScattVertexNumAdjacent(file, &count), 0);
    float position[3];
    EXPECT_EQ(SRF_GetScattVertexPosition(file, position), 0);
}

}  // namespace
