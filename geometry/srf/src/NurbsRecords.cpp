// The 'N' record's functions over the handle's NURBS arrays.
#include "FileContext.h"

#include <FacetFile/SrfNurbsRecords.h>

#include <algorithm>

using namespace FacetFile;

namespace {

// The NURBS arrays live in the handle beside the record and can outlast it, so their contents mean
// something only while the letter is 'N'. The functions here check this before they use or report
// them.
bool isNurbs(const SRF_File* f)
{
    return f->record.letter == 'N';
}

// A count setter's start: an empty record becomes 'N' with cleared arrays.
bool startNurbs(SRF_File& f)
{
    // The arrays are reset because an earlier NURBS record may have left its own behind; without
    // this its sizes and knots would show up in the new one.
    if (f.record.letter == 0) {
        f.record.values.clear();
        f.record.letter = 'N';
        f.nurbs = NurbsArrays();
        return true;
    }
    return isNurbs(&f);
}

// A new grid of cu × cv zero points and weights, made before anything changes.
void remakeGrid(NurbsArrays& a, std::int32_t cu, std::int32_t cv)
{
    // Both vectors are allocated before the swaps, which cannot throw, so running out of memory
    // leaves the old grid whole. Old points are dropped, not carried over, and the caller has to
    // store the new cu and cv itself.
    const std::size_t grid = std::size_t(cu) * std::size_t(cv);
    std::vector<double> points(3 * grid);
    std::vector<float> weights(grid);
    a.points.swap(points);
    a.weights.swap(weights);
}

bool inGrid(const NurbsArrays& a, int i, int j)
{
    // Each index needs its own bound: with cv = 4, the pair (0, 5) would otherwise land on the
    // cell of (1, 1). The last test also covers counts for which no grid has been built.
    return i >= 0 && j >= 0 && i < a.cu && j < a.cv &&
           std::size_t(a.cv) * std::size_t(i) + std::size_t(j) < a.weights.size();
}

std::size_t gridIndex(const NurbsArrays& a, int i, int j)
{
    // j runs fastest. With cv = 4, the point (2, 1) has index 4 × 2 + 1 = 9, so its weight is at 9
    // and its coordinates at 27 to 29.
    return std::size_t(a.cv) * std::size_t(i) + std::size_t(j);
}

// Where boundary i's values start (2·s) and how many it has, when the whole
// boundary lies inside the np points.
bool boundarySpan(const NurbsArrays& a, int i, std::size_t& first, std::size_t& count)
{
    // A negative i wraps to a large unsigned value and fails here too.
    if (static_cast<unsigned>(i) >= a.dimensions.size())
        return false;
    // Boundaries are stored one after another, so the start is the sum of the dimensions before i.
    // The sum is 64-bit because several 32-bit dimensions can exceed the range of int.
    std::int64_t before = 0;
    for (int b = 0; b < i; ++b)
        before += a.dimensions[std::size_t(b)];
    const std::int64_t dimension = a.dimensions[std::size_t(i)];
    // The dimension setters do not compare their sum with np, so the fit is tested here on every
    // access. With dimensions 4 and 3 and np = 7, boundary 1 gets first = 8 and count = 6; with np
    // = 6 it is refused, while boundary 0 still works.
    if (before < 0 || dimension < 0 || before + dimension > a.np ||
        2 * std::size_t(before + dimension) > a.boundaryPoints.size())
        return false;
    first = 2 * std::size_t(before);
    count = 2 * std::size_t(dimension);
    return true;
}

template <class T>
int copyArrayOut(const SRF_File* f, const std::vector<T>& from, T* out)
{
    if (!isNurbs(f))
        return 0;
    // Copies as many elements as the array holds and is told no buffer size; the caller must
    // provide room according to the counts it reads beforehand.
    std::copy(from.begin(), from.end(), out);
    return 1;
}

int setKnots(SRF_File* f, std::vector<float>& knots, std::int32_t count, const float* in)
{
    return guarded([&] {
        if (!isNurbs(f))
            return false;
        // The count is the one stored in the handle, so the knot count has to be set before the
        // knots. The assignment may allocate, which is why it runs inside guarded.
        knots.assign(in, in + count);
        return true;
    });
}

int setKnot(SRF_File* f, std::vector<float>& knots, std::int32_t count, int i, float knot)
{
    // The index is held against both the stored count and the real length, so the access stays
    // inside the vector even if the two differ.
    if (!isNurbs(f) || i < 0 || i >= count || std::size_t(i) >= knots.size())
        return 0;
    knots[std::size_t(i)] = knot;
    return 1;
}

int getKnot(SRF_File* f, const std::vector<float>& knots, std::int32_t count, int i, float* knot)
{
    if (!isNurbs(f) || i < 0 || i >= count || std::size_t(i) >= knots.size())
        return 0;
    *knot = knots[std::size_t(i)];
    return 1;
}

int getSize(SRF_File* f, std::int32_t size, int* out)
{
    // Callers read the size from the handle before this test; it is harmless to read, but reported
    // only for an 'N' record.
    if (!isNurbs(f))
        return 0;
    *out = size;
    return 1;
}

}  // namespace

