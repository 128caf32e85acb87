// The road of an assisted survey on a map, end to end, as the operator goes
// it with the mouse (the X server's pointer): "New Assisted Project...", a
// GeoTIFF from a folder outside the project added in the layers panel, a
// reference line drawn on it with the polyline tool, the grid laid, the
// radar programmed against the simulated unit, a minute of survey
// (simulated: the unit's clock runs six times faster), the acquisition
// closed, the survey opened again in review with the raster and the grid
// drawn, a marker placed on a B-scan and made a target, and the target
// exported to ESRI Shapefile, DXF and KML. The files are read back with
// ogrinfo: the target lies where the GeoTIFF puts the survey, in UTM 32 N
// for the Shapefile and the DXF and, through PROJ (gdaltransform), in WGS 84
// for the KML (near 9 E 45.15 N).
//
// The program's flows read the application folder (the radar
// configuration, the EPSG tables, the raster drivers, the fonts), so the
// road runs in a child: this program copied into an application folder of
// its own, whose configuration names the simulated unit this process runs.
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "TestGeoTiff.h"
#include "XServerPointer.h"

#include "AcquisitionWindow.h"
#include "AssistedProjectWindow.h"
#include "CreateTargetDialog.h"
#include "NextModalAnswer.h"
#include "ReviewWindow.h"
#include "ScandorMainWindow.h"
#include "ViewControlWidget.h"

#include <CoreRT/Application.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Marker.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/Scene.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <Framework/QtFwk/GLGraphicsView.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace ScandorTest;

namespace {

// The GeoTIFF: 400 m square in UTM zone 32 N about (500000, 5000000), near
// 9 E 45.15 N.
const double tifWest = 499800, tifNorth = 5000200, tifEast = 500200, tifSouth = 4999800;

QPoint centreOf(QToolBar* bar, QAction* action) { return ScandorTest::centreOf(bar->widgetForAction(action)); }

template <typename T>
T* topLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget))
            if (found->isVisible())
                return found;
    return nullptr;
}

QString run(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first point of the first feature ogrinfo lists: x, y.
bool firstPoint(const QString& listing, double& x, double& y)
{
    const QRegularExpression point(QStringLiteral("POINT Z? ?\\(([-0-9.e+]+) ([-0-9.e+]+)"));
    const QRegularExpressionMatch match = point.match(listing);
    if (!match.hasMatch())
        return false;
    x = match.captured(1).toDouble();
    y = match.captured(2).toDouble();
    return true;
}

}  // namespace

