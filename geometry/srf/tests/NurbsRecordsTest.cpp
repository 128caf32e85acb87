// NURBS records: the arrays, their packing into float values and their
// unpacking from a file, with the bounds of every index.
#include "SrfTestSupport.h"

#include <cmath>
#include <numeric>

using namespace SrfTest;

namespace {

class NurbsRecords : public SrfFileTest {};

// nu = nv = 6, cu = cv = 3, nb = 1, np = 5, hole origin 1, built the way
// SkinForge's writer does.
void buildSurface(SRF_File* f)
{
    // The sizes come first because they decide how large the arrays are; an index outside them is
    // refused, and changing a grid size later clears the grid. The values differ by index, so that
    // a mixed-up row, column or knot direction would show when read back.
    SRF_SetGroup(f, 3);
    SRF_SetNurbsNumUknots(f, 6);
    SRF_SetNurbsNumVknots(f, 6);
    SRF_SetNurbsNumUcontrolPoints(f, 3);
    SRF_SetNurbsNumVcontrolPoints(f, 3);
    SRF_SetNurbsNumBounds(f, 1);
    SRF_SetNurbsNumPoints(f, 5);
    SRF_SetNurbsHoleOrigin(f, 1);
    const float knots[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        SRF_SetNurbsUKnot(f, i, knots[i]);
        SRF_SetNurbsVKnot(f, i, knots[i] * 2);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float p[3] = {float(i), float(j), float(i * j) + 0.1f};
            SRF_SetNurbsControlPoint(f, i, j, p);
            SRF_SetNurbsWeight(f, i, j, 1.0f + float(i + j) / 8);
        }
    const int dimensions[1] = {5};
    SRF_SetNurbsBoundaryDimensions(f, dimensions);
    // Five (u, v) pairs walking round the unit square; the last repeats the first to close the
    // loop.
    const float points[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    SRF_SetNurbsAllBoundaryPoints(f, points);
}

TEST_F(NurbsRecords, ASurfacePacksIntoSixtySixValuesAndUnpacksToTheSameArrays)
{
    SRF_File* out = SRF_OpenWriteFile(path("n.srf").c_str());
    buildSurface(out);
    ASSERT_EQ(SRF_WriteRecord(out), 1);
    SRF_CloseFile(out);
    const std::string bytes = readAll(path("n.srf"));
    // 1 + 6 + 6 + 6 + 36 + 1 + 10
    ASSERT_EQ(bytes.size(), 12u + 4u * 66u);
    std::uint32_t first;
    std::memcpy(&first, bytes.data() + 8, 4);
    // Value 0 counts the values after it, 66 - 1 = 65, and like the other sizes it is stored as a
    // float.
    EXPECT_EQ(real(first), 65.0f);

    SRF_File* in = SRF_OpenReadFile(path("n.srf").c_str());
    Closer closer{in};
    ASSERT_EQ(SRF_GetRecord(in), 1);
    ASSERT_EQ(SRF_GetRecordType(in), 'N');
    int sizes[7];
    ASSERT_EQ(SRF_GetNurbsSizes(in, sizes), 1);
    // The order is nu, nv, cu, cv, nb, np and hole origin.
    EXPECT_EQ(std::vector<int>(sizes, sizes + 7), (std::vector<int>{6, 6, 3, 3, 1, 5, 1}));
    float v[6];
    ASSERT_EQ(SRF_GetNurbsVKnots(in, v), 1);
    EXPECT_EQ(v[5], 2.0f);
    float p[3], w = 0;
    ASSERT_EQ(SRF_GetNurbsControlPoint(in, 2, 1, p), 1);
    EXPECT_EQ(p[0], 2.0f);
    EXPECT_EQ(p[1], 1.0f);
    EXPECT_EQ(p[2], 2.1f);
    ASSERT_EQ(SRF_GetNurbsWeight(in, 2, 1, &w), 1);
    // 1 + (2 + 1) / 8. Eighths are exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(w, 1.375f);
    float boundary[10];
    ASSERT_EQ(SRF_GetNurbsAllBoundaryPoints(in, boundary), 1);
    EXPECT_EQ(boundary[4], 1.0f);
    EXPECT_EQ(boundary[5], 1.0f);

    // All at once, without the grid.
    float u[6], vk[6], points[10];
    int dims[1];
    // A null pointer for the control points and the weights makes the call skip them and fill the
    // rest.
    SRF_NurbsArrays arrays = {u, vk, nullptr, nullptr, dims, points};
    ASSERT_EQ(SRF_GetNurbsData(in, &arrays), 1);
    EXPECT_EQ(dims[0], 5);
    EXPECT_EQ(points[2], 1.0f);
}

TEST_F(NurbsRecords, IndicesAndCountsAreBounded)
{
    SRF_File* file = SRF_OpenWriteFile(path("n.srf").c_str());
    Closer closer{file};
    buildSurface(file);
    float k = 0;
    EXPECT_EQ(SRF_GetNurbsUKnot(file, 6, &k), 0);
    EXPECT_EQ(SRF_GetNurbsUKnot(file, -1, &k), 0);
    EXPECT_EQ(SRF_SetNurbsVKnot(file, 6, 1.0f), 0);
    float p[3];
    EXPECT_EQ(SRF_GetNurbsControlPoint(file, 3, 0, p), 0);
    EXPECT_EQ(SRF_GetNurbsControlPoint(file, 0, -1, p), 0);
    EXPECT_EQ(SRF_SetNurbsWeight(file, 0, 3, 1.0f), 0);
    const int sizes[7] = {1, 1, 1, 1, 0, 0, 0};
    // Setting all sizes at once is meant for starting a surface. On an existing one the sizes have
    // to be changed one by one.
    EXPECT_EQ(SRF_SetNurbsSizes(file, sizes), 0);  // only on an empty record
    EXPECT_EQ(SRF_SetNurbsNumUknots(file, -1), 0);
    EXPECT_EQ(SRF_SetNurbsNumPoints(file, -2), 0);
    EXPECT_EQ(SRF_SetNurbsBoundaryDimension(file, 0, -1), 0);
    EXPECT_EQ(SRF_SetNurbsBoundaryDimension(file, 1, 2), 0);

    // A new cu drops every control point and weight.
    ASSERT_EQ(SRF_SetNurbsNumUcontrolPoints(file, 2), 1);
    // Point (1, 1) is still inside the smaller 2 by 3 grid and had x = 1 before, so the 0 shows
    // that the grid was cleared and not just trimmed.
    ASSERT_EQ(SRF_GetNurbsControlPoint(file, 1, 1, p), 1);
    EXPECT_EQ(p[0], 0.0f);
    float w = -1;
    ASSERT_EQ(SRF_GetNurbsWeight(file, 1, 1, &w), 1);
    EXPECT_EQ(w, 0.0f);

    SRF_ResetRecord(file);
    EXPECT_EQ(SRF_GetNurbsUKnot(file, 0, &k), 0);  // not 'N'
    // Any one size is enough to start a surface on an empty record, but the grid exists only once
    // both of its sizes are above 0. With 4 by 2 the last point is (3, 1).
    ASSERT_EQ(SRF_SetNurbsNumUcontrolPoints(file, 4), 1);
    EXPECT_EQ(SRF_GetNurbsControlPoint(file, 0, 0, p), 0);  // cv still 0: no grid
    ASSERT_EQ(SRF_SetNurbsNumVcontrolPoints(file, 2), 1);
    ASSERT_EQ(SRF_GetNurbsControlPoint(file, 3, 1, p), 1);
}

// Boundaries lie one after another in a single array, so the place of a point depends on the
// dimensions of the boundaries before its own. With dimensions 3 and 2, point 1 of boundary 1 is
// pair 3 + 1 = 4, which is floats 8 and 9.
TEST_F(NurbsRecords, BoundaryPointsArePlacedByTheDimensionsBeforeThem)
{
    SRF_File* file = SRF_OpenWriteFile(path("n.srf").c_str());
    Closer closer{file};
    const int sizes[7] = {0, 0, 0, 0, 2, 5, 0};
    ASSERT_EQ(SRF_SetNurbsSizes(file, sizes), 1);
    const int dims[2] = {3, 2};
    ASSERT_EQ(SRF_SetNurbsBoundaryDimensions(file, dims), 1);
    std::vector<float> points(10);
    std::iota(points.begin(), points.end(), 0.0f);
    ASSERT_EQ(SRF_SetNurbsAllBoundaryPoints(file, points.data()), 1);
    float uv[2];
    ASSERT_EQ(SRF_GetNurbsBoundaryPoint(file, 1, 1, uv), 1);
    EXPECT_EQ(uv[0], 8.0f);
    EXPECT_EQ(uv[1], 9.0f);
    float four[4];
    ASSERT_EQ(SRF_GetNurbsBoundaryPoints(file, 1, four), 1);
    EXPECT_EQ(four[0], 6.0f);
    EXPECT_EQ(four[3], 9.0f);
    // j past the boundary's own points, and boundaries past np.
    EXPECT_EQ(SRF_GetNurbsBoundaryPoint(file, 1, 2, uv), 0);
    EXPECT_EQ(SRF_GetNurbsBoundaryPoint(file, 0, -1, uv), 0);
    EXPECT_EQ(SRF_SetNurbsBoundaryPoint(file, 0, 3, uv), 0);
    EXPECT_EQ(SRF_GetNurbsBoundaryPoint(file, 2, 0, uv), 0);
    // The dimension itself is accepted although the sum is now 6. From then on boundary 1 is
    // refused as a whole, even its point 1, which is pair 4 and would still lie within the five.
    ASSERT_EQ(SRF_SetNurbsBoundaryDimension(file, 1, 3), 1);  // 3 + 3 > np = 5
    EXPECT_EQ(SRF_GetNurbsBoundaryPoints(file, 1, four), 0);
    EXPECT_EQ(SRF_SetNurbsBoundaryPoint(file, 1, 2, uv), 0);
    EXPECT_EQ(SRF_GetNurbsBoundaryPoint(file, 1, 1, uv), 0);
    // Boundary 0 still fits and can be written. It takes three pairs, the floats 4 to 9, and must
    // stop before all[6], where boundary 1 begins.
    ASSERT_EQ(SRF_SetNurbsBoundaryPoints(file, 0, points.data() + 4), 1);
    float all[10];
    ASSERT_EQ(SRF_GetNurbsAllBoundaryPoints(file, all), 1);
    EXPECT_EQ(all[0], 4.0f);
    EXPECT_EQ(all[6], 6.0f);
}

TEST_F(NurbsRecords, SetNurbsDataFillsEveryArray)
{
    SRF_File* file = SRF_OpenWriteFile(path("n.srf").c_str());
    Closer closer{file};
    // The hole origin is not a count, so -4 is accepted here and comes back unchanged at the end.
    const int sizes[7] = {2, 2, 1, 2, 1, 1, -4};
    ASSERT_EQ(SRF_SetNurbsSizes(file, sizes), 1);
    float u[2] = {0, 1}, v[2] = {2, 3}, grid[6] = {1, 2, 3, 4, 5, 6}, w[2] = {0.5f, 0.25f}, b[2] = {0.5f, 0.5f};
    int d[1] = {1};
    const SRF_NurbsArrays in = {u, v, grid, w, d, b};
    ASSERT_EQ(SRF_SetNurbsData(file, &in), 1);
    float p[3];
    ASSERT_EQ(SRF_GetNurbsControlPoint(file, 0, 1, p), 1);
    EXPECT_EQ(p[0], 4.0f);
    // When setting, a missing grid is not skipped: the control points set just before are cleared
    // to 0. Missing knots, by contrast, make the call fail.
    const SRF_NurbsArrays noGrid = {u, v, nullptr, nullptr, d, b};
    ASSERT_EQ(SRF_SetNurbsData(file, &noGrid), 1);
    ASSERT_EQ(SRF_GetNurbsControlPoint(file, 0, 1, p), 1);
    EXPECT_EQ(p[0], 0.0f);
    const SRF_NurbsArrays missing = {nullptr, v, nullptr, nullptr, d, b};
    EXPECT_EQ(SRF_SetNurbsData(file, &missing), 0);
    int origin = 0;
    ASSERT_EQ(SRF_GetNurbsHoleOrigin(file, &origin), 1);
    EXPECT_EQ(origin, -4);
}

// `values` holds the bit patterns of floats, as they stand in the file, beginning with the count
// of the values that follow.
struct UnpackCase {
    const char* name;
    std::vector<std::uint32_t> values;
    bool accepted;
};

// Value 0 has to match the record's length, and each array has to fit into what is left. The "huge
// grid" guards the arithmetic: 65536 * 65536 is 2 to the power 32, which would wrap to 0 in 32
// bits and seem to fit.
TEST_F(NurbsRecords, RecordsReadFromAFileAreCheckedBeforeUnpacking)
{
    // A good surface first, so that a refused record can be seen to keep it.
    const std::vector<UnpackCase> cases = {
        {"all sizes 0", reals({6, 0, 0, 0, 0, 0, 0}), true},
        {"value 0 one too large", reals({7, 0, 0, 0, 0, 0, 0}), false},
        {"six values", reals({5, 0, 0, 0, 0, 0}), false},
        {"negative nu", reals({7, -1, 0, 0, 0, 0, 0, 0}), false},
        {"nu beyond the values", reals({7, 2, 0, 0, 0, 0, 0, 0}), false},
        {"grid beyond the values", reals({10, 0, 0, 1, 2, 0, 0, 1, 1, 1, 1}), false},
        {"huge grid", reals({10, 0, 0, 65536, 65536, 0, 0, 1, 1, 1, 1}), false},
        {"grid of one point", reals({10, 0, 0, 1, 1, 0, 0, 1, 2, 3, 0.5f}), true},
        {"not a number", reals({7, NAN, 0, 0, 0, 0, 0, 0}), false},
        {"infinite hole origin", reals({6, 0, 0, 0, 0, 0, INFINITY}), false},
        // a dimension of 2.9 is 2: four point values
        {"dimension 2.9", reals({11, 0, 0, 0, 0, 1, 0, 2.9f, 1, 2, 3, 4}), true},
        {"negative dimension", reals({7, 0, 0, 0, 0, 1, 0, -1}), false},
        {"points beyond the values", reals({9, 0, 0, 0, 0, 1, 0, 2, 1, 2}), false},
    };
    SRF_File* out = SRF_OpenWriteFile(path("good.srf").c_str());
    buildSurface(out);
    SRF_WriteRecord(out);
    SRF_CloseFile(out);
    const std::string good = readAll(path("good.srf"));
    for (const UnpackCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRF_File* in = openBytes(good + frame('N', c.values));
        Closer closer{in};
        ASSERT_EQ(SRF_GetRecord(in), 1);
        ASSERT_EQ(SRF_GetRecord(in), 1);
        // A refused surface does not make SRF_GetRecord fail. It returns 1 and the record's type
        // is 0, so a reader has to look at the type before using the arrays, which still belong to
        // the surface read earlier.
        EXPECT_EQ(SRF_GetRecordType(in), c.accepted ? 'N' : 0);
        int sizes[7];
        ASSERT_EQ(SRF_GetNurbsSizes(in, sizes), 1);
        if (!c.accepted) {
            EXPECT_EQ(sizes[0], 6);  // the good surface's arrays
            EXPECT_EQ(sizes[5], 5);
        }
    }
    // The fractional dimension once more, this time for its contents: 2.9 is cut to 2, the four
    // values after it make two pairs, and point 1 is (3, 4).
    SRF_File* in = openBytes(frame('N', reals({11, 0, 0, 0, 0, 1, 0, 2.9f, 1, 2, 3, 4})));
    Closer closer{in};
    ASSERT_EQ(SRF_GetRecord(in), 1);
    int dimension = 0;
    ASSERT_EQ(SRF_GetNurbsBoundaryDimension(in, 0, &dimension), 1);
    EXPECT_EQ(dimension, 2);
    float uv[2];
    ASSERT_EQ(SRF_GetNurbsBoundaryPoint(in, 0, 1, uv), 1);
    EXPECT_EQ(uv[1], 4.0f);
}

}  // namespace
