// Fuzz target of the projection readers: ".prj" files, WKT and other
// definition texts, and GeoTIFF definition records made from WKT (byte 0
// picks which). A projection that reads is written as a ".prj" file and
// read again; written and read once more, it stays the same projection
// with the same WKT.
#include <Mercaton/ProjDefn.h>
#include <Mercaton/Projection.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Deleter {
    void operator()(mrc::CProjection* projection) const { projection->DeleteThis(); }
};
using ProjectionPtr = std::unique_ptr<mrc::CProjection, Deleter>;

TestSupport::TempFolder& folder()
{
    static TestSupport::TempFolder folder("mercaton-fuzz");
    return folder;
}

// The projection written as a ".prj" file and read back.
ProjectionPtr writtenAndRead(const mrc::CProjection& projection, const char* name)
{
    const std::string path = folder().file(name);
    if (!projection.WriteOnPrj(path.c_str()))
        return nullptr;
    ProjectionPtr back(mrc::CProjection::CreateFromPrjFile(path.c_str()));
    GPR_FUZZ_CHECK(back);
    return back;
}

// GDAL writes a WKT 1 prime meridian in degrees but reads it in the
// system's angular unit, so under any other unit each reading moves it
// (gdalsrsinfo does the same): such a system is no fixed point of GDAL's.
bool primeMeridianMoves(const std::string& wkt)
{
    OGRSpatialReference srs;
    if (srs.importFromWkt(wkt.c_str()) != OGRERR_NONE)
        return false;
    const double degree = CPLAtof(SRS_UA_DEGREE_CONV);
    return srs.GetPrimeMeridian() != 0.0 && std::fabs(srs.GetAngularUnits() / degree - 1.0) > 1e-12;
}

// What the projection writes reads back; from there on (the first writing
// may round the last digits of a number) writing and reading change nothing.
void checkWritten(const mrc::CProjection& projection)
{
    const ProjectionPtr back = writtenAndRead(projection, "written.prj");
    if (!back)
        return;
    std::string first, second;
    GPR_FUZZ_CHECK(back->WriteToString(first));
    if (primeMeridianMoves(first))
        return;
    const ProjectionPtr again = writtenAndRead(*back, "rewritten.prj");
    GPR_FUZZ_CHECK(again);
    GPR_FUZZ_CHECK(again->IsTheSame(back.get()));
    GPR_FUZZ_CHECK(again->WriteToString(second));
    GPR_FUZZ_CHECK(first == second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const auto path = folder().write("input.prj", text);
        const ProjectionPtr projection(mrc::CProjection::CreateFromPrjFile(path.c_str()));
        if (projection && projection->IsValid())
            checkWritten(*projection);
        break;
    }
    case 1: {
        const ProjectionPtr projection(mrc::CProjection::CreateFromString(text.c_str()));
        if (projection && projection->IsValid())
            checkWritten(*projection);
        break;
    }
    default: {
        mrc::SProjDefn defn;
        if (!defn.SetFromWkt(text.c_str()))
            break;
        char* wkt = nullptr;
        if (defn.WktFromGtifDefn(&wkt)) {
            mrc::SProjDefn again;
            GPR_FUZZ_CHECK(wkt != nullptr);
            again.SetFromWkt(wkt);
        }
        mrc::SProjDefn::Release(wkt);
        break;
    }
    }
    return 0;
}
