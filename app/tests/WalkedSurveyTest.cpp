// A survey walked as scripts/run offers it: the shipped radar against the
// simulated cart at its walking pace over its pipes, a minute without a stop,
// then what the views showed and what the survey file says.

#include "AcquisitionTestSupport.h"
#include "AcquisitionWindow.h"
#include "ProgramRun.h"
#include "ReviewWindow.h"
#include "ScandorMainWindow.h"
#include "TargetDialogAnswer.h"
#include "ViewControlWidget.h"

#include <CoreRT/Application.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/Scrollbar.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/ToggleButtonWidget.h>

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/ChannelData.h>
#include <AppSteward/Tomography.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <RadarSimulator/SimulatedUnit.h>
#include <TestSupport/FileDialogAnswer.h>

#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGLWidget>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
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

QtFwk::GLGraphicsView* viewOf(Scandor::AcquisitionWindow& window, const QString& title)
{
    for (const auto& view : window.views())
        if (view.title == title)
            return view.frame->findChild<QtFwk::GLGraphicsView*>();
    return nullptr;
}

QImage frameOf(Scandor::AcquisitionWindow& window, const QString& title)
{
    QtFwk::GLGraphicsView* view = viewOf(window, title);
    return view ? view->glWidget()->grabFrameBuffer() : QImage();
}

