// The map layers panel over real map layers: GeoTIFFs made by gdal_translate
// (with and without a system) and vector files made by ogr2ogr or by hand,
// chosen in the file chooser as an operator would, into projects with and
// without a system and with external positioning; web maps served by a local
// tile server through the shipped descriptions aimed at it; the UTM corners
// of a first layer against GeographicLib's GeoConvert.
#include "LayersModel.h"
#include "LayersWidget.h"
#include "LocalTileServer.h"
#include "SelectCRSDialog.h"
#include "WMSDialog.h"

#include <AppSteward/PositioningSystem.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Project.h>
#include <CoreRT/Projection.h>
#include <CoreRT/SpatialReferenceSystem.h>
#include <CoreRT/UtmProjection.h>

#include <Framework/Objects/VGroup.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kAppFolder = QStringLiteral(GPR_APP_FOLDER);

class PanelProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
};

int runTool(const QString& program, const QStringList& arguments, QString* out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return -1;
    if (out)
        *out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// GeoConvert's easting and northing of a point in a zone ("32n").
QPointF geoConvert(double lon, double lat, const QString& zone)
{
    QProcess process;
    process.start("GeoConvert", {"-u", "-z", zone, "-p", "3"});
    process.waitForStarted(10000);
    process.write(QString("%1 %2\n").arg(lat, 0, 'f', 12).arg(lon, 0, 'f', 12).toLatin1());
    process.closeWriteChannel();
    process.waitForFinished(10000);
    const QStringList words = QString::fromLatin1(process.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    return words.size() >= 3 ? QPointF(words[1].toDouble(), words[2].toDouble()) : QPointF();
}

// The files of every case, made once: rasters by gdal_translate, vector
// files by ogr2ogr from GeoJSON, and a GML file written by hand whose second
// layer has no system.
class LayerFiles {
public:
    LayerFiles()
    {
        raster("ortho_a.tif", Qt::red, 500000, 5000400, 500400, 5000000, "EPSG:32632");
        raster("ortho_b.tif", Qt::green, 500000, 5000400, 500400, 5000000, "EPSG:32632");
        raster("ortho_c.tif", Qt::blue, 500000, 5000400, 500400, 5000000, "EPSG:32632");
        raster("geo.tif", Qt::yellow, 9.1, 45.6, 9.3, 45.4, "EPSG:4326");
        raster("plain.tif", Qt::red, 0, 400, 400, 0, "");
        raster("arctic.tif", Qt::red, 19.9, 85.1, 20.1, 84.9, "EPSG:4326");
        vector("pipes.kml", "[[9.1,45.4],[9.3,45.6]]", {});
        vector("polar.kml", "[[19.9,85.4],[20.1,85.6]]", {});
        vector("cables.shp", "[[500100,5000100],[500300,5000300]]", {"-a_srs", "None"});
        QFile::remove(path("cables.prj"));
        QFile gml(path("mixed.gml"));
        gml.open(QIODevice::WriteOnly);
        gml.write(R"(<?xml version="1.0" encoding="utf-8" ?>
<ogr:FeatureCollection xmlns:ogr="http://ogr.maptools.org/" xmlns:gml="http://www.opengis.net/gml">
  <gml:featureMember><ogr:pipes fid="pipes.0"><ogr:geometryProperty><gml:Point srsName="EPSG:4326">
    <gml:coordinates>9.2,45.5</gml:coordinates></gml:Point></ogr:geometryProperty></ogr:pipes></gml:featureMember>
  <gml:featureMember><ogr:cables fid="cables.0"><ogr:geometryProperty><gml:Point>
    <gml:coordinates>500,600</gml:coordinates></gml:Point></ogr:geometryProperty></ogr:cables></gml:featureMember>
</ogr:FeatureCollection>
)");
    }
    QString path(const QString& name) const { return QDir(QDir(_dir.path()).canonicalPath()).filePath(name); }
    QString folder() const { return QDir(_dir.path()).canonicalPath(); }

private:
    void raster(const char* name, const QColor& colour, double west, double north, double east, double south,
                const QString& srs)
    {
        QImage picture(40, 40, QImage::Format_RGB888);
        picture.fill(colour);
        const QString png = path(QString(name) + ".png");
        picture.save(png);
        QStringList args = {"-q", "-of", "GTiff", "-a_ullr", QString::number(west, 'f', 9),
                            QString::number(north, 'f', 9), QString::number(east, 'f', 9),
                            QString::number(south, 'f', 9)};
        if (!srs.isEmpty())
            args << "-a_srs" << srs;
        args << png << path(name);
        EXPECT_EQ(runTool("gdal_translate", args), 0) << name;
    }
    void vector(const char* name, const char* points, const QStringList& options)
    {
        const QString source = path(QString(name) + ".geojson");
        QFile json(source);
        json.open(QIODevice::WriteOnly);
        json.write(QString(R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"Color":"FF8000"},)"
                           R"("geometry":{"type":"MultiPoint","coordinates":%1}}]})")
                       .arg(points)
                       .toUtf8());
        json.close();
        EXPECT_EQ(runTool("ogr2ogr", QStringList{path(name), source} + options), 0) << name;
    }

    QTemporaryDir _dir;
};

