#pragma once
// Rasters for the map-background tests: a picture of one colour written as
// GeoTIFF by gdal_translate, placed by its corners in a system given as
// "EPSG:nnnn" (empty: the file has no system); the manager started over the
// build's application folder (its "nad" and "drivers" folders).

#include "RunProgram.h"

#include <CoreRT/CartographyManager.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace maptest {

inline std::string number(double value)
{
    std::ostringstream text;
    text.precision(15);
    text << value;
    return text.str();
}

inline bool makeGeoTiff(const std::string& file, int width, int height, const QColor& colour, double west,
                        double north, double east, double south, const std::string& srs)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    const std::string png = file + ".png";
    if (!picture.save(QString::fromStdString(png)))
        return false;
    std::vector<std::string> args = {"-q", "-of", "GTiff", "-a_ullr", number(west), number(north), number(east),
                                     number(south)};
    if (!srs.empty()) {
        args.push_back("-a_srs");
        args.push_back(srs);
    }
    args.push_back(png);
    args.push_back(file);
    int code = -1;
    ProjectTest::runProgram("gdal_translate", args, {}, &code);
    QFile::remove(QString::fromStdString(png));
    QFile::remove(QString::fromStdString(png + ".aux.xml"));
    return code == 0;
}

// A manager over the build's application folder with its cache below
// `cache`; its console lines swallowed.
inline bool startManager(CoreRT::CartographyManager& manager, const std::string& cache)
{
    testing::internal::CaptureStdout();
    const bool ok = manager.init(QString::fromUtf8(GPR_APP_DIR).toStdWString(), QString::fromStdString(cache).toStdWString());
    testing::internal::GetCapturedStdout();
    return ok;
}

}  // namespace maptest
