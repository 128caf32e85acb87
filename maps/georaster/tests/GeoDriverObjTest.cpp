/*
 * Checks where a driver object looks for a raster's projection and where it puts one, with a fake
 * driver whose inner definition, read code and ability to store are set by the tests. Reading
 * tries the .prj side file first, then the inner definition, and ends with an error when neither
 * is usable. Writing takes the opposite view: the kind of projection decides between the raster
 * and the side file, and an unknown kind is refused. Each object is opened on its raster name
 * first, and the side file name follows from that name.
 */
#include <MapImage/GeoDriverObj.h>
#include <Mercaton/MercatorVariants.h>
#include <Mercaton/ProjectionImpl.h>

#include <MapImageTesting/FakeGeoTileDriver.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// A kind of projection that is neither of the library's own.
class OtherProjection : public mrc::CProjection {
public:
    CProjection* CreateCopy() const override { return new OtherProjection; }
};

// Gets the record by building a short-lived projection from the code; the record is returned by
// value, so it outlives that projection.
mrc::SProjDefn defnOf(int epsg)
{
    mrc::CProjectionImpl projection(epsg, nullptr);
    return projection.GetProjDefn();
}

}  // namespace

TEST(GeoDriverObj, SideFileNames)
{
    TestSupport::TempFolder temp;
    // The extension is replaced only after the last separator of either style, so the dot in
    // "maps.old" is left alone. A name that already ends in .prj, in whatever case, and an
    // existing folder come back unchanged.
    const struct {
        std::string raster;
        std::string side;
    } cases[] = {
        {"image.tif", "image.prj"},
        {"image", "image.prj"},
        {"C:/maps.old/chart", "C:/maps.old/chart.prj"},
        {"C:/maps/chart.gbr", "C:/maps/chart.prj"},
        {"C:\\maps.old\\chart", "C:\\maps.old\\chart.prj"},
        {"x.PRJ", "x.PRJ"},
        {temp.path(), temp.path()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGeoDriverObj::GetProjectionFileName(c.raster), c.side) << c.raster;
}

TEST(GeoDriverObj, ReadingPrefersAValidSideFile)
{
    TestSupport::TempFolder temp;
    maptest::FakeGeoTileDriver driver;
    maptest::FakeGeoTileDriverObj obj(&driver);
    const std::string raster = temp.path() + "/chart.raw";
    ASSERT_EQ(obj.Open(raster.c_str()), pxs::ePxsOk);
    // The inner definition is UTM while the side file will be geographic, so IsLatLong tells which
    // of the two was read.
    obj.stored = defnOf(32632);

    // A valid side file wins over the inner definition.
    std::unique_ptr<mrc::CProjection> wgs84(mrc::CProjection::CreateFromEpsgCode(4326));
    ASSERT_TRUE(wgs84->WriteOnPrj((temp.path() + "/chart.prj").c_str()));
    // An unusual code, used as a tracer: it must not appear while the side file is valid, and must
    // come through unchanged once the inner definition is used.
    obj.readCode = static_cast<pxs::EPxsError>(31);
    mrc::CProjection* read = nullptr;
    EXPECT_EQ(obj.ReadProjection(read), pxs::ePxsOk);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsLatLong());
    // The projection handed out belongs to the caller.
    delete read;

    // An unreadable side file: the inner definition, with ReadProjDefn's code.
    std::ofstream(temp.path() + "/chart.prj", std::ios::trunc) << "this is not a projection";
    // The temporary stream above closed at the end of its statement, so the text is on disk before
    // this read. The pointer is cleared so that the deleted projection cannot satisfy the null
    // check.
    read = nullptr;
    EXPECT_EQ(obj.ReadProjection(read), static_cast<pxs::EPxsError>(31));
    ASSERT_NE(read, nullptr);
    std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    EXPECT_TRUE(read->IsTheSame(utm.get()));
    delete read;

    // Neither: null and 28.
    std::filesystem::remove(temp.path() + "/chart.prj");
    obj.stored = mrc::SProjDefn();
    // With the driver reporting success on an empty record, the error must come from
    // ReadProjection's own check of that record.
    obj.readCode = pxs::ePxsOk;
    read = nullptr;
    EXPECT_EQ(obj.ReadProjection(read), pxs::ePxsInvalidProjection);
    EXPECT_EQ(read, nullptr);
}

TEST(GeoDriverObj, WritingByKind)
{
    TestSupport::TempFolder temp;
    maptest::FakeGeoTileDriver driver;
    maptest::FakeGeoTileDriverObj obj(&driver);
    const std::string raster = temp.path() + "/chart.gbr";
    const std::string side = temp.path() + "/chart.prj";
    ASSERT_EQ(obj.Open(raster.c_str()), pxs::ePxsOk);

    // A projection with a record goes into the raster, no side file.
    mrc::CProjectionImpl utm(32632, nullptr);
    EXPECT_EQ(obj.WriteProjection(utm), pxs::ePxsOk);
    EXPECT_EQ(obj.stored.PCS, 32632);
    EXPECT_FALSE(std::filesystem::exists(side));
    // When the raster cannot store the record, the driver's refusal is returned and there is no
    // fallback to a side file.
    obj.canStore = false;
    EXPECT_EQ(obj.WriteProjection(utm), pxs::ePxsNotSupported);
    EXPECT_FALSE(std::filesystem::exists(side));

    // The Mercator charts go to the side file.
    const mrc::CMercatorLowrance lowrance;
    EXPECT_EQ(obj.WriteProjection(lowrance), pxs::ePxsOk);
    ASSERT_TRUE(std::filesystem::exists(side));
    std::unique_ptr<mrc::CProjection> back(mrc::CProjection::CreateFromPrjFile(side.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsTheSame(&lowrance));
    // The raster still holds 32632 from the first write, so getting the chart projection back also
    // shows that the side file wins here.
    mrc::CProjection* read = nullptr;
    EXPECT_EQ(obj.ReadProjection(read), pxs::ePxsOk);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsTheSame(&lowrance));
    delete read;

    const mrc::CMercatorNavionics navionics;
    maptest::FakeGeoTileDriverObj nowhere(&driver);
    // The folder "missing" does not exist. The fake opens all the same, and the failure appears
    // when the side file has to be created.
    ASSERT_EQ(nowhere.Open((temp.path() + "/missing/chart.gbr").c_str()), pxs::ePxsOk);
    EXPECT_EQ(nowhere.WriteProjection(navionics), pxs::ePxsCannotWrite);

    const OtherProjection other;
    EXPECT_EQ(obj.WriteProjection(other), pxs::ePxsProjectionKind);
}