// An application folder of the test's own: the build's "nad" and "drivers"
// folders, and the six tile-source descriptions with their tiles fetched
// from a local tile server.
class MapFolder {
public:
    explicit MapFolder(quint16 port)
    {
        QFile::link(QDir(kAppFolder).filePath("nad"), QDir(_dir.path()).filePath("nad"));
        QFile::link(QDir(kAppFolder).filePath("drivers"), QDir(_dir.path()).filePath("drivers"));
        for (const QString& name : QDir(kAppFolder).entryList({"*.xml"}, QDir::Files)) {
            QFile shipped(QDir(kAppFolder).filePath(name));
            shipped.open(QIODevice::ReadOnly);
            QString text = QString::fromUtf8(shipped.readAll());
            text.replace(QRegularExpression("<Service name=\"[^\"]*\">"), "<Service name=\"TMS\">");
            text.replace(QRegularExpression("<ServerUrl>[^<]*</ServerUrl>"),
                         QString("<ServerUrl>http://127.0.0.1:%1/%2/${z}/${x}/${y}.png</ServerUrl>")
                             .arg(port)
                             .arg(QFileInfo(name).completeBaseName()));
            QFile copy(QDir(_dir.path()).filePath(name));
            copy.open(QIODevice::WriteOnly);
            copy.write(text.toUtf8());
        }
    }
    std::wstring folder() const { return QDir(_dir.path()).absolutePath().toStdWString(); }
    std::wstring cache() const { return QDir(_dir.path()).filePath("cache").toStdWString(); }
    std::wstring nad() const { return QDir(_dir.path()).filePath("nad/").toStdWString(); }

private:
    QTemporaryDir _dir;
};

// A project whose map stack runs over the test's application folder.
struct MappedProject {
    explicit MappedProject(const MapFolder& folder, int zone = 0, int positioning = -1)
    {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(project.cartographyManager()->init(folder.folder(), folder.cache()));
        EXPECT_TRUE(project.layerStore()->init(folder.nad(), folder.nad(), folder.nad(), folder.nad()));
        if (zone)
            project.setUTMZone(new CoreRT::UtmProjection(static_cast<uint32_t>(zone)));
        testing::internal::GetCapturedStdout();
        if (positioning >= 0)
            project.setPositioningSystem(AppSteward::PositioningSystem::createByType(positioning));
    }
    int zone() const
    {
        return project.getSRS().hasProjection() ? static_cast<int>(project.getSRS().projection()->EPSGCode()) : 0;
    }
    PanelProject project;
};

// Answers the panel's modal dialogs as they show: the file chooser with the
// given files, the coordinate system picker with a code (or Cancel), the web
// map choice with a service; message boxes are recorded and closed.
class Operator : public QObject {
public:
    QStringList files;
    int pick = 0;  // -1: Cancel
    QString service;
    QStringList messages;
    bool pickerShown = false;
    bool searchShown = false;

