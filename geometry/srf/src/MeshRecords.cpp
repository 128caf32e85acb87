// Mesh element records: tolerance, polygons, segments, wedges and edges,
// scatterer vertices.
#include "FileContext.h"

using namespace FacetFile;

namespace {

// The three letters share one front layout, the vertex cells; 'p' adds two volume integers behind
// them, 'A' an orientation, a thickness list or both. Code that touches only the vertices can
// therefore treat them alike.
bool isPolygon(const Record& r)
{
    return isLetter(r, "PpA");
}

// The letter does not tell a triangle from a quad, so the shape comes from the handle's quad flag:
// 3 corners × 3 floats = 9 cells, or 4 × 3 = 12. Everything stored behind the vertices is placed
// from this number, so the flag must match the record.
std::size_t vertexCells(const SRF_File& f)
{
    return f.quad ? 12 : 9;
}

// Where an 'A' record's thickness count sits.
std::size_t thicknessPosition(const SRF_File& f)
{
    // Orientation cells push the list back: a triangle with orientation has its count in cell 9 +
    // 3 = 12, and a quad without one has it in cell 12 too, so the position alone does not tell
    // the layout.
    return vertexCells(f) + (f.orientation ? 3 : 0);
}

// The thickness count, when the record holds it and the list it announces.
bool thicknessCount(const SRF_File& f, std::int32_t& count)
{
    const Record& r = f.record;
    // With group2 at 0 the list counts as absent, whatever cells the record holds.
    if (r.letter != 'A' || r.group2 == 0)
        return false;
    const std::size_t at = thicknessPosition(f);
    if (!r.has(at, 1))
        return false;
    count = r.integer(at);
    // A count below 1 announces no list and passes without a length check, so callers must test
    // for k >= 1 before they convert it to a size or copy anything.
    return count < 1 || r.has(at + 1, static_cast<std::size_t>(count));
}

// Empty record to a polygon of the given shape.
bool startPolygon(SRF_File& f, bool quad)
{
    Record& r = f.record;
    // A polygon already in the record passes with its shape untouched; the caller still has to
    // compare f.quad with the shape it wants.
    if (r.letter != 0)
        return isPolygon(r);
    if (!takeRecord(f, 'P', quad ? 12 : 9))
        return false;
    // Both flags belong to the handle, not to the cells, and are set only once the record is
    // taken. An orientation flag left at 1 by an earlier polygon would place the thickness list
    // three cells too far back.
    f.quad = quad;
    f.orientation = 0;
    return true;
}

// The common write path of the whole-polygon and single-vertex setters. Writing one vertex to an
// empty record first makes a full polygon of 9 or 12 cells and then fills three of them.
int setPolygonCells(SRF_File* f, bool quad, std::size_t first, std::size_t count, const float* in)
{
    return guarded([&] {
        // The second test matters for a polygon that already existed: a triangle setter on a quad
        // is refused instead of overwriting its first nine cells.
        if (!startPolygon(*f, quad) || f->quad != quad)
            return false;
        // An existing record may hold fewer cells than its shape needs, so the range is checked
        // before the copy.
        if (!f->record.has(first, count))
            return false;
        copyIn(f->record, first, count, in);
        return true;
    });
}

int getPolygonCells(SRF_File* f, bool quad, float* out)
{
    // A mismatch of shape gives 0 and leaves `out` alone; a quad is not answered as its first
    // three corners.
    if (!isPolygon(f->record) || f->quad != quad)
        return 0;
    return copyOut(f->record, 0, quad ? 12 : 9, out) ? 1 : 0;
}

// Empty or 'W' to the adjacency kind `letter` ('e' or 'w').
bool startAdjacency(SRF_File& f, char letter)
{
    Record& r = f.record;
    if (r.letter == 0)
        return takeRecord(f, letter, 14);
    // A plain wedge of 12 cells grows by the two adjacency cells 12 and 13. The letter changes
    // only after the resize worked, so a failure leaves a valid 'W'.
    if (r.letter == 'W') {
        if (!r.resize(14))
            return false;
        r.letter = static_cast<std::uint8_t>(letter);
        return true;
    }
    // An 'e' does not turn into a 'w' or the reverse. A record of the right letter that is too
    // short is grown, so callers may write cells 12 and 13 without a further check.
    return r.letter == letter && (r.has(0, 14) || r.resize(14));
}

}  // namespace

