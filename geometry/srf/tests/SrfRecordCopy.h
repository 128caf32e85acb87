/*
 * Turns the record that an SRF handle currently holds into 32-bit cells, or rebuilds it in a
 * second handle. Both functions switch on the record letter given by the caller, so the record
 * must already have been read and the letter must be its own. Neither one advances the input or
 * writes the output; that stays with the caller. The cells leave out the frame: length, letter and
 * the two group bytes are not among them. Optional parts follow what their getters return, and a
 * new record letter needs a case in both switches.
 */
#pragma once
// Test helpers that go through FacetFile's getters only: the values of the
// current record put back in file order (to hold against an independent
// reader), and a copy of it into another handle through the setters.

#include "SrfTestSupport.h"

#include <string>
#include <vector>

namespace SrfTest {

// Pushes the bit patterns of n floats, not rounded integers, so a comparison of the cells is exact
// to the bit. An n of 0 adds nothing.
inline void append(std::vector<std::uint32_t>& out, const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(cell(v[i]));
}

// Packs four characters to a cell without a terminator. "ABCDE" gives two cells, the second
// holding 'E' and three zero bytes; "ABCD" gives one, and an empty text none.
inline void appendText(std::vector<std::uint32_t>& out, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // Starting from 0 pads a short last group with zero bytes, as the copy below then fills
        // only part of the cell.
        std::uint32_t u = 0;
        std::memcpy(&u, text.data() + i, std::min<std::size_t>(4, text.size() - i));
        out.push_back(u);
    }
}