    Operator()
    {
        connect(&_timer, &QTimer::timeout, this, [this] { answer(); });
        _timer.start(20);
    }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog is answered once; a later one may take the same address.
        if (!modal || modal->property("answered").toBool())
            return;
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            modal->setProperty("answered", true);
            QStringList quoted;
            for (const QString& f : files)
                quoted << "\"" + QFileInfo(f).fileName() + "\"";
            chooser->setDirectory(QFileInfo(files.first()).absolutePath());
            TestSupport::chooseInFileDialog(chooser, quoted.join(' '));
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            modal->setProperty("answered", true);
            messages << box->windowTitle() + "|" + box->text();
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        } else if (auto* picker = qobject_cast<Scandor::SelectCRSDialog*>(modal)) {
            modal->setProperty("answered", true);
            pickerShown = true;
            if (pick <= 0) {
                QMetaObject::invokeMethod(picker, "reject", Qt::QueuedConnection);
                return;
            }
            auto* tree = picker->findChild<QTreeView*>("treeViewProjections");
            const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Scandor::SelectCRSDialog::CodeRole,
                                                               pick, 1, Qt::MatchExactly | Qt::MatchRecursive);
            if (!found.isEmpty())
                tree->selectionModel()->select(found.first(),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
        } else if (auto* choice = qobject_cast<Scandor::WMSDialog*>(modal)) {
            modal->setProperty("answered", true);
            auto* list = choice->findChild<QListView*>("listView");
            const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, service);
            if (!found.isEmpty())
                list->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect);
            QMetaObject::invokeMethod(choice, "accept", Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // The address search: nothing to find here.
            modal->setProperty("answered", true);
            searchShown = true;
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    }

    QTimer _timer;
};

class LayersPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files = new LayerFiles;
        tiles = new LocalTileServer(QColor(10, 200, 30));
        folder = new MapFolder(tiles->port());
        CoreRT::Projection::init(QDir(kAppFolder).filePath("nad/").toStdWString());
    }
    static void TearDownTestSuite()
    {
        delete folder;
        delete tiles;
        delete files;
    }
    void SetUp() override { QSettings().remove("Settings/Acquisition/LayersFolder"); }

    static LayerFiles* files;
    static LocalTileServer* tiles;
    static MapFolder* folder;
};

LayerFiles* LayersPanel::files = nullptr;
LocalTileServer* LayersPanel::tiles = nullptr;
MapFolder* LayersPanel::folder = nullptr;

QStringList rowNames(const Scandor::LayersModel* model)
{
    QStringList names;
    for (const Scandor::LayerItem& item : model->layers())
        names << item.name;
    return names;
}

