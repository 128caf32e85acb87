// Fuzz target of the vector file reader: the bytes are a file in memory that
// any OGR driver may open (GeoJSON, KML and GML in the corpus), read into
// a workspace in UTM 32N with WGS 84 for geometries without a system. The
// read gives one of the library's codes and only entities with points.
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include <TestSupport/FuzzCheck.h>

#include <cpl_conv.h>
#include <cpl_vsi.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Two drivers of GDAL 3.6 fail on their own: NAS (cadastral GML, chosen by
    // a word in the file) leaks the reference system of what it opens, and DXF
    // loops without end on some damaged files (ogrinfo too). Their faults are
    // GDAL's, and would hide the reader's.
    CPLSetConfigOption("GDAL_SKIP", "NAS DXF");
    LayerPort::initialize(L"/usr/share/gdal", L"/usr/share/proj", L"/tmp", L"");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool started = (LLVMFuzzerInitialize(nullptr, nullptr), true);
    (void)started;
    const char* input = "/vsimem/layerport-fuzz-input";
    VSIFCloseL(VSIFileFromMemBuffer(input, const_cast<GByte*>(data), size, FALSE));
    LayerPort::Workspace workspace;
    int discarded = -1;
    const LayerPort::ErrorCode code = LayerPort::Reader::readFile(L"/vsimem/layerport-fuzz-input", workspace, 32632,
                                                                   4326, &discarded);
    VSIUnlink(input);
    GPR_FUZZ_CHECK(code >= LayerPort::Success && code <= LayerPort::LayerInitFailed);
    GPR_FUZZ_CHECK(discarded >= 0);
    for (const LayerPort::Entity* entity : workspace.getEntities()) {
        GPR_FUZZ_CHECK(!entity->points.empty());
        GPR_FUZZ_CHECK(entity->type == LayerPort::Entity::Point || entity->type == LayerPort::Entity::Line ||
                       entity->type == LayerPort::Entity::Area);
    }
    return 0;
}