// The current record's values from the getters, in file order. For 'E' the
// cells 11 and 13 are not known from the getters and are given as 0.
inline std::vector<std::uint32_t> valuesFromGetters(SRF_File* f, char letter)
{
    // An unknown letter leaves this empty. The buffers below start uninitialised and most getter
    // results are not checked, so a letter that doesn't match the record would give meaningless
    // cells.
    std::vector<std::uint32_t> out;
    float v[64];
    int n = 0;
    char text[256];
    switch (letter) {
    case 'G':
        SRF_GetTolerance(f, v);
        append(out, v, 1);
        break;
    case 'P':
    case 'p':
    case 'A': {
        // Tried first because the answer settles the cell count: four corners of three floats make
        // 12, a triangle's three make 9.
        const bool quad = SRF_GetQuad(f, v) == 1;
        if (!quad)
            SRF_GetTriangle(f, v);
        append(out, v, quad ? 12 : 9);
        int front = 0, back = 0;
        // The optional parts follow in file order, each present only if its getter says so. Each
        // is appended before the next getter reuses v. Volumes and the thickness count go in as
        // integer cells, the rest as floats.
        if (SRF_GetPolygonVolumes(f, &front, &back)) {
            out.push_back(cell(front));
            out.push_back(cell(back));
        }
        if (SRF_GetPolygonFSSorientation(f, v))
            append(out, v, 3);
        if (SRF_GetPolygonNumThickness(f, &n)) {
            out.push_back(cell(n));
            SRF_GetPolygonThickness(f, v);
            append(out, v, n);
        }
        break;
    }
    case 'L':
    case 'l':
        SRF_GetSegment(f, v);
        append(out, v, 6);
        if (SRF_GetSegmentRadius(f, v))
            append(out, v, 1);
        if (SRF_GetSegmentVolume(f, &n))
            out.push_back(cell(n));
        break;
    case 'W':
    case 'w':
    case 'e':
        SRF_GetWedge(f, v);
        append(out, v, 12);
        // Either neighbour may be absent and then adds no cell, so the record gives 12, 13 or 14
        // cells.
        if (SRF_GetEWLeftAdjacentPolygon(f, &n))
            out.push_back(cell(n));
        if (SRF_GetEWRightAdjacentPolygon(f, &n))
            out.push_back(cell(n));
        break;
    case 'v': {
        SRF_GetScattVertexPosition(f, v);
        append(out, v, 3);
        SRF_GetScattVertexNumAdjacent(f, &n);
        // The extra element keeps data() pointing at real storage when the count is 0. The other
        // count-sized vectors here do the same.
        std::vector<int> adjacent(std::size_t(n) + 1);
        SRF_GetScattVertexAdjacent(f, adjacent.data());
        for (int i = 0; i < n; ++i)
            out.push_back(cell(adjacent[std::size_t(i)]));
        break;
    }
    case 'S':
        SRF_GetSphere(f, v);
        append(out, v, 4);
        break;
    case 'R':
        SRF_GetScatter(f, v);
        append(out, v, 5);
        break;
    case 'D':
        SRF_GetDisk(f, v);
        append(out, v, 7);
        break;
    case 'C':
        SRF_GetCircularCylinder(f, v);
        append(out, v, 7);
        break;
    case 'E':
        // Each getter fills its own slice of v: centre 0 to 2, z direction 3 to 5, x direction 6
        // to 8, then one cell for each semi-axis and tilt angle.
        SRF_GetEllipticalCylinderCenter(f, v);
        SRF_GetEllipticalCylinderZdirection(f, v + 3);
        SRF_GetEllipticalCylinderXdirection(f, v + 6);
        SRF_GetEllipticalCylinderXsemiAxis(f, v + 9);
        SRF_GetEllipticalCylinderYsemiAxis(f, v + 10);
        v[11] = 0;
        SRF_GetEllipticalCylinderLowerTiltAngle(f, v + 12);
        v[13] = 0;
        SRF_GetEllipticalCylinderUpperTiltAngle(f, v + 14);
        append(out, v, 15);
        break;
    case 'F':
        SRF_GetConeLowerCenter(f, v);
        SRF_GetConeZdirection(f, v + 3);
        SRF_GetConeXdirection(f, v + 6);
        // Cell 9 is given as 0 rather than asked for, like cells 11 and 13 of 'E', so a comparison
        // with the file can't rely on it.
        v[9] = 0;
        SRF_GetConeLowerXsemiAxis(f, v + 10);
        SRF_GetConeLowerYsemiAxis(f, v + 11);
        SRF_GetConeHeight(f, v + 12);
        SRF_GetConeUpperXsemiAxis(f, v + 13);
        SRF_GetConeUpperYsemiAxis(f, v + 14);
        SRF_GetConeLowerTiltAngle(f, v + 15);
        SRF_GetConeUpperTiltAngle(f, v + 16);
        append(out, v, 17);
        break;
    case 'N': {
        int s[7];
        SRF_GetNurbsSizes(f, s);
        // Number of control points, from the two grid sizes s[2] and s[3]. Each point has three
        // coordinates and one weight.
        const std::size_t grid = std::size_t(s[2] * s[3]);
        std::vector<float> u(std::size_t(s[0]) + 1), vk(std::size_t(s[1]) + 1), points(3 * grid + 1),
            weights(grid + 1), boundary(2 * std::size_t(s[5]) + 1);
        std::vector<int> dims(std::size_t(s[4]) + 1);
        SRF_NurbsArrays a = {u.data(), vk.data(), points.data(), weights.data(), dims.data(), boundary.data()};
        SRF_GetNurbsData(f, &a);
        // Counts the cells that follow: six sizes, both knot arrays, four per control point, the
        // boundary dimensions and two per boundary point. With 4 and 4 knots, a 2 by 2 grid, one
        // dimension and 4 boundary points it is 6 + 4 + 4 + 16 + 1 + 8 = 39. Here even the
        // integers are stored as floats, unlike in the other records.
        out.push_back(cell(float(6 + s[0] + s[1] + 4 * int(grid) + s[4] + 2 * s[5])));
        // s[5] is left out on purpose of the order: it sizes the boundary array but has no cell of
        // its own.
        for (int i : {0, 1, 2, 3, 4, 6})
            out.push_back(cell(float(s[i])));
        append(out, u.data(), s[0]);
        append(out, vk.data(), s[1]);
        // The getter delivers points and weights in separate arrays, while the cells interleave
        // them as x, y, z, weight.
        for (std::size_t p = 0; p < grid; ++p) {
            append(out, points.data() + 3 * p, 3);
            append(out, weights.data() + p, 1);
        }
        for (int i = 0; i < s[4]; ++i)
            out.push_back(cell(float(dims[std::size_t(i)])));
        append(out, boundary.data(), 2 * s[5]);
        break;
    }
    case 'M':
    case 'm':
        // Only the packed text is given here; the names of 'U' and 'H' have a length cell before
        // them.
        SRF_GetMaterialNameN(f, text, sizeof text);
        appendText(out, text);
        break;
    case 'Z':
        SRF_GetJunctionGroupNameN(f, text, sizeof text);
        appendText(out, text);
        break;
    case 'U': {
        SRF_GetMacroGroupNumGroups(f, &n);
        std::vector<int> groups(std::size_t(n) + 1);
        SRF_GetMacroGroupGroups(f, groups.data());
        out.push_back(cell(n));
        for (int i = 0; i < n; ++i)
            out.push_back(cell(groups[std::size_t(i)]));
        SRF_GetMacroGroupNameN(f, text, sizeof text);
        // The length counts characters without the terminator, not cells: a name of five
        // characters gives 5 and then two cells.
        out.push_back(cell(int(std::strlen(text))));
        appendText(out, text);
        break;
    }
    case 'O':
        SRF_GetJunction(f, v);
        append(out, v, 9);
        break;
    case 'H': {
        SRF_GetHingeNameN(f, text, sizeof text);
        out.push_back(cell(int(std::strlen(text))));
        appendText(out, text);
        SRF_GetHingeTypeN(f, text, sizeof text);
        out.push_back(cell(int(std::strlen(text))));
        appendText(out, text);
        SRF_GetHingeNumPoints(f, &n);
        std::vector<float> data(std::size_t(n) + 1);
        SRF_GetHingePointsData(f, data.data());
        // n counts floats, ten to a point, while the cell holds points: an n of 20 gives the cell
        // 2 followed by 20 floats.
        out.push_back(cell(n / 10));
        append(out, data.data(), n);
        SRF_GetHingeNumGroups(f, &n);
        std::vector<int> groups(std::size_t(n) + 1);
        SRF_GetHingeGroups(f, groups.data());
        out.push_back(cell(n));
        for (int i = 0; i < n; ++i)
            out.push_back(cell(groups[std::size_t(i)]));
        break;
    }
    default:
        break;
    }
    return out;
}