// Pointer events on a graphics view's viewport, at its pixels (top left).
void sendMouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The operator drags the B-scan's scroll-bar thumb from `from` to `to`
// (pixels along the bar, the bar's left end at 0).
void dragThumb(QtFwk::GLGraphicsView* view, int from, int to)
{
    QWidget* viewport = view->viewport();
    const int y = viewport->height() - 9;
    sendMouse(viewport, QEvent::MouseMove, QPoint(from, y), Qt::NoButton, Qt::NoButton);
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(from, y), Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, QPoint((from + to) / 2, y), Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, QPoint(to, y), Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(to, y), Qt::LeftButton, Qt::NoButton);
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
    // The radar's configuration beside the data, as the new-survey road
    // leaves it for the review.
    ASSERT_TRUE(application.saveRadarConfiguration((folder + QStringLiteral("/Data/")).toStdWString(),
                                                   configuration, true));
    ASSERT_TRUE(programRadar(project, 20000)) << project->errorMessage();
    // A soak run can shrink the engine's sample cache, so that a long walk
    // shows the memory with the cache full.
    if (qEnvironmentVariableIsSet("WALKED_SURVEY_SAMPLE_CACHE_MIB"))
        project->engine()->setSampleCacheSize(std::size_t(qEnvironmentVariableIntValue("WALKED_SURVEY_SAMPLE_CACHE_MIB"))
                                              << 20);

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
    QDeadlineTimer halfway(seconds * 500);
    bool placed = false;
    while (!walk.hasExpired() && boxes.seen.isEmpty() && project->isAcquisitionRunning()) {
        spin(200);
        if (placed || !halfway.hasExpired())
            continue;
        // Halfway, a target picked on the shallow B-scan, its velocity
        // fitted in the dialog.
        placed = true;
        boxes.dialog = [](QDialog* dialog) { return answerTargetDialog(dialog, QStringLiteral("Pipe"), 10.5); };
        window->findChild<QToolButton*>(QStringLiteral("toolButtonMarker"))->setChecked(true);
        QWidget* viewport = viewOf(*window, QStringLiteral("Shallow"))->viewport();
        const QPoint at(viewport->width() / 2, viewport->height() / 2);
        sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(boxes.dialogs.size(), 1) << "the target dialog";
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    const CoreRT::Target* placedTarget = CoreRT::TargetManager::targets().begin()->second;
    ASSERT_EQ(placedTarget->markers().size(), 1u);
    const double targetAt = placedTarget->markers().front()->tCoord();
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

    // Opened from the main window as the operator does: the target at the
    // velocity fitted for it, and the B-scan scrolled to it.
    boxes.take();  // the closing window's word that all was saved
    CoreRT::TargetManager::reset();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Scandor::ScandorMainWindow main(nullptr, Qt::WindowFlags());
    main.show();
    boxes.dialog = [&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files)
            return false;
        TestSupport::chooseInFileDialog(files, svy.fileName());
        dialog->accept();
        return true;
    };
    main.openProject();
    Scandor::ReviewWindow* review = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Scandor::ReviewWindow*>(widget))
            review = found;
    ASSERT_NE(review, nullptr);
    const QStringList opening = boxes.take();
    EXPECT_TRUE(opening.isEmpty()) << opening.join(QLatin1Char('\n')).toStdString();
    spin(500);
    EXPECT_NEAR(review->project()->data()->propagationVelocity().asM_S(), 1.05e8, 1e4);
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    const CoreRT::Target* reviewed = CoreRT::TargetManager::targets().begin()->second;
    EXPECT_EQ(reviewed->name(), L"Pipe");
    ASSERT_EQ(reviewed->markers().size(), 1u);
    EXPECT_NEAR(reviewed->markers().front()->tCoord(), targetAt, 0.01);

    CoreRT::SceneBScan* shallowReview = nullptr;
    for (const auto& view : review->views())
        if (view.second.name == QLatin1String("Shallow"))
            shallowReview = dynamic_cast<CoreRT::SceneBScan*>(view.second.viewControl->scene);
    ASSERT_NE(shallowReview, nullptr);
    CoreRT::Scrollbar* bar = shallowReview->scrollbar();
    ASSERT_NE(bar, nullptr);
    QtFwk::GLGraphicsView* reviewView = nullptr;
    for (QtFwk::GLGraphicsView* candidate : review->findChildren<QtFwk::GLGraphicsView*>())
        if (candidate->scene() == shallowReview)
            reviewView = candidate;
    ASSERT_NE(reviewView, nullptr);
    CoreRT::ProjectData* reviewData = review->project()->data();
    const auto shows = [&](double t) { return reviewData->minPosition() <= t && t <= reviewData->maxPosition(); };
    std::cout << "review opens on " << reviewData->minPosition() << " to " << reviewData->maxPosition()
              << " m of " << bar->range().first << " to " << bar->range().second << " m; the target at " << targetAt
              << " m" << std::endl;
    EXPECT_LT(reviewData->maxPosition() - reviewData->minPosition(), bar->range().second - bar->range().first)
        << "a minute's swath at one trace a pixel is longer than the view";
    // The thumb's centre dragged to the target's place along the bar.
    const int length = static_cast<int>(bar->boundingRect().width());
    const auto toPixels = [&](double t) {
        return static_cast<int>(std::lround((t - bar->range().first) / (bar->range().second - bar->range().first) * length));
    };
    // First away from the target, to the far end of the swath.
    const double farEnd = targetAt - bar->range().first > bar->range().second - targetAt ? bar->range().first
                                                                                        : bar->range().second;
    dragThumb(reviewView, toPixels(bar->rangePosition()), toPixels(farEnd));
    spin(200);
    EXPECT_FALSE(shows(targetAt)) << reviewData->minPosition() << " to " << reviewData->maxPosition();
    const QImage away = reviewView->glWidget()->grabFrameBuffer();
    dragThumb(reviewView, toPixels(bar->rangePosition()), toPixels(targetAt));
    spin(200);
    EXPECT_TRUE(shows(targetAt)) << reviewData->minPosition() << " to " << reviewData->maxPosition();
    EXPECT_NEAR(bar->rangePosition(), targetAt, 0.05 * (bar->range().second - bar->range().first));
    const QImage there = reviewView->glWidget()->grabFrameBuffer();
    EXPECT_NE(away, there) << "the picture moved with the thumb";
    if (!shot.isEmpty())
        review->screen()->grabWindow(0).save(QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-review.png")));
    review->close();
    spin(200);
}