TEST_F(LayersPanel, AddingFilesAsTheOperatorChoosesThem)
{
    struct Case {
        const char* name;
        int zone;         // the project's system before (0: none)
        int positioning;  // -1: none
        bool raster;
        QStringList files;
        int pick;  // the picker's answer (-1 Cancel); 0: never asked
        QList<bool> added;
        QStringList messages;  // "title|text"; %1 the first file
        QStringList rows;      // in the list's order: vector rows, then rasters newest first
        int zoneAfter;
    };
    const QString loading = "Loading error|An error occurred when loading '%1'";
    const Case cases[] = {
        {"three rasters at once: the first georeferences", 0, -1, true, {"ortho_a.tif", "ortho_b.tif", "ortho_c.tif"},
         0, {true, false, false}, {}, {"ortho_c", "ortho_b", "ortho_a"}, 32632},
        {"a first file without bounds stops the batch", 0, -1, true, {"plain.tif", "ortho_a.tif"}, 0, {}, {loading},
         {}, 0},
        {"a refused later file is passed over", 32632, -1, true, {"ortho_a.tif", "plain.tif", "ortho_c.tif"}, 0,
         {true, false}, {"Error loading raster file|CantCreateLayer"}, {"ortho_c", "ortho_a"}, 32632},
        {"a raster without system in a project with one", 32632, -1, true, {"plain.tif"}, 0, {},
         {"Error loading raster file|CantCreateLayer", loading}, {}, 32632},
        {"a raster of another zone joins the project's", 32633, -1, true, {"ortho_a.tif"}, 0, {true}, {},
         {"ortho_a"}, 32633},
        {"external positioning without a system yet", 0, 1, true, {"ortho_a.tif"}, 0, {},
         {"GPS error|Please check GPS connection.", loading}, {}, 0},
        {"external positioning with its system", 32632, 2, true, {"ortho_a.tif"}, 0, {true}, {}, {"ortho_a"}, 32632},
        {"a raster past 84 degrees gives no zone", 0, -1, true, {"arctic.tif"}, 0, {}, {loading}, {}, 0},
        {"a vector file with its system georeferences", 0, -1, false, {"pipes.kml"}, 0, {true}, {}, {"pipes"}, 32632},
        {"a vector file in a project with a system keeps it", 32633, -1, false, {"pipes.kml"}, 0, {true}, {},
         {"pipes"}, 32633},
        {"a vector file without system asks for one", 0, -1, false, {"cables.shp"}, 32632, {true}, {}, {"cables"},
         32632},
        {"... also in a project with a system", 32633, -1, false, {"cables.shp"}, 32632, {true}, {}, {"cables"},
         32633},
        {"the picker cancelled", 0, -1, false, {"cables.shp"}, -1, {}, {loading}, {}, 0},
        {"a read failure shows the negated code", 32632, -1, false, {"mixed.gml"}, 0, {},
         {"Error loading vector file|Unable to load selected file. ErrordCode: -6", loading}, {}, 32632},
        {"a polar vector file is refused", 0, -1, false, {"polar.kml"}, 0, {}, {loading}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MappedProject mapped(*folder, c.zone, c.positioning);
        QWidget host;
        Scandor::LayersWidget panel(&host, &mapped.project);
        QSignalSpy added(&panel, &Scandor::LayersWidget::layerAdded);
        Operator op;
        for (const QString& f : c.files)
            op.files << files->path(f);
        op.pick = c.pick;
        testing::internal::CaptureStdout();
        panel.findChild<QToolButton*>(c.raster ? "toolButtonAddRaster" : "toolButtonAddVector")->click();
        testing::internal::GetCapturedStdout();

        QList<bool> flags;
        for (const QList<QVariant>& signal : added)
            flags << signal.at(0).toBool();
        EXPECT_EQ(flags, c.added);
        QStringList expected;
        for (const QString& m : c.messages)
            expected << (m.contains("%1") ? m.arg(files->path(c.files.first())) : m);
        EXPECT_EQ(op.messages, expected);
        EXPECT_EQ(rowNames(panel.model()), c.rows);
        EXPECT_EQ(mapped.zone(), c.zoneAfter);
        EXPECT_EQ(op.pickerShown, c.pick != 0);
        EXPECT_EQ(QSettings().value("Settings/Acquisition/LayersFolder").toString(), files->folder());

        // Each row is a layer of its owner, and each layer a row.
        int rasters = 0, vectors = 0;
        for (const Scandor::LayerItem& row : panel.model()->layers()) {
            EXPECT_EQ(row.opacity, 100);
            EXPECT_TRUE(row.enabled);
            EXPECT_FALSE(row.webMap);
            if (row.raster) {
                ++rasters;
                EXPECT_GE(mapped.project.cartographyManager()->layerOpacity(CoreRT::CartographyManager::makeID(row.layerId)),
                          1.0);
                continue;
            }
            ++vectors;
            const auto layer = mapped.project.layerStore()->layer(static_cast<uint32_t>(row.layerId));
            ASSERT_TRUE(layer);
            EXPECT_GT(layer->group()->objectCount(), 0u);
            EXPECT_EQ(layer->epsg(), c.pick > 0 ? c.pick : 0) << "the chosen code is the file's own";
            EXPECT_EQ(QString::fromStdWString(layer->filename()), row.file);
        }
        EXPECT_EQ(rasters, static_cast<int>(mapped.project.cartographyManager()->layers().size()));
        EXPECT_EQ(vectors, static_cast<int>(mapped.project.layerStore()->layers().size()));
    }
}

TEST_F(LayersPanel, AFirstLayerGivesTheUtmCornersOfItsExtent)
{
    const struct {
        const char* file;
        bool raster;
        double west, south, east, north;  // degrees
        const char* zone;
    } cases[] = {
        {"geo.tif", true, 9.1, 45.4, 9.3, 45.6, "32n"},
        {"pipes.kml", false, 9.1, 45.4, 9.3, 45.6, "32n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MappedProject mapped(*folder);
        QWidget host;
        Scandor::LayersWidget panel(&host, &mapped.project);
        Operator op;
        op.files << files->path(c.file);
        testing::internal::CaptureStdout();
        panel.findChild<QToolButton*>(c.raster ? "toolButtonAddRaster" : "toolButtonAddVector")->click();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(mapped.zone(), 32632);
        // The box of the four corners' UTM images.
        double w = 1e300, e = -1e300, s = 1e300, n = -1e300;
        for (double lon : {c.west, c.east})
            for (double lat : {c.south, c.north}) {
                const QPointF p = geoConvert(lon, lat, c.zone);
                w = std::min(w, p.x());
                e = std::max(e, p.x());
                s = std::min(s, p.y());
                n = std::max(n, p.y());
            }
        const CoreRT::Project::Bounds b = mapped.project.bounds();
        EXPECT_NEAR(b.left, w, 0.5);
        EXPECT_NEAR(b.right, e, 0.5);
        EXPECT_NEAR(b.bottom, s, 0.5);
        EXPECT_NEAR(b.top, n, 0.5);
    }
}

TEST_F(LayersPanel, RowsOfTheLayersAProjectHoldsSwitchingAndFading)
{
    MappedProject mapped(*folder, 32632);
    CoreRT::CartographyManager* maps = mapped.project.cartographyManager();
    testing::internal::CaptureStdout();
    int first = -1, second = -1;
    ASSERT_TRUE(maps->openLayer(files->path("ortho_a.tif").toStdString(), "ortho_a", false, &first));
    ASSERT_TRUE(maps->openLayer(files->path("ortho_b.tif").toStdString(), "ortho_b", false, &second));
    ASSERT_GE(mapped.project.layerStore()->addLayer(files->path("pipes.kml").toStdWString(), 32632, 0), 0);
    testing::internal::GetCapturedStdout();

    QWidget host;
    Scandor::LayersWidget panel(&host, &mapped.project);
    const QList<Scandor::LayerItem> rows = panel.model()->layers();
    ASSERT_EQ(rows.size(), 3);
    // Keys in loading order (the manager's first), the vector row listed first.
    EXPECT_EQ(rows[0].name, "pipes");
    EXPECT_EQ(rows[0].key, 2);
    EXPECT_EQ(rows[1].key, 1);
    EXPECT_EQ(rows[1].layerId, second);
    EXPECT_EQ(rows[2].key, 0);
    EXPECT_EQ(rows[2].layerId, first);
    EXPECT_TRUE(rows[2].raster);

    // Switched off, a raster is transparent; a new opacity waits until it is on.
    const std::string id = CoreRT::CartographyManager::makeID(first);
    Scandor::LayersModel* model = panel.model();
    QMetaObject::invokeMethod(&panel, "layerEnabled", Q_ARG(int, 0), Q_ARG(bool, false));
    model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(maps->layerOpacity(id), 0.0);
    model->setData(model->index(2, 2), 40, Qt::EditRole);
    QMetaObject::invokeMethod(&panel, "layerOpacityChanged", Q_ARG(int, 0), Q_ARG(int, 40));
    EXPECT_EQ(maps->layerOpacity(id), 0.0);
    QMetaObject::invokeMethod(&panel, "layerEnabled", Q_ARG(int, 0), Q_ARG(bool, true));
    model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_DOUBLE_EQ(maps->layerOpacity(id), 0.4);
    QMetaObject::invokeMethod(&panel, "layerOpacityChanged", Q_ARG(int, 0), Q_ARG(int, 70));
    EXPECT_DOUBLE_EQ(maps->layerOpacity(id), 0.7);

    // Removing every row empties both owners; the next layer is a first one again.
    auto* view = panel.findChild<QTreeView*>("treeView");
    auto* remove = panel.findChild<QToolButton*>("toolButtonRemove");
    QSignalSpy added(&panel, &Scandor::LayersWidget::layerAdded);
    while (panel.model()->rowCount() > 0) {
        view->selectionModel()->select(panel.model()->index(0, 1),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QMetaObject::invokeMethod(&panel, "on_treeView_clicked", Q_ARG(QModelIndex, panel.model()->index(0, 1)));
        remove->click();
    }
    EXPECT_TRUE(maps->layers().empty());
    EXPECT_EQ(maps->layersCount(), 0);
    EXPECT_TRUE(mapped.project.layerStore()->layers().empty());
    EXPECT_FALSE(remove->isEnabled());
    Operator op;
    op.files << files->path("ortho_c.tif");
    testing::internal::CaptureStdout();
    panel.findChild<QToolButton*>("toolButtonAddRaster")->click();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(added.count(), 1);
    EXPECT_TRUE(added.at(0).at(0).toBool());
}

TEST_F(LayersPanel, AWebMapIsARowWhoseTilesComeFromItsDescription)
{
    MappedProject mapped(*folder, 32632);
    QWidget host;
    Scandor::LayersWidget panel(&host, &mapped.project);
    QSignalSpy added(&panel, &Scandor::LayersWidget::layerAdded);
    Operator op;
    op.service = "Open Street Map";
    const int before = tiles->paths().size();
    testing::internal::CaptureStdout();
    panel.findChild<QToolButton*>("toolButtonAddWMS")->click();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Added layer Open Street Map [EPSG: 3857]"), std::string::npos) << console;
    ASSERT_EQ(panel.model()->rowCount(), 1);
    const Scandor::LayerItem row = panel.model()->layers()[0];
    EXPECT_EQ(row.name, "Open Street Map");
    EXPECT_EQ(row.file, "openstreetmap.xml") << "the bare name, resolved beside the program";
    EXPECT_TRUE(row.webMap);
    EXPECT_TRUE(row.raster);
    ASSERT_EQ(added.count(), 1);
    EXPECT_TRUE(added.at(0).at(0).toBool());
    const std::vector<CoreRT::CartographyManager::Layer> layers = mapped.project.cartographyManager()->layers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].file, "openstreetmap.xml");
    EXPECT_TRUE(layers[0].wms);
    // A picture of a kilometre around Milan in the project's zone is made
    // of that service's tiles, fetched from the local server.
    CoreRT::CartographyManager* maps = mapped.project.cartographyManager();
    maps->update(64, 64, 5039000, 516000, 5038000, 515000);
    std::vector<unsigned char> picture(2048 * 1024 * 4);
    ASSERT_TRUE(maps->copyData(picture.data()));
    ASSERT_EQ(maps->currentSize().width, 64);
    const unsigned char* centre = &picture[(32 * 64 + 32) * 4];
    EXPECT_EQ(QColor(centre[0], centre[1], centre[2], centre[3]), QColor(10, 200, 30));
    const QStringList fetched = tiles->paths().mid(before);
    ASSERT_FALSE(fetched.isEmpty());
    for (const QString& path : fetched)
        EXPECT_TRUE(path.contains(QRegularExpression("^/openstreetmap/\\d+/\\d+/\\d+\\.png$"))) << path.toStdString();

    // Without a system the address search asks where; cancelled, nothing is added.
    MappedProject bare(*folder);
    Scandor::LayersWidget second(&host, &bare.project);
    Operator again;
    again.service = "Google Street";
    second.findChild<QToolButton*>("toolButtonAddWMS")->click();
    EXPECT_TRUE(again.searchShown);
    EXPECT_EQ(second.model()->rowCount(), 0);
    EXPECT_TRUE(again.messages.isEmpty());
}

}  // namespace
