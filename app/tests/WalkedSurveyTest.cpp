// A survey walked as scripts/run offers it: the shipped radar against the
// simulated cart at its walking pace over its pipes, a minute without a stop,
// then what the views showed and what the survey file says.

#include "AcquisitionTestSupport.h"
#include "AcquisitionWindow.h"
#include "ProgramRun.h"
#include "ViewControlWidget.h"

#include <CoreRT/Application.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Scene.h>
#include <CoreRT/ToggleButtonWidget.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/Tomography.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QGLWidget>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <set>

using namespace ScandorTest;
using namespace AcquisitionTest;

namespace {

QImage frameOf(Scandor::AcquisitionWindow& window, const QString& title)
{
    for (const auto& view : window.views())
        if (view.title == title)
            return view.frame->findChild<QtFwk::GLGraphicsView*>()->glWidget()->grabFrameBuffer();
    return QImage();
}

double pixelDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The grey levels of the picture's pixels that are neither the view's
// background nor its frame: the plan view's slice.
std::set<int> greyLevels(const QImage& picture)
{
    std::set<int> levels;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QRgb c = picture.pixel(x, y);
            if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))
                levels.insert(qRed(c));
        }
    return levels;
}

}  // namespace

TEST(WalkedSurvey, AMinuteOverTheSimulatedPipes)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    const int seconds = qEnvironmentVariableIsSet("WALKED_SURVEY_SECONDS")
                            ? qEnvironmentVariableIntValue("WALKED_SURVEY_SECONDS")
                            : 60;
    ProgramFolders folders;
    LinkRadarScope link;
    // The unit as scripts/run starts it.
    GPRSim::UnitSettings settings;
    settings.traceRate = 30;
    settings.windowNs = 40;
    settings.frequencyMHz = 600;
    auto unit = std::make_unique<GPRSim::SimulatedUnit>(settings);
    CoreRT::Application& application = *CoreRT::Application::_sharedThis;
    auto configuration = shippedConfiguration(application, unit->port());
    ASSERT_NE(configuration, nullptr);
    QTemporaryDir surveys;
    const QString folder = surveys.path() + QStringLiteral("/Survey_A");
    CoreRT::ProjectAcquisition* project = newProject(configuration, folder);
    ASSERT_TRUE(programRadar(project, 20000)) << project->errorMessage();

    QWidget previous;
    previous.show();
    auto* window = new Scandor::AcquisitionWindow(nullptr, Qt::WindowFlags());
    QPointer<Scandor::AcquisitionWindow> alive(window);
    window->setProperty("PrevWin", QVariant::fromValue(static_cast<void*>(&previous)));
    window->setProject(project);
    ASSERT_TRUE(window->init());
    window->resize(1200, 900);
    window->show();
    previous.hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    BoxAnswers boxes;
    auto* button = startStop(*window);
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(project->isAcquisitionRunning());
    QDeadlineTimer walk(seconds * 1000);
    while (!walk.hasExpired() && boxes.seen.isEmpty() && project->isAcquisitionRunning())
        spin(200);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(project->isAcquisitionRunning()) << "stopped before " << seconds << " s";

    const QString shot = qEnvironmentVariable("WALKED_SURVEY_SCREENSHOT");
    if (!shot.isEmpty())
        window->screen()->grabWindow(0).save(shot);

    // The two B-scans show two channels: different pictures.
    const QImage shallow = frameOf(*window, QStringLiteral("Shallow"));
    const QImage deep = frameOf(*window, QStringLiteral("Deep"));
    ASSERT_FALSE(shallow.isNull());
    ASSERT_FALSE(deep.isNull());
    const int width = std::min(shallow.width(), deep.width());
    const int height = std::min(shallow.height(), deep.height());
    int differing = 0, compared = 0;
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2, ++compared)
            if (pixelDistance(shallow.pixel(x, y), deep.pixel(x, y)) > 24)
                ++differing;
    EXPECT_GT(differing, compared / 50) << differing << " of " << compared << " pixels differ";

    // The plan view's slice is not one colour: the pipes stand out of the
    // ground as bright lines across the swath.
    const QImage map = frameOf(*window, QStringLiteral("Map"));
    ASSERT_FALSE(map.isNull());
    const std::set<int> levels = greyLevels(map);
    ASSERT_FALSE(levels.empty());
    EXPECT_GT(levels.size(), 30u) << "grey levels from " << *levels.begin() << " to " << *levels.rbegin();
    EXPECT_GT(*levels.rbegin() - *levels.begin(), 80);

    CoreRT::ProjectData* data = project->data();
    const long long started = project->startAcquisitionDate();
    button->click();
    ASSERT_TRUE(window->isStopped());
    EXPECT_TRUE(boxes.take().isEmpty());
    {
        // What the stopped window costs, for the record (not a limit): the
        // event loop left to wait on its own, as in the application.
        const std::clock_t before = std::clock();
        QEventLoop idle;
        QTimer::singleShot(5000, &idle, &QEventLoop::quit);
        idle.exec();
        std::cout << "stopped window: " << 100.0 * double(std::clock() - before) / CLOCKS_PER_SEC / 5.0
                  << " % of a core over 5 s" << std::endl;
    }
    if (!shot.isEmpty()) {
        window->screen()->grabWindow(0).save(QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-stopped.png")));
    }
    if (const AppSteward::Tomography* slice = data->getTomography())
        std::cout << "depth slice: " << slice->data()->firstSize() << " x " << slice->data()->secondSize()
                  << " cells" << std::endl;
    AppSteward::ChannelData* channel = data->getChannel(1);
    ASSERT_NE(channel, nullptr);
    channel->updateInfo(DataManager::RawData);
    const double travelled = channel->tMax() - channel->tMin();
    EXPECT_NEAR(travelled, 0.3 * seconds, 0.15 * seconds) << "a walking pace";

    // The file on disk: the end time and the swath's bounds.
    QFile svy(folder + QStringLiteral("/Survey_A.svy"));
    ASSERT_TRUE(svy.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&svy));
    const QDomElement survey = document.documentElement().firstChildElement(QStringLiteral("Survey"));
    const long long end = survey.attribute(QStringLiteral("EndTime")).toLongLong();
    EXPECT_GE(end, started + seconds - 1);
    EXPECT_EQ(end, project->endAcquisitionDate());
    const QDomElement bounds =
        survey.firstChildElement(QStringLiteral("Swaths")).firstChildElement(QStringLiteral("Bounds"));
    ASSERT_FALSE(bounds.isNull());
    const auto value = [&](const char* name) {
        return bounds.firstChildElement(QLatin1String(name)).text().toDouble();
    };
    const double extent = std::max(value("North") - value("South"), value("East") - value("West"));
    // All it recorded (the plan view keeps every tenth sweep: within ten
    // steps), and the cart's own length (0.3 m) at most beyond.
    EXPECT_GE(extent, travelled - 0.1);
    EXPECT_LE(extent, travelled + 0.3);

    window->close();
    spin(200);
    EXPECT_FALSE(alive);
}
