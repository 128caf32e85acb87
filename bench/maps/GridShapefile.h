#pragma once
// The map benchmarks' polygon layer: a shapefile of 10^5 squares of 8 m (a
// 316 x 316 grid, 10 m apart, from (500000, 5000000) in UTM 32N) with an
// integer field "kind", written once by OGR into the given folder.

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <string>

inline constexpr int kGridShapefileSide = 316;

inline std::string GridShapefile(const char* folder)
{
    const std::string path = std::string(folder) + "/grid.shp";
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(folder);
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRSpatialReference srs;
    srs.importFromEPSG(32632);
    OGRLayer* layer = ds->CreateLayer("grid", &srs, wkbPolygon, nullptr);
    OGRFieldDefn kind("kind", OFTInteger);
    layer->CreateField(&kind);
    for (int j = 0; j < kGridShapefileSide; ++j) {
        for (int i = 0; i < kGridShapefileSide; ++i) {
            OGRFeature feature(layer->GetLayerDefn());
            feature.SetField(0, (i + j) % 3);
            OGRLinearRing ring;
            const double x = 500000 + i * 10.0, y = 5000000 + j * 10.0;
            ring.addPoint(x, y);
            ring.addPoint(x + 8, y);
            ring.addPoint(x + 8, y + 8);
            ring.addPoint(x, y + 8);
            ring.addPoint(x, y);
            OGRPolygon polygon;
            polygon.addRing(&ring);
            feature.SetGeometry(&polygon);
            if (layer->CreateFeature(&feature) != OGRERR_NONE) {
                GDALClose(ds);
                return path;  // a short grid; the benchmarks' counts show it
            }
        }
    }
    GDALClose(ds);
    return path;
}