// Rebuilds the record just read from `in` as the current record of `out`
// through the setters; false for a letter no setter makes.
inline bool copyRecord(SRF_File* in, SRF_File* out, char letter)
{
    float v[64];
    int n = 0;
    char text[256];
    switch (letter) {
    case 'G':
        SRF_GetTolerance(in, v);
        SRF_SetTolerance(out, v[0]);
        break;
    case 'P':
    case 'p':
    case 'A': {
        // v carries each part from getter to setter in turn, so a part must be set before the next
        // one is read over it.
        if (SRF_GetQuad(in, v))
            SRF_SetQuad(out, v);
        else if (SRF_GetTriangle(in, v))
            SRF_SetTriangle(out, v);
        int front = 0, back = 0;
        if (SRF_GetPolygonVolumes(in, &front, &back))
            SRF_SetPolygonVolumes(out, front, back);
        if (SRF_GetPolygonFSSorientation(in, v))
            SRF_SetPolygonFSSorientation(out, v);
        if (SRF_GetPolygonNumThickness(in, &n)) {
            SRF_GetPolygonThickness(in, v);
            SRF_SetPolygonThickness(out, n, v);
        }
        break;
    }
    case 'L':
    case 'l':
        SRF_GetSegment(in, v);
        SRF_SetSegment(out, v);
        if (SRF_GetSegmentVolume(in, &n))
            SRF_SetSegmentVolume(out, n);
        if (SRF_GetSegmentRadius(in, v))
            SRF_SetSegmentRadius(out, v[0]);
        break;
    case 'W':
    case 'w':
    case 'e':
        SRF_GetWedge(in, v);
        SRF_SetWedge(out, v);
        // The left getter serves both letters, but an 'e' hands its one polygon to the edge
        // setter, while a 'w' has separate setters for left and right. A 'W' copies the wedge
        // alone.
        if (letter == 'e' && SRF_GetEWLeftAdjacentPolygon(in, &n))
            SRF_SetEdgeAdjacentPolygon(out, n);
        if (letter == 'w' && SRF_GetEWLeftAdjacentPolygon(in, &n))
            SRF_SetWedgeLeftAdjacentPolygon(out, n);
        if (letter == 'w' && SRF_GetEWRightAdjacentPolygon(in, &n))
            SRF_SetWedgeRightAdjacentPolygon(out, n);
        break;
    case 'v': {
        SRF_GetScattVertexPosition(in, v);
        SRF_SetScattVertexPosition(out, v);
        SRF_GetScattVertexNumAdjacent(in, &n);
        std::vector<int> adjacent(std::size_t(n) + 1);
        SRF_GetScattVertexAdjacent(in, adjacent.data());
        SRF_SetScattVertexAdjacent(out, n, adjacent.data());
        break;
    }
    case 'S':
        SRF_GetSphere(in, v);
        SRF_SetSphere(out, v);
        break;
    case 'R':
        SRF_GetScatter(in, v);
        SRF_SetScatter(out, v);
        break;
    case 'D':
        SRF_GetDisk(in, v);
        SRF_SetDisk(out, v);
        break;
    case 'C':
        SRF_GetCircularCylinder(in, v);
        SRF_SetCircularCylinder(out, v);
        break;
    case 'E':
        // The array passes through whole, so the copy doesn't depend on the cell layout spelled
        // out in valuesFromGetters.
        SRF_GetEllipticalCylinder(in, v);
        SRF_SetEllipticalCylinder(out, v);
        break;
    case 'F':
        SRF_GetCone(in, v);
        SRF_SetCone(out, v);
        break;
    case 'N': {
        int s[7];
        SRF_GetNurbsSizes(in, s);
        const std::size_t grid = std::size_t(s[2] * s[3]);
        std::vector<float> u(std::size_t(s[0]) + 1), vk(std::size_t(s[1]) + 1), points(3 * grid + 1),
            weights(grid + 1), boundary(2 * std::size_t(s[5]) + 1);
        std::vector<int> dims(std::size_t(s[4]) + 1);
        SRF_NurbsArrays a = {u.data(), vk.data(), points.data(), weights.data(), dims.data(), boundary.data()};
        SRF_GetNurbsData(in, &a);
        // The sizes go in before the data because the struct of arrays holds bare pointers and no
        // counts.
        SRF_SetNurbsSizes(out, s);
        SRF_SetNurbsData(out, &a);
        break;
    }
    case 'M':
    case 'm':
        SRF_GetMaterialNameN(in, text, sizeof text);
        // Both letters share one getter but have different setters: 'M' names a group's material,
        // 'm' a volume's.
        letter == 'M' ? SRF_SetGroupMaterialName(out, text) : SRF_SetVolumeMaterialName(out, text);
        break;
    case 'Z':
        SRF_GetJunctionGroupNameN(in, text, sizeof text);
        SRF_SetJunctionGroupName(out, text);
        break;
    case 'U': {
        SRF_GetMacroGroupNumGroups(in, &n);
        std::vector<int> groups(std::size_t(n) + 1);
        SRF_GetMacroGroupGroups(in, groups.data());
        SRF_SetMacroGroupGroups(out, n, groups.data());
        SRF_GetMacroGroupNameN(in, text, sizeof text);
        SRF_SetMacroGroupName(out, text);
        break;
    }
    case 'O':
        SRF_GetJunction(in, v);
        SRF_SetJunction(out, v);
        break;
    case 'H': {
        SRF_GetHingeNameN(in, text, sizeof text);
        SRF_SetHingeName(out, text);
        SRF_GetHingeTypeN(in, text, sizeof text);
        SRF_SetHingeType(out, text);
        SRF_GetHingeNumPoints(in, &n);
        std::vector<float> data(std::size_t(n) + 1);
        SRF_GetHingePointsData(in, data.data());
        // The setter takes the number of points, the getter gave the number of floats; passing n
        // itself would claim ten times the data.
        SRF_SetHingePointsData(out, n / 10, data.data());
        SRF_GetHingeNumGroups(in, &n);
        std::vector<int> groups(std::size_t(n) + 1);
        SRF_GetHingeGroups(in, groups.data());
        SRF_SetHingeGroups(out, n, groups.data());
        break;
    }
    default:
        // Returns before the groups are set, so `out` is left untouched for an unknown letter.
        return false;
    }
    // Common to all handled letters, and set last, once the record's own setters have run.
    int group = 0, group2 = 0;
    SRF_GetGroup(in, &group);
    SRF_GetGroup2(in, &group2);
    SRF_SetGroup(out, group);
    SRF_SetGroup2(out, group2);
    return true;
}

}  // namespace SrfTest
