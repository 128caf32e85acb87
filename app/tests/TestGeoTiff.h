#pragma once
// A small magenta GeoTIFF in UTM zone 32 N made by gdal_translate, for tests
// that add a real raster layer.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

// Writes <folder>/ortho.tif spanning west..east, north..south (metres);
// returns its path, empty when it could not be made.
inline QString writeTestGeoTiff(const QString& folder, double west, double north, double east, double south)
{
    const QDir dir(folder);
    const QString png = dir.filePath("ortho.png"), tif = dir.filePath("ortho.tif");
    QImage picture(100, 100, QImage::Format_RGB888);
    picture.fill(QColor(255, 0, 255));
    if (!picture.save(png))
        return QString();
    const QStringList corners{QString::number(west, 'f'), QString::number(north, 'f'), QString::number(east, 'f'),
                              QString::number(south, 'f')};
    const int code = QProcess::execute("gdal_translate", QStringList{"-q", "-of", "GTiff", "-a_srs", "EPSG:32632",
                                                                     "-a_ullr"} + corners + QStringList{png, tif});
    return code == 0 ? tif : QString();
}