extern "C" {

int SRF_GetTolerance(SRF_File* file, float* tolerance)
{
    return getCells(file, "G", 0, 1, tolerance);
}

int SRF_SetTolerance(SRF_File* file, float tolerance)
{
    return guarded([&] {
        Record& r = file->record;
        if (r.letter != 0 && r.letter != 'G')
            return false;
        // An empty record is first cut to no cells, so nothing left in it carries over; both paths
        // then end at exactly one cell. The letter follows after that, so a failed resize does not
        // leave a 'G' without its value.
        if (!r.resize(r.letter == 0 ? 0 : 1) || !r.resize(1))
            return false;
        r.letter = 'G';
        r.setReal(0, tolerance);
        return true;
    });
}

int SRF_GetTriangle(SRF_File* file, float* vertices)
{
    return getPolygonCells(file, false, vertices);
}

int SRF_GetTriangleVertices(SRF_File* file, float* vertices)
{
    return getPolygonCells(file, false, vertices);
}

int SRF_GetQuad(SRF_File* file, float* vertices)
{
    return getPolygonCells(file, true, vertices);
}

int SRF_GetQuadVertices(SRF_File* file, float* vertices)
{
    return getPolygonCells(file, true, vertices);
}

int SRF_GetVertex(SRF_File* file, int i, float* vertex)
{
    // Asked for every corner an import reads: the letters by compares.
    const Record& r = file->record;
    const char letter = static_cast<char>(r.letter);
    unsigned corners = 0;
    if (letter == 'P' || letter == 'p' || letter == 'A')
        corners = file->quad ? 4 : 3;
    else if (letter == 'L' || letter == 'l')
        corners = 2;
    // A negative i wraps to a huge unsigned value, so the one compare below rejects both ends. For
    // letters without corners the limit is 0 and no index passes.
    const unsigned index = static_cast<unsigned>(i);
    if (index >= corners)
        return 0;
    // Corner 2 is read from cells 6 to 8.
    return copyOut(r, 3 * index, 3, vertex) ? 1 : 0;
}

// The handle's flag is what tells orientation cells from a thickness list, since both can start
// right behind the vertices.
int SRF_GetPolygonFSSorientation(SRF_File* file, float* orientation)
{
    if (file->record.letter != 'A' || !file->orientation)
        return 0;
    return copyOut(file->record, vertexCells(*file), 3, orientation) ? 1 : 0;
}

int SRF_GetPolygonNumThickness(SRF_File* file, int* count)
{
    *count = 0;
    std::int32_t k = 0;
    // On failure the caller is left with the 0 stored above. On success the count is passed on as
    // the record has it, even when it is below 1.
    if (!thicknessCount(*file, k))
        return 0;
    *count = k;
    return 1;
}

// The caller's buffer must hold as many floats as SRF_GetPolygonNumThickness reports. A record
// whose count is below 1 succeeds without writing to it.
int SRF_GetPolygonThickness(SRF_File* file, float* thickness)
{
    std::int32_t k = 0;
    if (!thicknessCount(*file, k))
        return 0;
    if (k >= 1)
        copyOut(file->record, thicknessPosition(*file) + 1, static_cast<std::size_t>(k), thickness);
    return 1;
}

// The two integers follow the vertices directly: cells 9 and 10 for a triangle, 12 and 13 for a
// quad. Neither output is written when the call fails.
int SRF_GetPolygonVolumes(SRF_File* file, int* first, int* second)
{
    const Record& r = file->record;
    const std::size_t at = vertexCells(*file);
    if (r.letter != 'p' || !r.has(at, 2))
        return 0;
    *first = r.integer(at);
    *second = r.integer(at + 1);
    return 1;
}

int SRF_SetTriangle(SRF_File* file, const float* vertices)
{
    return setPolygonCells(file, false, 0, 9, vertices);
}

int SRF_SetTriangleVertices(SRF_File* file, const float* vertices)
{
    return setPolygonCells(file, false, 0, 9, vertices);
}

int SRF_SetQuad(SRF_File* file, const float* vertices)
{
    return setPolygonCells(file, true, 0, 12, vertices);
}

int SRF_SetQuadVertices(SRF_File* file, const float* vertices)
{
    return setPolygonCells(file, true, 0, 12, vertices);
}

int SRF_SetTriangleVertex(SRF_File* file, int i, const float* vertex)
{
    // Negative indices wrap to large values and fail the same compare as those past the last
    // corner.
    const unsigned index = static_cast<unsigned>(i);
    if (index > 2)
        return 0;
    return setPolygonCells(file, false, 3 * index, 3, vertex);
}

int SRF_SetQuadVertex(SRF_File* file, int i, const float* vertex)
{
    const unsigned index = static_cast<unsigned>(i);
    if (index > 3)
        return 0;
    return setPolygonCells(file, true, 3 * index, 3, vertex);
}

// Orientation sits between the vertices and the thickness list, so the first call has to open a
// gap there; later calls overwrite the same three cells.
int SRF_SetPolygonFSSorientation(SRF_File* file, const float* orientation)
{
    return guarded([&] {
        Record& r = file->record;
        if (!isPolygon(r))
            return false;
        const std::size_t at = vertexCells(*file);
        if (!file->orientation) {
            // The old size is kept because the shift counts from it. For a triangle with two
            // thicknesses n is 9 + 1 + 2 = 12: the record grows to 15 and cells 11, 10 and 9 move
            // to 14, 13 and 12. The loop runs from the back because source and target overlap;
            // forwards it could overwrite cells not yet moved.
            const std::size_t n = r.size();
            if (n < at || !r.resize(n + 3))
                return false;
            // Three free cells behind the vertices; a thickness list moves behind them.
            for (std::size_t i = n; i > at; --i)
                r.values[i - 1 + 3] = r.values[i - 1];
            file->orientation = 1;
            r.letter = 'A';
        } else if (!r.has(at, 3) && !r.resize(at + 3)) {
            return false;
        }
        copyIn(r, at, 3, orientation);
        return true;
    });
}

int SRF_SetPolygonThickness(SRF_File* file, int count, const float* thickness)
{
    return guarded([&] {
        Record& r = file->record;
        if (!isPolygon(r) || count < 0)
            return false;
        const std::size_t k = static_cast<std::size_t>(count);
        // With orientation present the list starts behind it, so an 'A' record that ends exactly
        // at base has an orientation but no list yet.
        const std::size_t base = thicknessPosition(*file);
        const std::size_t n = r.size();
        const bool hasList = r.letter == 'A' && n > base;
        if (hasList) {
            // One list per record: another length would fit no layout.
            if (n - base - 1 != k)
                return false;
        } else {
            // The new cells are the count and its k values: a plain triangle with two thicknesses
            // grows from 9 to 12 cells. A count of 0 still adds the count cell.
            if (!r.resize(n + k + 1))
                return false;
            r.letter = 'A';
        }
        // In both branches the list is the tail of the record, so counting back from the end finds
        // its count cell: 12 - 2 - 1 = 9 in the triangle example.
        const std::size_t at = r.size() - k - 1;
        r.setInteger(at, count);
        copyIn(r, at + 1, k, thickness);
        return true;
    });
}

int SRF_SetPolygonVolumes(SRF_File* file, int first, int second)
{
    return guarded([&] {
        Record& r = file->record;
        // An 'A' record is refused, since its orientation or thickness list occupies the cells the
        // volumes would need.
        if (r.letter != 'P' && r.letter != 'p')
            return false;
        const std::size_t at = vertexCells(*file);
        // The size is set exactly, to 11 cells for a triangle or 14 for a quad, so repeated calls
        // replace the pair rather than append another.
        if (!r.resize(at + 2))
            return false;
        r.letter = 'p';
        r.setInteger(at, first);
        r.setInteger(at + 1, second);
        return true;
    });
}

int SRF_GetSegment(SRF_File* file, float* vertices)
{
    return getCells(file, "Ll", 0, 6, vertices);
}

int SRF_GetSegmentVertices(SRF_File* file, float* vertices)
{
    return getCells(file, "Ll", 0, 6, vertices);
}

int SRF_GetSegmentRadius(SRF_File* file, float* radius)
{
    // The radius follows the six coordinates in cell 6 for both letters; only an 'l' record has a
    // volume behind it, in cell 7.
    return getCells(file, "Ll", 6, 1, radius);
}

int SRF_GetSegmentVolume(SRF_File* file, int* volume)
{
    return getCells(file, "l", 7, 1, volume);
}

int SRF_SetSegment(SRF_File* file, const float* vertices)
{
    return setCells(file, 'L', 6, 0, 6, vertices, "Ll");
}

int SRF_SetSegmentVertices(SRF_File* file, const float* vertices)
{
    return setCells(file, 'L', 6, 0, 6, vertices, "Ll");
}

int SRF_SetSegmentVertex(SRF_File* file, int i, const float* vertex)
{
    const unsigned index = static_cast<unsigned>(i);
    if (index > 1)
        return 0;
    return setCells(file, 'L', 6, 3 * index, 3, vertex, "Ll");
}

int SRF_SetSegmentRadius(SRF_File* file, float radius)
{
    return guarded([&] {
        Record& r = file->record;
        // An empty or 'L' record ends at exactly seven cells. An 'l' record keeps its letter and
        // its volume in cell 7, and is only grown when it has fewer than eight cells.
        if (r.letter == 0 || r.letter == 'L') {
            if (!takeRecord(*file, 'L', 7) || !r.resize(7))
                return false;
        } else if (r.letter != 'l' || (!r.has(0, 8) && !r.resize(8))) {
            return false;
        }
        r.setReal(6, radius);
        return true;
    });
}

int SRF_SetSegmentVolume(SRF_File* file, int volume)
{
    return guarded([&] {
        Record& r = file->record;
        if (r.letter == 0 || r.letter == 'L') {
            if (!takeRecord(*file, 'L', 8) || !r.resize(8))
                return false;
            // Turning into 'l' also gives cell 6 a defined radius of 0. A radius set afterwards
            // takes the 'l' branch of SRF_SetSegmentRadius and leaves the volume in place.
            r.letter = 'l';
            r.setReal(6, 0.0f);
        } else if (r.letter != 'l' || (!r.has(0, 8) && !r.resize(8))) {
            return false;
        }
        r.setInteger(7, volume);
        return true;
    });
}

// The letters 'W', 'w' and 'e' share their first 12 cells: two vertices in 0 to 5, then the left
// and the right normal in 6 to 11. The getters for single parts read slices of this layout.
int SRF_GetWedge(SRF_File* file, float* values)
{
    return getCells(file, "Wwe", 0, 12, values);
}

int SRF_GetEWFirstVert(SRF_File* file, float* vertex)
{
    return getCells(file, "Wwe", 0, 3, vertex);
}

int SRF_GetEWSecondVert(SRF_File* file, float* vertex)
{
    return getCells(file, "Wwe", 3, 3, vertex);
}

int SRF_GetEWLeftNormal(SRF_File* file, float* normal)
{
    return getCells(file, "Wwe", 6, 3, normal);
}

int SRF_GetEWRightNormal(SRF_File* file, float* normal)
{
    return getCells(file, "Wwe", 9, 3, normal);
}

// Only 'w' and 'e' carry adjacency, left in cell 12 and right in cell 13; a plain 'W' ends before
// them.
int SRF_GetEWLeftAdjacentPolygon(SRF_File* file, int* polygon)
{
    return getCells(file, "we", 12, 1, polygon);
}

int SRF_GetEWRightAdjacentPolygon(SRF_File* file, int* polygon)
{
    return getCells(file, "we", 13, 1, polygon);
}

int SRF_SetWedge(SRF_File* file, const float* values)
{
    return setCells(file, 'W', 12, 0, 12, values, "Wwe");
}

int SRF_SetEWFirstVert(SRF_File* file, const float* vertex)
{
    return setCells(file, 'W', 12, 0, 3, vertex, "Wwe");
}

int SRF_SetEWSecondVert(SRF_File* file, const float* vertex)
{
    return setCells(file, 'W', 12, 3, 3, vertex, "Wwe");
}

int SRF_SetEWLeftNormal(SRF_File* file, const float* normal)
{
    return setCells(file, 'W', 12, 6, 3, normal, "Wwe");
}

int SRF_SetEWRightNormal(SRF_File* file, const float* normal)
{
    return setCells(file, 'W', 12, 9, 3, normal, "Wwe");
}

// An edge has one adjacent polygon, stored in both the left and the right cell, so either getter
// returns it.
int SRF_SetEdgeAdjacentPolygon(SRF_File* file, int polygon)
{
    return guarded([&] {
        if (!startAdjacency(*file, 'e'))
            return false;
        file->record.setInteger(12, polygon);
        file->record.setInteger(13, polygon);
        return true;
    });
}

int SRF_SetWedgeLeftAdjacentPolygon(SRF_File* file, int polygon)
{
    return guarded([&] {
        if (!startAdjacency(*file, 'w'))
            return false;
        // Only the left cell is written. The right one is set by its own call, and the two calls
        // may come in either order because startAdjacency accepts a record that is already 'w'.
        file->record.setInteger(12, polygon);
        return true;
    });
}

int SRF_SetWedgeRightAdjacentPolygon(SRF_File* file, int polygon)
{
    return guarded([&] {
        if (!startAdjacency(*file, 'w'))
            return false;
        file->record.setInteger(13, polygon);
        return true;
    });
}

int SRF_GetScattVertexPosition(SRF_File* file, float* position)
{
    return getCells(file, "v", 0, 3, position);
}

int SRF_GetScattVertexNumAdjacent(SRF_File* file, int* count)
{
    const Record& r = file->record;
    // The size test keeps the unsigned subtraction below from wrapping. No count is stored in the
    // record: all cells behind the three of the position are adjacent elements, so 8 cells mean 5
    // elements.
    if (r.letter != 'v' || r.size() < 3)
        return 0;
    *count = static_cast<int>(r.size() - 3);
    return 1;
}

int SRF_GetScattVertexAdjacent(SRF_File* file, int* elements)
{
    const Record& r = file->record;
    if (r.letter != 'v' || r.size() < 3)
        return 0;
    return copyOut(r, 3, r.size() - 3, elements) ? 1 : 0;
}

int SRF_SetScattVertexPosition(SRF_File* file, const float* position)
{
    return setCells(file, 'v', 3, 0, 3, position, "v");
}

// Replaces the whole list. The record is set to exactly 3 + count cells, so a shorter list drops
// the old tail, while the position in cells 0 to 2 is not written here.
int SRF_SetScattVertexAdjacent(SRF_File* file, int count, const int* elements)
{
    return guarded([&] {
        Record& r = file->record;
        if (count < 0 || (r.letter != 0 && r.letter != 'v'))
            return false;
        const std::size_t k = static_cast<std::size_t>(count);
        if (r.letter == 0) {
            if (!takeRecord(*file, 'v', 3 + k))
                return false;
        } else if (!r.resize(3 + k)) {
            return false;
        }
        copyIn(r, 3, k, elements);
        return true;
    });
}

}  // extern "C"