// In the child, in its own application folder.
TEST(AssistedRoadChild, DISABLED_FromAMapToTheExportedTarget)
{
    ASSERT_TRUE(privateXServerProblem().empty()) << privateXServerProblem();
    XServerPointer pointer;
    ASSERT_TRUE(pointer.why().empty()) << pointer.why();
    ProgramFolders folders;
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    application->localeSettings().setDistanceUnits(CoreRT::Distance::meters());
    application->localeSettings().setDepthUnits(CoreRT::Distance::meters());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir maps;
    const QString tif = writeTestGeoTiff(maps.path(), tifWest, tifNorth, tifEast, tifSouth);
    ASSERT_FALSE(tif.isEmpty());
    const QStringList mapsBefore = QDir(maps.path()).entryList(QDir::Files);

    Scandor::ScandorMainWindow main(nullptr, Qt::WindowFlags());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    // The assisted setup: the map, the line, the grid, the programming.
    bool assisted = false;
    AppTest::onNextModal([&](QWidget* modal) {
        auto* window = qobject_cast<AssistedProjectWindow*>(modal);
        ASSERT_NE(window, nullptr) << modal->metaObject()->className();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        waitWithEvents([] { return false; }, 300);
        AppTest::onNextModal([&](QWidget* chooser) {
            auto* files = qobject_cast<QFileDialog*>(chooser);
            ASSERT_NE(files, nullptr);
            files->setDirectory(maps.path());
            TestSupport::chooseInFileDialog(files, QStringLiteral("\"ortho.tif\""));
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        // The layers panel opens with its arrow, then takes the raster.
        auto* addRaster = window->findChild<QToolButton*>(QStringLiteral("toolButtonAddRaster"));
        if (!addRaster->isVisible())
            pointer.click(centreOf(window->findChild<QToolButton*>(QStringLiteral("toolButtonToggle"))));
        ASSERT_TRUE(waitWithEvents([&] { return addRaster->isVisible(); }, 5000)) << "the layers panel stays shut";
        waitWithEvents([] { return false; }, 200);
        pointer.click(centreOf(addRaster));
        waitWithEvents([] { return false; }, 500);
        QToolBar* bar = window->drawingToolBar();
        QAction* polyLine = bar->actions().at(2);
        pointer.click(centreOf(bar, polyLine));
        ASSERT_TRUE(polyLine->isChecked());
        QWidget* viewport = window->findChild<QtFwk::GLGraphicsView*>()->viewport();
        const QRect map = screenRect(viewport);
        pointer.click(map.topLeft() + QPoint(map.width() / 3, map.height() / 2));
        pointer.click(map.topLeft() + QPoint(map.width() * 2 / 3, map.height() / 2));
        waitWithEvents([] { return false; }, 300);
        auto* done = window->findChild<QToolButton*>(QStringLiteral("toolButtonDone"));
        ASSERT_TRUE(done->isEnabled());
        pointer.click(centreOf(done));
        auto* ok = window->findChild<QToolButton*>(QStringLiteral("toolButtonOk"));
        ASSERT_TRUE(ok->isEnabled()) << "Start survey after Done";
        assisted = true;
        // The programming dialog ends by itself once the unit is programmed.
        pointer.click(centreOf(ok));
    });
    main.newAssistedProject();
    ASSERT_TRUE(assisted);
    auto* acquisition = topLevel<Scandor::AcquisitionWindow>();
    ASSERT_NE(acquisition, nullptr) << "no acquisition window after the assisted setup";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(acquisition));
    CoreRT::ProjectAcquisition* project = acquisition->project();
    const QString folder = QString::fromStdWString(project->folder());
    const QString svy = folder + QLatin1Char('/') + QString::fromStdWString(project->name()) + QStringLiteral(".svy");
    EXPECT_FALSE(tif.startsWith(folder)) << "the map lies outside the project";

    // A minute of survey: started and stopped with the mouse.
    auto* startStop = acquisition->findChild<QWidget*>(QStringLiteral("toggleButtonStartStop"));
    pointer.click(centreOf(startStop));
    ASSERT_TRUE(project->isAcquisitionRunning());
    waitWithEvents([] { return false; }, 10500);
    pointer.click(centreOf(startStop));
    ASSERT_TRUE(waitWithEvents([&] { return !project->isAcquisitionRunning(); }, 10000));
    const std::shared_ptr<CoreRT::Track> track = project->trackManager()->tracks().rbegin()->second;
    EXPECT_EQ(track->type(), CoreRT::Track::Longitudinal) << "along the reference line";
    EXPECT_EQ(track->gridIndex(), 0);
    const glm::box3 placed = project->trackManager()->boundingBox();
    EXPECT_GT(placed.min.x, tifWest - 200);
    EXPECT_LT(placed.max.y, tifNorth + 200) << "the swath lies on the map, in UTM";
    // Closed with the tool bar's Exit: its question answered Yes.
    AppTest::onNextModal([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    QToolBar* acquisitionBar = acquisition->findChild<QToolBar*>(QStringLiteral("toolBar"));
    pointer.click(centreOf(acquisitionBar, acquisition->findChild<QAction*>(QStringLiteral("actionExit"))));
    ASSERT_TRUE(waitWithEvents([&] { return main.isVisible(); }, 10000));
    {
        QFile file(svy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral(">%1</Layer>").arg(tif))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("GridIndex=\"0\""))) << text.toStdString();
    }

    // Opened again in review: no layer left out, the raster and the grid
    // under the swath.
    AppTest::onNextModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr) << modal->metaObject()->className();
        TestSupport::chooseInFileDialog(files, svy);
        static_cast<QDialog*>(files)->accept();
    });
    main.openProject();
    auto* review = topLevel<Scandor::ReviewWindow>();
    ASSERT_NE(review, nullptr) << "the survey did not open";
    EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr) << "a layer was left out";
    CoreRT::Scene* map = nullptr;
    CoreRT::Scene* shallow = nullptr;
    for (const auto& view : review->views()) {
        if (view.second.name == QLatin1String("Map"))
            map = view.second.viewControl->scene;
        if (view.second.name == QLatin1String("Shallow"))
            shallow = view.second.viewControl->scene;
    }
    ASSERT_TRUE(map && shallow);
    QtFwk::GLGraphicsView* mapView = nullptr;
    QtFwk::GLGraphicsView* shallowView = nullptr;
    for (QtFwk::GLGraphicsView* view : review->findChildren<QtFwk::GLGraphicsView*>()) {
        if (view->scene() == map)
            mapView = view;
        if (view->scene() == shallow)
            shallowView = view;
    }
    ASSERT_TRUE(mapView && shallowView);
    // The raster is magenta, the grid's lines dark blue.
    int magenta = 0, grid = 0;
    const auto countMap = [&] {
        const QImage picture = XServerPointer::grab(screenRect(mapView->viewport()));
        magenta = grid = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                magenta += c.red() > 200 && c.green() < 60 && c.blue() > 200;
                grid += c.red() < 40 && c.green() < 40 && c.blue() > 90 && c.blue() < 170;
            }
        return magenta > 500 && grid > 50;
    };
    EXPECT_TRUE(waitWithEvents(countMap, 15000)) << magenta << " raster and " << grid << " grid pixels";

    // A marker on the Shallow B-scan, made the target "Pipe".
    pointer.click(centreOf(review->findChild<QToolButton*>(QStringLiteral("toolButtonMarker"))));
    const QRect bscan = screenRect(shallowView->viewport());
    const QRect data = greyBlock(XServerPointer::grab(bscan));
    ASSERT_FALSE(data.isEmpty()) << "no B-scan on the screen";
    const QPoint onData = data.center();
    AppTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<Scandor::CreateTargetDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxName"))->setEditText(QStringLiteral("Pipe"));
        pointer.click(centreOf(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))));
    });
    pointer.click(bscan.topLeft() + onData);
    ASSERT_TRUE(waitWithEvents([] { return CoreRT::TargetManager::targets().size() == 1; }, 10000));
    const CoreRT::Marker* marker = CoreRT::TargetManager::targets().begin()->second->markers().front();
    const double x = marker->x(), y = marker->y();
    EXPECT_GT(x, tifWest);
    EXPECT_LT(x, tifEast);
    EXPECT_GT(y, tifSouth);
    EXPECT_LT(y, tifNorth);

    // Exported three times with "Save Targets".
    QToolBar* reviewBar = review->findChild<QToolBar*>(QStringLiteral("toolBar"));
    QAction* save = review->findChild<QAction*>(QStringLiteral("actionSave"));
    const QString exports = folder + QStringLiteral("/Exports/");
    struct Export {
        int format;
        const char* file;
    };
    for (const Export e : {Export{1, "Dataexport.shp"}, Export{2, "Dataexport.dxf"}, Export{3, "Dataexport.kml"}}) {
        SCOPED_TRACE(e.file);
        QString told;
        AppTest::onNextModal([&](QWidget* modal) {
            modal->findChild<QComboBox*>(QStringLiteral("comboBoxFormat"))->setCurrentIndex(e.format);
            AppTest::onNextModal([&](QWidget* box) {
                if (auto* message = qobject_cast<QMessageBox*>(box))
                    told = message->windowTitle();
                box->close();
            });
            pointer.click(centreOf(modal->findChild<QPushButton*>(QStringLiteral("pushButtonExport"))));
        });
        pointer.click(centreOf(reviewBar, save));
        waitWithEvents([&] { return !told.isEmpty(); }, 10000);
        EXPECT_EQ(told, QStringLiteral("Success"));
    }

    // Read back by OGR: in UTM 32 N where the marker lies, and in WGS 84
    // where PROJ puts that point.
    double fx = 0, fy = 0;
    ASSERT_TRUE(firstPoint(run("ogrinfo", {"-al", "-ro", exports + "Dataexport.shp"}), fx, fy));
    EXPECT_NEAR(fx, x, 1e-3);
    EXPECT_NEAR(fy, y, 1e-3);
    ASSERT_TRUE(firstPoint(run("ogrinfo", {"-al", "-ro", exports + "Dataexport.dxf"}), fx, fy));
    EXPECT_NEAR(fx, x, 1e-3);
    EXPECT_NEAR(fy, y, 1e-3);
    const QStringList lonLat =
        run("gdaltransform", {"-s_srs", "EPSG:32632", "-t_srs", "EPSG:4326", "-output_xy"},
            QStringLiteral("%1 %2\n").arg(x, 0, 'f', 4).arg(y, 0, 'f', 4).toUtf8())
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_EQ(lonLat.size(), 2);
    ASSERT_TRUE(firstPoint(run("ogrinfo", {"-al", "-ro", exports + "Dataexport.kml"}), fx, fy));
    EXPECT_NEAR(fx, lonLat[0].toDouble(), 1e-7);
    EXPECT_NEAR(fy, lonLat[1].toDouble(), 1e-7);
    EXPECT_NEAR(fx, 9.0, 0.01);
    EXPECT_NEAR(fy, 45.15, 0.01);
    std::printf("road target %.3f %.3f, KML %.7f %.7f\n", x, y, fx, fy);

    // The map was only read.
    EXPECT_EQ(QDir(maps.path()).entryList(QDir::Files), mapsBefore);
    review->close();
    deletedLater(QPointer<Scandor::ReviewWindow>(review));
}

