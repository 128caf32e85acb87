// The control-point warp against GDAL: the same pixels and pairs through
// gdal_translate -gcp and gdalwarp -order 1 -r near (GDAL's library forms
// of both programs), and fractional shifts by one pair.
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <gdal_utils.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;

unsigned char warpPattern(int x, int y) { return static_cast<unsigned char>(1 + (x * 7 + y * 13) % 250); }

// An 8-bit grey image of kSize pixels a side, pixel (i, j) at map (i, -j).
struct WarpImage {
    std::unique_ptr<mrc::CProjection> projection{mrc::CProjection::CreateFromEpsgCode(32632)};
    CGeoPixImage* image = nullptr;

    explicit WarpImage(bool patterned)
    {
        const double tie[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
        const CLinearTransform transform(tie, tie + 3, tie + 6);
        image = SGeoImageSupport::CreateSupportGeoImage(kSize, kSize, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                        pxs::eRasterPixelIsArea, *projection, transform);
        std::vector<unsigned char> px(kSize * kSize, 0);
        if (patterned)
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    px[y * kSize + x] = warpPattern(x, y);
        image->WriteRect(image->GetImageRect(), px.data(), kSize, nullptr);
    }
    ~WarpImage() { SGeoImageSupport::DestroySupportGeoImage(image); }
    std::vector<unsigned char> Pixels() const
    {
        std::vector<unsigned char> px(kSize * kSize);
        image->ReadRect(image->GetImageRect(), px.data(), kSize, nullptr);
        return px;
    }
};

struct DatasetClose {
    void operator()(GDALDatasetH ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<void, DatasetClose>;

std::string number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// GDAL's answer: the pattern with a GCP per pair at the pixels' centres
// (GDAL counts from pixel corners), warped by a first-order polynomial onto
// the same grid, north up, pixel (i, j) at (i, -j); 0 where nothing lands.
std::vector<unsigned char> gdalWarp(const double* sx, const double* sy, const double* dx, const double* dy, int n)
{
    GDALAllRegister();
    GDALDriverH mem = GDALGetDriverByName("MEM");
    Dataset source(GDALCreate(mem, "", kSize, kSize, 1, GDT_Byte, nullptr));
    std::vector<unsigned char> px(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            px[y * kSize + x] = warpPattern(x, y);
    if (GDALRasterIO(GDALGetRasterBand(source.get(), 1), GF_Write, 0, 0, kSize, kSize, px.data(), kSize, kSize,
                     GDT_Byte, 0, 0) != CE_None)
        return {};

    // Each GCP is "-gcp pixel line x y".
    std::vector<std::string> gcpArgs = {"-of", "MEM"};
    for (int i = 0; i < n; ++i) {
        gcpArgs.push_back("-gcp");
        for (const double v : {sx[i] + 0.5, sy[i] + 0.5, dx[i] + 0.5, -(dy[i] + 0.5)})
            gcpArgs.push_back(number(v));
    }
    std::vector<char*> argv;
    for (std::string& a : gcpArgs)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    GDALTranslateOptions* translateOptions = GDALTranslateOptionsNew(argv.data(), nullptr);
    Dataset withGcps(GDALTranslate("", source.get(), translateOptions, nullptr));
    GDALTranslateOptionsFree(translateOptions);
    if (!withGcps)
        return {};

    const std::string size = std::to_string(kSize), minusSize = std::to_string(-kSize);
    std::vector<std::string> warpArgs = {"-of", "MEM", "-order", "1",       "-r",  "near", "-te",     "0",
                                         minusSize, size, "0",  "-ts", size, size,  "-dstnodata", "0"};
    argv.clear();
    for (std::string& a : warpArgs)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    GDALWarpAppOptions* warpOptions = GDALWarpAppOptionsNew(argv.data(), nullptr);
    GDALDatasetH in = withGcps.get();
    Dataset warped(GDALWarp("", nullptr, 1, &in, warpOptions, nullptr));
    GDALWarpAppOptionsFree(warpOptions);
    if (!warped || GDALGetRasterXSize(warped.get()) != kSize || GDALGetRasterYSize(warped.get()) != kSize)
        return {};
    if (GDALRasterIO(GDALGetRasterBand(warped.get(), 1), GF_Read, 0, 0, kSize, kSize, px.data(), kSize, kSize,
                     GDT_Byte, 0, 0) != CE_None)
        return {};
    return px;
}

}  // namespace

TEST(ControlPointWarp, AffinePairsAgreeWithGdalwarp)
{
    // Three pairs of one affine map that turns, shears and scales:
    // d = M s + t, M = (1.3 0.4; -0.3 1.1), t = (-5, 8).
    const double sx[] = {10, 50, 20}, sy[] = {10, 12, 55};
    double dx[3], dy[3];
    for (int i = 0; i < 3; ++i) {
        dx[i] = 1.3 * sx[i] + 0.4 * sy[i] - 5;
        dy[i] = -0.3 * sx[i] + 1.1 * sy[i] + 8;
    }
    const std::vector<unsigned char> expected = gdalWarp(sx, sy, dx, dy, 3);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kSize * kSize));

    WarpImage source(true), destination(false);
    const GeoRect bounds = source.image->GetBounds();
    ASSERT_TRUE(source.image->PerformTransformImg(*destination.image, destination.image->GetImageRect(), sx, sy, dx,
                                                  dy, 3, 1));
    EXPECT_EQ(source.image->GetBounds(), bounds);
    const std::vector<unsigned char> got = destination.Pixels();
    int covered = 0, equal = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!got[i] && !expected[i])
            continue;
        ++covered;
        equal += got[i] == expected[i];
    }
    EXPECT_GT(covered, kSize * kSize / 2);
    EXPECT_GE(equal, 0.99 * covered) << equal << " of " << covered << " pixels equal";
}

TEST(ControlPointWarp, OnePairShiftsByFractions)
{
    // Pixel (i, j) then shows the nearest source pixel to (i - shift, j - 1);
    // a shift of 2.5 lies halfway: either neighbour is right.
    const struct {
        double shift;
        int low, high;
    } cases[] = {{2.5, 2, 3}, {2.4, 2, 2}, {2.6, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        WarpImage source(true), destination(false);
        std::unique_ptr<CPixCoordTransform> before(source.image->GetTransform()->CreateCopy());
        const double sx[] = {10}, sy[] = {10};
        double dx[] = {10 + c.shift}, dy[] = {11};
        ASSERT_TRUE(source.image->PerformTransformImg(*destination.image, destination.image->GetImageRect(), sx, sy,
                                                      dx, dy, 1, 1));
        EXPECT_TRUE(source.image->GetTransform()->IsSameTransform(before.get()));
        const std::vector<unsigned char> px = destination.Pixels();
        for (int j = 1; j < kSize; ++j)
            for (int i = 3; i < kSize; ++i) {
                const unsigned char v = px[j * kSize + i];
                ASSERT_TRUE(v == warpPattern(i - c.low, j - 1) || v == warpPattern(i - c.high, j - 1))
                    << i << " " << j << " shows " << int(v);
            }
    }
}