extern "C" {

int SRF_SetNurbsSizes(SRF_File* file, const int* sizes)
{
    return guarded([&] {
        // Sizes can be set in one go only on an empty record; an existing 'N' is changed through
        // the single count setters.
        if (file->record.letter != 0)
            return false;
        // Only the first six entries are counts. The seventh, the hole origin, may be negative.
        for (int i = 0; i < 6; ++i)
            if (sizes[i] < 0)
                return false;
        // Everything is allocated in a local object and moved into the handle at the end, so a
        // failed allocation leaves both the record and the old arrays as they were.
        NurbsArrays a;
        a.nu = sizes[0];
        a.nv = sizes[1];
        a.cu = sizes[2];
        a.cv = sizes[3];
        a.nb = sizes[4];
        a.np = sizes[5];
        a.holeOrigin = sizes[6];
        a.uKnots.resize(std::size_t(a.nu));
        a.vKnots.resize(std::size_t(a.nv));
        remakeGrid(a, a.cu, a.cv);
        a.dimensions.resize(std::size_t(a.nb));
        a.boundaryPoints.resize(2 * std::size_t(a.np));
        file->nurbs = std::move(a);
        file->record.values.clear();
        file->record.letter = 'N';
        return true;
    });
}

int SRF_GetNurbsSizes(SRF_File* file, int* sizes)
{
    if (!isNurbs(file))
        return 0;
    const NurbsArrays& a = file->nurbs;
    // The same order as SRF_SetNurbsSizes takes, so the result can be handed straight back to it;
    // `sizes` must have room for seven values.
    const int all[7] = {a.nu, a.nv, a.cu, a.cv, a.nb, a.np, a.holeOrigin};
    std::copy(all, all + 7, sizes);
    return 1;
}

int SRF_SetNurbsNumUknots(SRF_File* file, int count)
{
    return guarded([&] {
        if (count < 0 || (file->record.letter != 0 && !isNurbs(file)))
            return false;
        // Existing knots are kept up to the new count and added ones are 0. For a record that is
        // not yet 'N' the list starts empty, so knots left in the handle do not come back.
        std::vector<float> knots = isNurbs(file) ? file->nurbs.uKnots : std::vector<float>();
        knots.resize(std::size_t(count));
        // Runs only after the resize has succeeded, so a failed allocation does not turn an empty
        // record into 'N'. It must also come before the swap, because it may reset the arrays.
        startNurbs(*file);
        file->nurbs.uKnots.swap(knots);
        file->nurbs.nu = count;
        return true;
    });
}

int SRF_SetNurbsNumVknots(SRF_File* file, int count)
{
    return guarded([&] {
        if (count < 0 || (file->record.letter != 0 && !isNurbs(file)))
            return false;
        // Same order as for the U knots: prepare the list, start the record, then swap the list in
        // and store its count.
        std::vector<float> knots = isNurbs(file) ? file->nurbs.vKnots : std::vector<float>();
        knots.resize(std::size_t(count));
        startNurbs(*file);
        file->nurbs.vKnots.swap(knots);
        file->nurbs.nv = count;
        return true;
    });
}

int SRF_SetNurbsNumUcontrolPoints(SRF_File* file, int count)
{
    return guarded([&] {
        if (count < 0 || !startNurbs(*file))
            return false;
        NurbsArrays& a = file->nurbs;
        // The grid needs both counts, so the first one set on a new record is only noted. With cu
        // = 4 and then cv = 3, the second call builds 12 weights and 36 coordinates. Changing
        // either count later starts again from zeros, so points and weights are to be set after
        // both counts.
        if (a.cv != 0)
            remakeGrid(a, count, a.cv);
        // Stored after the grid is built; if the allocation throws, the old count still matches
        // the old grid.
        a.cu = count;
        return true;
    });
}

int SRF_SetNurbsNumVcontrolPoints(SRF_File* file, int count)
{
    return guarded([&] {
        if (count < 0 || !startNurbs(*file))
            return false;
        NurbsArrays& a = file->nurbs;
        // Mirrors the U setter: no grid is made until the other count is nonzero.
        if (a.cu != 0)
            remakeGrid(a, a.cu, count);
        a.cv = count;
        return true;
    });
}

int SRF_SetNurbsNumBounds(SRF_File* file, int count)
{
    return guarded([&] {
        if (count < 0 || !startNurbs(*file))
            return false;
        // Dimensions already set are kept up to the new count, and added boundaries have 0 points.
        file->nurbs.dimensions.resize(std::size_t(count));
        file->nurbs.nb = count;
        return true;
    });
}

int SRF_SetNurbsNumPoints(SRF_File* file, int count)
{
    return guarded([&] {
        if (count < 0 || !startNurbs(*file))
            return false;
        // A boundary point is a pair of values, so np points take 2 × np floats. Points already
        // stored survive up to the new count.
        file->nurbs.boundaryPoints.resize(2 * std::size_t(count));
        file->nurbs.np = count;
        return true;
    });
}

int SRF_SetNurbsHoleOrigin(SRF_File* file, int origin)
{
    return guarded([&] {
        if (!startNurbs(*file))
            return false;
        // Taken without a sign test, as in SRF_SetNurbsSizes.
        file->nurbs.holeOrigin = origin;
        return true;
    });
}

int SRF_GetNurbsNumUknots(SRF_File* file, int* count) { return getSize(file, file->nurbs.nu, count); }
int SRF_GetNurbsNumVknots(SRF_File* file, int* count) { return getSize(file, file->nurbs.nv, count); }
int SRF_GetNurbsNumUcontrolPoints(SRF_File* file, int* count) { return getSize(file, file->nurbs.cu, count); }
int SRF_GetNurbsNumVcontrolPoints(SRF_File* file, int* count) { return getSize(file, file->nurbs.cv, count); }
int SRF_GetNurbsNumBounds(SRF_File* file, int* count) { return getSize(file, file->nurbs.nb, count); }
int SRF_GetNurbsHoleOrigin(SRF_File* file, int* origin) { return getSize(file, file->nurbs.holeOrigin, origin); }

int SRF_SetNurbsUKnots(SRF_File* file, const float* knots)
{
    return setKnots(file, file->nurbs.uKnots, file->nurbs.nu, knots);
}

int SRF_SetNurbsVKnots(SRF_File* file, const float* knots)
{
    return setKnots(file, file->nurbs.vKnots, file->nurbs.nv, knots);
}

int SRF_GetNurbsUKnots(SRF_File* file, float* knots) { return copyArrayOut(file, file->nurbs.uKnots, knots); }
int SRF_GetNurbsVKnots(SRF_File* file, float* knots) { return copyArrayOut(file, file->nurbs.vKnots, knots); }

int SRF_SetNurbsUKnot(SRF_File* file, int i, float knot)
{
    return setKnot(file, file->nurbs.uKnots, file->nurbs.nu, i, knot);
}

int SRF_SetNurbsVKnot(SRF_File* file, int i, float knot)
{
    return setKnot(file, file->nurbs.vKnots, file->nurbs.nv, i, knot);
}

int SRF_GetNurbsUKnot(SRF_File* file, int i, float* knot)
{
    return getKnot(file, file->nurbs.uKnots, file->nurbs.nu, i, knot);
}

int SRF_GetNurbsVKnot(SRF_File* file, int i, float* knot)
{
    return getKnot(file, file->nurbs.vKnots, file->nurbs.nv, i, knot);
}

int SRF_SetNurbsControlPoint(SRF_File* file, int i, int j, const float* point)
{
    NurbsArrays& a = file->nurbs;
    if (!isNurbs(file) || !inGrid(a, i, j))
        return 0;
    const std::size_t at = 3 * gridIndex(a, i, j);
    // Coordinates are kept as double although this interface passes floats; the getters narrow
    // them again.
    a.points[at] = point[0];
    a.points[at + 1] = point[1];
    a.points[at + 2] = point[2];
    return 1;
}

int SRF_GetNurbsControlPoint(SRF_File* file, int i, int j, float* point)
{
    const NurbsArrays& a = file->nurbs;
    if (!isNurbs(file) || !inGrid(a, i, j))
        return 0;
    const std::size_t at = 3 * gridIndex(a, i, j);
    point[0] = static_cast<float>(a.points[at]);
    point[1] = static_cast<float>(a.points[at + 1]);
    point[2] = static_cast<float>(a.points[at + 2]);
    return 1;
}

int SRF_SetNurbsWeight(SRF_File* file, int i, int j, float weight)
{
    NurbsArrays& a = file->nurbs;
    if (!isNurbs(file) || !inGrid(a, i, j))
        return 0;
    a.weights[gridIndex(a, i, j)] = weight;
    return 1;
}

int SRF_GetNurbsWeight(SRF_File* file, int i, int j, float* weight)
{
    const NurbsArrays& a = file->nurbs;
    if (!isNurbs(file) || !inGrid(a, i, j))
        return 0;
    *weight = a.weights[gridIndex(a, i, j)];
    return 1;
}

int SRF_SetNurbsBoundaryDimensions(SRF_File* file, const int* dimensions)
{
    return guarded([&] {
        if (!isNurbs(file))
            return false;
        const std::size_t nb = std::size_t(file->nurbs.nb);
        // All values are checked before the first one is stored, so a single negative dimension
        // leaves the old set in force. The caller must supply nb values.
        if (std::any_of(dimensions, dimensions + nb, [](int d) { return d < 0; }))
            return false;
        file->nurbs.dimensions.assign(dimensions, dimensions + nb);
        return true;
    });
}

int SRF_GetNurbsBoundaryDimensions(SRF_File* file, int* dimensions)
{
    return copyArrayOut(file, file->nurbs.dimensions, dimensions);
}

int SRF_SetNurbsBoundaryDimension(SRF_File* file, int i, int dimension)
{
    std::vector<std::int32_t>& d = file->nurbs.dimensions;
    // The sum over the boundaries is not compared with np here. A boundary that no longer fits is
    // refused later by boundarySpan, so dimensions and points can be set in either order.
    if (!isNurbs(file) || dimension < 0 || static_cast<unsigned>(i) >= d.size())
        return 0;
    d[std::size_t(i)] = dimension;
    return 1;
}

int SRF_GetNurbsBoundaryDimension(SRF_File* file, int i, int* dimension)
{
    const std::vector<std::int32_t>& d = file->nurbs.dimensions;
    if (!isNurbs(file) || static_cast<unsigned>(i) >= d.size())
        return 0;
    *dimension = d[std::size_t(i)];
    return 1;
}

int SRF_SetNurbsAllBoundaryPoints(SRF_File* file, const float* points)
{
    return guarded([&] {
        if (!isNurbs(file))
            return false;
        // Reads 2 × np floats, so np has to be set first; how they divide among the boundaries is
        // left to the dimensions.
        file->nurbs.boundaryPoints.assign(points, points + 2 * std::size_t(file->nurbs.np));
        return true;
    });
}

int SRF_GetNurbsAllBoundaryPoints(SRF_File* file, float* points)
{
    return copyArrayOut(file, file->nurbs.boundaryPoints, points);
}

int SRF_SetNurbsBoundaryPoints(SRF_File* file, int i, const float* points)
{
    std::size_t first = 0, count = 0;
    // The span depends on the dimensions set so far: they have to be in place first, and changing
    // an earlier one moves where this boundary starts.
    if (!isNurbs(file) || !boundarySpan(file->nurbs, i, first, count))
        return 0;
    std::copy(points, points + count, file->nurbs.boundaryPoints.begin() + std::ptrdiff_t(first));
    return 1;
}

int SRF_GetNurbsBoundaryPoints(SRF_File* file, int i, float* points)
{
    std::size_t first = 0, count = 0;
    if (!isNurbs(file) || !boundarySpan(file->nurbs, i, first, count))
        return 0;
    const auto from = file->nurbs.boundaryPoints.begin() + std::ptrdiff_t(first);
    std::copy(from, from + std::ptrdiff_t(count), points);
    return 1;
}

int SRF_SetNurbsBoundaryPoint(SRF_File* file, int i, int j, const float* uv)
{
    std::size_t first = 0, count = 0;
    // j is limited by the boundary's own length, so it cannot reach into the next one: with 3
    // points count is 6, j = 2 gives 4 and passes, j = 3 gives 6 and fails.
    if (!isNurbs(file) || !boundarySpan(file->nurbs, i, first, count) || j < 0 || 2 * std::size_t(j) >= count)
        return 0;
    file->nurbs.boundaryPoints[first + 2 * std::size_t(j)] = uv[0];
    file->nurbs.boundaryPoints[first + 2 * std::size_t(j) + 1] = uv[1];
    return 1;
}

int SRF_GetNurbsBoundaryPoint(SRF_File* file, int i, int j, float* uv)
{
    std::size_t first = 0, count = 0;
    if (!isNurbs(file) || !boundarySpan(file->nurbs, i, first, count) || j < 0 || 2 * std::size_t(j) >= count)
        return 0;
    uv[0] = file->nurbs.boundaryPoints[first + 2 * std::size_t(j)];
    uv[1] = file->nurbs.boundaryPoints[first + 2 * std::size_t(j) + 1];
    return 1;
}

// Fills all arrays in one step, using the sizes already in the handle; those must be set
// beforehand and do not change here.
int SRF_SetNurbsData(SRF_File* file, const SRF_NurbsArrays* arrays)
{
    return guarded([&] {
        if (!isNurbs(file))
            return false;
        const NurbsArrays& now = file->nurbs;
        const std::size_t grid = std::size_t(now.cu) * std::size_t(now.cv);
        // A null pointer is accepted only where the matching count is 0. Control points and
        // weights are left out of this test because both are optional.
        const auto given = [](const void* p, std::size_t count) { return p != nullptr || count == 0; };
        if (!given(arrays->uKnots, std::size_t(now.nu)) || !given(arrays->vKnots, std::size_t(now.nv)) ||
            !given(arrays->boundaryDimensions, std::size_t(now.nb)) ||
            !given(arrays->boundaryPoints, 2 * std::size_t(now.np)))
            return false;
        // The pointer may still be null when nb is 0, so it is tested before the range is formed.
        if (arrays->boundaryDimensions &&
            std::any_of(arrays->boundaryDimensions, arrays->boundaryDimensions + now.nb, [](int d) { return d < 0; }))
            return false;
        // The work is done on a copy, so an allocation that fails halfway leaves the handle's
        // arrays unchanged.
        NurbsArrays a = now;
        if (now.nu)
            a.uKnots.assign(arrays->uKnots, arrays->uKnots + now.nu);
        if (now.nv)
            a.vKnots.assign(arrays->vKnots, arrays->vKnots + now.nv);
        // Gives a zeroed grid, so when the control points or weights are not supplied they end up
        // as 0 rather than keeping their former values.
        remakeGrid(a, now.cu, now.cv);
        if (arrays->controlPoints)
            std::copy(arrays->controlPoints, arrays->controlPoints + 3 * grid, a.points.begin());
        if (arrays->weights)
            std::copy(arrays->weights, arrays->weights + grid, a.weights.begin());
        a.dimensions.assign(now.nb, 0);
        if (now.nb)
            std::copy(arrays->boundaryDimensions, arrays->boundaryDimensions + now.nb, a.dimensions.begin());
        a.boundaryPoints.assign(2 * std::size_t(now.np), 0.0f);
        if (now.np)
            std::copy(arrays->boundaryPoints, arrays->boundaryPoints + 2 * std::size_t(now.np),
                      a.boundaryPoints.begin());
        file->nurbs = std::move(a);
        return true;
    });
}

int SRF_GetNurbsData(SRF_File* file, SRF_NurbsArrays* arrays)
{
    if (!isNurbs(file))
        return 0;
    const NurbsArrays& a = file->nurbs;
    // Knots, dimensions and boundary points are written without a null test, so each needs a
    // buffer unless its array is empty. Only control points and weights can be skipped by passing
    // null.
    std::copy(a.uKnots.begin(), a.uKnots.end(), arrays->uKnots);
    std::copy(a.vKnots.begin(), a.vKnots.end(), arrays->vKnots);
    if (arrays->controlPoints)
        std::transform(a.points.begin(), a.points.end(), arrays->controlPoints,
                       [](double v) { return static_cast<float>(v); });
    if (arrays->weights)
        std::copy(a.weights.begin(), a.weights.end(), arrays->weights);
    std::copy(a.dimensions.begin(), a.dimensions.end(), arrays->boundaryDimensions);
    std::copy(a.boundaryPoints.begin(), a.boundaryPoints.end(), arrays->boundaryPoints);
    return 1;
}

}  // extern "C"