TEST(AssistedRoad, AMapSurveyReopensAndExportsWhereItLies)
{
    if (!privateXServerProblem().empty())
        GTEST_SKIP() << "no X server of this program's own: " << privateXServerProblem();
    // The child's home, settings and caches are the test's.
    ProgramFolders folders;
    // A cart at 0.3 m/s, the shipped radar's window and frequency, six
    // simulated seconds per second.
    GPRSim::UnitSettings settings;
    settings.traceRate = 30;
    settings.windowNs = 40;
    settings.frequencyMHz = 600;
    settings.timeScale = 6;
    GPRSim::SimulatedUnit unit(settings);

    // The application folder: the build's, but a configuration that names
    // this unit.
    QTemporaryDir applicationFolder;
    const QString source = QStringLiteral(GPR_APP_FOLDER);
    for (const QString& entry : QDir(source).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("Config") && entry != QLatin1String("7310FX") &&
            !entry.startsWith(QLatin1String("gpr-"))) {
            ASSERT_TRUE(QFile::link(source + QLatin1Char('/') + entry, applicationFolder.filePath(entry)))
                << entry.toStdString();
        }
    }
    copyShippedConfiguration(applicationFolder.path());
    QFile config(applicationFolder.filePath("Config/Arcada.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(config.readAll());
    config.close();
    ASSERT_TRUE(text.contains(QStringLiteral("\"5000\"")));
    text.replace(QStringLiteral("\"5000\""), QStringLiteral("\"%1\"").arg(unit.port()));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(text.toUtf8());
    config.close();

    const QStringList said = runChildCase(applicationFolder.path(),
                                          QStringLiteral("AssistedRoadChild.DISABLED_FromAMapToTheExportedTarget"),
                                          {QStringLiteral("road "), QStringLiteral("[  FAILED")});
    std::printf("%s\n", said.join(QLatin1Char('\n')).toUtf8().constData());
    EXPECT_GT(unit.tracesSent(), 1000u) << "a minute of survey";
}
