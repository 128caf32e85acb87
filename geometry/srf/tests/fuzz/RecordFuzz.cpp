// Fuzz target: arbitrary bytes as an SRF file, read record by record with
// every getter asked (and a few setters and a write on the record read).
// Output buffers are as large as anything the input could describe, so a
// getter that writes past them, or reads past the record, is the library's
// fault. The bytes reach the reader through an in-memory file.
#include <FacetFile/FacetFile.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Asks without looking at the record letter, so most calls meet a record of another type and have
// to cope with it. Results are ignored and every call overwrites the same buffers.
void askEverything(SRF_File* f, std::vector<float>& fv, std::vector<int>& iv, std::vector<char>& text)
{
    float* v = fv.data();
    int* n = iv.data();
    char* t = text.data();
    // Room for four characters and a terminator, so the bounded name getters also meet names that
    // don't fit.
    const int small = 5;
    SRF_GetRecordType(f);
    SRF_GetGroup(f, n);
    SRF_GetGroup2(f, n);
    SRF_GetTolerance(f, v);
    SRF_GetTriangle(f, v);
    SRF_GetQuadVertices(f, v);
    // Runs from below the first index to 4, past the last corner of a quad counted from 0, so both
    // ends of the range are tried.
    for (int i = -1; i < 5; ++i) {
        SRF_GetVertex(f, i, v);
        SRF_GetJunctionVertex(f, i, v);
        SRF_GetHingePoint(f, i, v);
        SRF_GetNurbsUKnot(f, i, v);
        SRF_GetNurbsVKnot(f, i, v);
        SRF_GetNurbsBoundaryDimension(f, i, n);
        SRF_GetNurbsBoundaryPoints(f, i, v);
        for (int j = -1; j < 3; ++j) {
            SRF_GetNurbsControlPoint(f, i, j, v);
            SRF_GetNurbsWeight(f, i, j, v);
            SRF_GetNurbsBoundaryPoint(f, i, j, v);
        }
    }
    SRF_GetPolygonFSSorientation(f, v);
    SRF_GetPolygonNumThickness(f, n);
    SRF_GetPolygonThickness(f, v);
    SRF_GetPolygonVolumes(f, n, n + 1);
    SRF_GetSegment(f, v);
    SRF_GetSegmentRadius(f, v);
    SRF_GetSegmentVolume(f, n);
    SRF_GetWedge(f, v);
    SRF_GetEWLeftAdjacentPolygon(f, n);
    SRF_GetEWRightAdjacentPolygon(f, n);
    SRF_GetScattVertexPosition(f, v);
    SRF_GetScattVertexNumAdjacent(f, n);
    SRF_GetScattVertexAdjacent(f, n);
    SRF_GetSphere(f, v);
    SRF_GetScatter(f, v);
    SRF_GetDisk(f, v);
    SRF_GetCircularCylinder(f, v);
    SRF_GetCylinderHeight(f, v);
    SRF_GetEllipticalCylinder(f, v);
    SRF_GetEllipticalCylinderYdirection(f, v);
    SRF_GetCone(f, v);
    SRF_GetConeYdirection(f, v);
    SRF_GetNurbsSizes(f, n);
    SRF_GetNurbsUKnots(f, v);
    SRF_GetNurbsVKnots(f, v);
    SRF_GetNurbsBoundaryDimensions(f, n);
    SRF_GetNurbsAllBoundaryPoints(f, v);
    // Five of the pointers share one buffer. The values overwrite each other, which doesn't matter
    // as nothing reads them as geometry; each array only needs enough room by itself.
    SRF_NurbsArrays arrays = {v, v, v, v, n, v};
    SRF_GetNurbsData(f, &arrays);
    SRF_GetMaterialName(f, t);
    SRF_GetMaterialNameN(f, t, small);
    SRF_GetJunctionGroupName(f, t);
    SRF_GetJunctionGroupNameN(f, t, small);
    SRF_GetMacroGroupNumGroups(f, n);
    SRF_GetMacroGroupGroups(f, n);
    SRF_GetMacroGroupName(f, t);
    SRF_GetMacroGroupNameN(f, t, small);
    SRF_GetJunction(f, v);
    SRF_GetHingeName(f, t);
    SRF_GetHingeNameN(f, t, small);
    SRF_GetHingeType(f, t);
    SRF_GetHingeTypeN(f, t, small);
    SRF_GetHingeNumPoints(f, n);
    SRF_GetHingePoints(f, v);
    SRF_GetHingeNumGroups(f, n);
    SRF_GetHingeGroups(f, n);
}

// Setters on the record as read, then a write (which packs an 'N' record).
void editAndWrite(SRF_File* f, const std::vector<float>& fv, const std::vector<int>& iv)
{
    // Holds whatever the getters left behind, so the setters receive values shaped by the input.
    const float* v = fv.data();
    SRF_SetPolygonFSSorientation(f, v);
    SRF_SetPolygonThickness(f, 2, v);
    SRF_SetPolygonVolumes(f, 1, 2);
    SRF_SetSegmentRadius(f, 1);
    SRF_SetEdgeAdjacentPolygon(f, 3);
    SRF_SetScattVertexAdjacent(f, 2, iv.data());
    SRF_SetEllipticalCylinderUpperCenter(f, v);
    SRF_SetConeUpperCenter(f, v);
    SRF_SetMacroGroupGroups(f, 2, iv.data());
    SRF_SetHingeGroups(f, 1, iv.data());
    // Changes a size of the record after it was read, so the write below meets counts that may
    // differ from those in the input.
    SRF_SetNurbsNumPoints(f, 1);
    SRF_SetNurbsBoundaryPoint(f, 0, 0, v);
    // The handle was opened for reading, and the result is ignored; the next SRF_GetRecord then
    // starts from the state this leaves.
    SRF_WriteRecord(f);
}

}  // namespace

// Entry point called by libFuzzer once per input. It returns 0 on every path, also when the file
// can't be set up or opened.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("srf-fuzz", 0);
    if (fd < 0)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        // A write may take fewer bytes than asked: if 6 of 10 go in, the next round sends the
        // remaining 4 from data + 6.
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote <= 0)
            break;
        done += std::size_t(wrote);
    }
    // Opening this path gives a new file description that starts at offset 0, so fd needs no
    // rewind after the writes. It must stay open until the library has opened the path.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    SRF_File* file = SRF_OpenReadFile(path.c_str());
    if (file) {
        // A float or int takes four input bytes, so `size` elements exceed what the input can
        // hold; the extra 64 cover fixed-size results for short or empty inputs.
        std::vector<float> fv(size + 64);
        std::vector<int> iv(size + 64);
        std::vector<char> text(size + 64);
        // The cap of 64 records bounds the time spent on one input.
        for (int records = 0; records < 64 && SRF_GetRecord(file); ++records) {
            askEverything(file, fv, iv, text);
            editAndWrite(file, fv, iv);
        }
        SRF_CloseFile(file);
    }
    ::close(fd);
    return 0;
}
