// What all layers share: the test against the view, the mask, the
// composition onto the drawn picture; and the library's start.
#include "FakeLayer.h"

#include <BurnKit/Workspace.h>

#include <MapImage/LinearTransform.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace burnkit_test;

namespace {

// The using declarations make the base class's view test and mask step public, so the cases below
// can call them without drawing through a workspace.
class LayerProbe : public FakeLayer {
public:
    LayerProbe() : FakeLayer(Rgba(9, 9, 9, 255)) {}
    using brn::CLayer::IntersectWorkSpace;
    using brn::CLayer::SetMask;
};

// An RGBA buffer of w x h in EPSG:4326 with its upper-left corner at (x, y), pixel 1.
std::unique_ptr<CGeoImgBuffer> Picture(int w, int h, double x = 0, double y = 10)
{
    std::unique_ptr<mrc::CProjection> p(mrc::CProjection::CreateFromEpsgCode(4326));
    // The upper-left corner is at (x, y) with y falling by 1 per row. The default 10 x 10 picture
    // therefore covers x 0 to 10 and y 0 to 10.
    const double tie[9] = {x, y, 0, 0, 0, 0, 1, 1, 1};
    const CLinearTransform t(tie, tie + 3, tie + 6);
    return std::make_unique<CGeoImgBuffer>(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, w, h, *p,
                                           t, false);
}

std::uint32_t At(CGeoImgBuffer& b, int x, int y)
{
    int stride = 0;
    const char* rows = b.GetGeoImage()->GetRowDataPtr(&stride);
    std::uint32_t v;
    std::memcpy(&v, rows + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
    return v;
}

// Bounds that cover the view count as full even when they equal it exactly. Sharing only the edge
// x = 10 is still partial, and a start at 11 gives none.
TEST(Layer, IntersectionWithTheView)
{
    LayerProbe layer;
    auto stage = Picture(10, 10);  // x 0..10, y 0..10
    const struct {
        GeoRect bounds;
        brn::ESectStatus status;
    } cases[] = {
        {GeoRect(0, 0, 10, 10), brn::eSectFull},   // exactly on the view
        {GeoRect(-5, -5, 20, 20), brn::eSectFull},
        {GeoRect(2, 2, 5, 5), brn::eSectPartial},
        {GeoRect(10, 0, 20, 10), brn::eSectPartial},  // touches along an edge: a line is not empty
        {GeoRect(11, 0, 20, 10), brn::eSectNone},
    };
    for (const auto& c : cases) {
        layer.bounds = c.bounds;
        // The error starts as something other than eNoError, so the check below shows that the
        // call really wrote it.
        brn::EErrorCode error = brn::eOutOfRange;
        EXPECT_EQ(layer.IntersectWorkSpace(stage->GetGeoImage(), error), c.status) << c.bounds.x0;
        EXPECT_EQ(error, brn::eNoError);
    }
}

TEST(Layer, MaskOverTheFootprint)
{
    LayerProbe layer;
    auto image = Picture(10, 10);
    // The picture's top is at y 10, so y from 5 to 10 is rows 0 to 4 and x from 0 to 4 is columns
    // 0 to 3. Pixel (3, 4) is the last one inside; (4, 4) and (3, 5) are just outside.
    layer.bounds = GeoRect(0, 5, 4, 10);  // the upper-left 4 x 5 pixels
    ASSERT_EQ(layer.SetMask(image->GetGeoImage(), brn::eSectPartial), brn::eNoError);
    EXPECT_EQ(At(*image, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(*image, 3, 4), 0xFFFFFFFFu);
    EXPECT_EQ(At(*image, 4, 4), 0x00FFFFFFu);
    EXPECT_EQ(At(*image, 3, 5), 0x00FFFFFFu);
    // With full coverage the mask is opaque everywhere and the bounds, still the small footprint,
    // play no part. Pixel (9, 9) lies outside them.
    ASSERT_EQ(layer.SetMask(image->GetGeoImage(), brn::eSectFull), brn::eNoError);
    EXPECT_EQ(At(*image, 9, 9), 0xFFFFFFFFu);
}

TEST(Layer, CompositionOfUnequalSizesFailsAndLeavesTheTarget)
{
    LayerProbe layer;
    auto target = Picture(8, 8);
    std::uint32_t grey = Rgba(50, 50, 50, 255);
    SImageSupport::FastImageSet(target->GetGeoImage(), &grey, nullptr, pxs::eChannelAll, nullptr);
    // The buffer is released from its unique_ptr because DrawBuffer takes it over and sets the
    // pointer to null. Its width of 7 against the target's 8 is what makes the composition fail.
    CGeoImgBuffer* picture = Picture(7, 8).release();
    std::uint32_t red = Rgba(255, 0, 0, 255);
    SImageSupport::FastImageSet(picture->GetGeoImage(), &red, nullptr, pxs::eChannelAll, nullptr);
    EXPECT_EQ(layer.DrawBuffer(target.get(), &picture), brn::eImageOperation);
    EXPECT_EQ(picture, nullptr);  // kept by the layer either way
    EXPECT_TRUE(layer.HasKeptPicture());
    // The target must keep its grey, so a failed composition leaves no partly drawn pixels here.
    EXPECT_EQ(At(*target, 3, 3), grey);

    // Values outside 0 to 1 are refused and the earlier opacity stays in force, here the initial
    // 1.0.
    EXPECT_EQ(layer.SetOpacity(1.5), brn::eOutOfRange);
    EXPECT_EQ(layer.SetOpacity(-0.1), brn::eOutOfRange);
    EXPECT_EQ(layer.GetOpacity(), 1.0);
    EXPECT_EQ(layer.GetMaxResolution(nullptr), brn::eIncompatibleParameter);
}

struct StartFolders {
    std::filesystem::path root;
    StartFolders()
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/burnkit-start-XXXXXX";
        root = ::mkdtemp(pattern);
        std::filesystem::create_directories(root / "nad");
        std::filesystem::create_directories(root / "cache");
        std::filesystem::create_directories(root / "empty");
        std::filesystem::create_directories(root / "drivers");
        std::filesystem::create_directories(root / "dlls");
        std::ofstream(root / "drivers" / "libnothing.so") << "";  // not a plug-in name: listed, never loaded
        std::ofstream(root / "dlls" / "GeoDriver.dll") << "";
    }
    ~StartFolders() { std::filesystem::remove_all(root); }
    std::string operator/(const char* name) const { return (root / name).string(); }
};

// Each refused start must give the code of its own cause, and none of them may stop the valid
// start at the end from working. A driver folder has to hold at least one entry that is not just a
// .dll name.
TEST(BurnKit, StartChecksFoldersAndSizes)
{
    StartFolders f;
    // The paths are kept in named strings because the tables below store only their c_str()
    // pointers, which must stay valid until the last call.
    const std::string nad = f / "nad", cache = f / "cache", drivers = f / "drivers";
    const std::string empty = f / "empty", dlls = f / "dlls", missing = f / "missing";
    // Driver lists end with a null pointer, so a list holding just that is empty. It gives the
    // same code as a null list.
    const char* good[] = {drivers.c_str(), nullptr};
    const char* emptyFolder[] = {empty.c_str(), nullptr};
    const char* dllFolder[] = {dlls.c_str(), nullptr};
    const char* missingFolder[] = {missing.c_str(), nullptr};
    const char* none[] = {nullptr};
    const struct {
        const char* name;
        const char* nad;
        int size1, size2;
        const char** drivers;
        brn::EErrorCode code;
    } cases[] = {
        {"no nad folder", missing.c_str(), 1024, 512, good, brn::eInitNadFolder},
        {"both sizes small", nad.c_str(), 511, 255, good, brn::eInitCacheSize},
        {"no driver folder", nad.c_str(), 1024, 512, none, brn::eInitDriversFolder},
        {"null driver list", nad.c_str(), 1024, 512, nullptr, brn::eInitDriversFolder},
        {"missing driver folder", nad.c_str(), 1024, 512, missingFolder, brn::eInitDriversFolder},
        {"empty driver folder", nad.c_str(), 1024, 512, emptyFolder, brn::eInitDriversFolder},
        {"only .dll names", nad.c_str(), 1024, 512, dllFolder, brn::eInitDriversFolder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brn::InitBurnKit(c.nad, cache.c_str(), c.size1, c.size2, c.drivers), c.code) << c.name;
    // One size large enough passes; the raster stack then starts.
    EXPECT_EQ(brn::InitBurnKit(nad.c_str(), cache.c_str(), 511, 256, good), brn::eNoError);
    // Ends the one start that succeeded, so that later tests find the stack stopped. The sizes 511
    // and 256 passed where 511 and 255 did not, so a second size of 256 is enough by itself.
    EXPECT_EQ(brn::ShutdownBurnKit(), brn::eNoError);
}

}  // namespace
