/*
 * Copies the source pixels into an in-memory raster, lets GDAL resample them into a second one
 * through the two geotransforms, and reads that one back as a vector. Source and result are stored
 * row by row, with w and dw values to a row. A failure in writing, warping or reading is recorded
 * as a gtest expectation, and the function still carries on to its return.
 */
#pragma once
// GDAL's warper between two single-band grids in memory that only their
// geotransforms relate (neither has a coordinate system): the reference the
// resampling tests compare against.

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class T>
std::vector<T> gdalGridWarp(const std::vector<T>& source, int w, int h, const double (&sourceGt)[6], int dw, int dh,
                            const double (&targetGt)[6], GDALResampleAlg algorithm)
{
    // Any other pixel type would fall through to GDT_Byte on the next line and be misread, so it
    // does not compile.
    static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, float>);
    constexpr GDALDataType type = std::is_same_v<T, float> ? GDT_Float32 : GDT_Byte;
    GDALAllRegister();
    GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDataset* in = mem->Create("", w, h, 1, type, nullptr);
    GDALDataset* out = mem->Create("", dw, dh, 1, type, nullptr);
    double inGt[6], outGt[6];
    for (int i = 0; i < 6; ++i) {
        inGt[i] = sourceGt[i];
        outGt[i] = targetGt[i];
    }
    in->SetGeoTransform(inGt);
    out->SetGeoTransform(outGt);
    // RasterIO takes a non-const buffer even when writing to the raster, hence the copy.
    std::vector<T> pixels(source);
    EXPECT_EQ(CE_None, in->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, pixels.data(), w, h, type, 0, 0));
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->hSrcDS = in;
    options->hDstDS = out;
    options->nBandCount = 1;
    // GDALDestroyWarpOptions frees these arrays with CPLFree, so they have to come from CPLMalloc.
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panSrcBands[0] = options->panDstBands[0] = 1;
    options->eResampleAlg = algorithm;
    options->pTransformerArg = GDALCreateGenImgProjTransformer2(in, out, nullptr);
    options->pfnTransformer = GDALGenImgProjTransform;
    GDALWarpOperation warp;
    EXPECT_EQ(CE_None, warp.Initialize(options));
    EXPECT_EQ(CE_None, warp.ChunkAndWarpImage(0, 0, dw, dh));
    // Destroying the options leaves the transformer alone, so it is released separately while its
    // pointer can still be read from them.
    GDALDestroyGenImgProjTransformer(options->pTransformerArg);
    GDALDestroyWarpOptions(options);
    std::vector<T> result(static_cast<std::size_t>(dw) * dh);
    EXPECT_EQ(CE_None, out->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, dw, dh, result.data(), dw, dh, type, 0, 0));
    GDALClose(in);
    GDALClose(out);
    return result;
}
