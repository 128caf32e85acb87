// The review window over a survey of three swaths and two antenna arrays
// recorded in this test against the simulated acquisition unit over UDP and
// described by the program's own writer: loading on the loading thread while
// the views repaint, selection, the actions and view toggles, the marker
// flows, deleting, closing and saving, resuming, and the open flow of the
// main window. The views draw with OpenGL, so the cases need an X display
// (xvfb-run).
#include "ProgramRun.h"
#include "RecordedReviewSurvey.h"
#include <CoreTesting/ProjectSupport.h>
#include "ReviewWindow.h"
#include "ScandorMainWindow.h"
#include "ScandorProjectReader.h"
#include "ScandorProjectWriter.h"
#include "TargetDialogAnswer.h"
#include "TestGeoTiff.h"
#include "AcquisitionWindow.h"
#include "CreateTargetDialog.h"
#include "LayersModel.h"
#include "LayersWidget.h"
#include "LoadingThread.h"
#include "ModalAnswer.h"
#include "NextModalAnswer.h"

#include <CoreRT/Application.h>
#include <CoreRT/BScanGL.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Marker.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/Projection.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/Scene.h>
#include <CoreRT/SceneTomography.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/ToggleButtonWidget.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <Framework/Objects/VGroup.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <LayerPort/LayerPort.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <RadarSimulator/SimulatedUnit.h>

#include "ViewControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGLWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolBar>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <set>

using namespace ScandorTest;
using AppTest::ModalAnswer;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that
// compares contents first has to make sure that its reference is not empty.
QByteArray reviewFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null means either a failed read or a project that is not a ProjectReview. The reader's last
// error is copied out in both cases and also after success, so judge by the pointer and use the
// text for the failure message.
std::unique_ptr<CoreRT::ProjectReview> readSurvey(const QString& svy, std::wstring* error = nullptr)
{
    Scandor::ScandorProjectReader reader;
    std::unique_ptr<CoreRT::Project> project(reader.read(svy.toStdWString()));
    if (error)
        *error = reader.lastError();
    return std::unique_ptr<CoreRT::ProjectReview>(dynamic_cast<CoreRT::ProjectReview*>(project.release()));
}

// A review window whose create-target dialog is the test's: each run takes
// the next answer (accepted with a velocity and a target, or rejected) and
// keeps the scan it was given.
class ScriptedReviewWindow : public Scandor::ReviewWindow {
public:
    using ReviewWindow::ReviewWindow;

    // One scripted outcome of the dialog. The velocity is in metres per second, and an accepted
    // target passes to the window, which puts it into the TargetManager, so the test must not
    // delete it.
    struct Answer {
        bool accept;
        double velocity;
        CoreRT::Target* target;
    };
    // Used from the front, one for each run of the dialog; a test pushes its answer before it
    // calls the method that opens the dialog.
    std::vector<Answer> answers;
    std::vector<CoreRT::Scan*> scans;
    bool realDialog = false;  // the window's own create-target dialog

protected:
    // Replaces the modal dialog at the point where the window would run it. The scan is recorded
    // in every mode, then the real dialog runs or the next answer is written to the two output
    // parameters. With no answer left the result is Rejected, so an unexpected call neither blocks
    // the run nor makes a target.
    int runTargetDialog(CoreRT::Scan* scan, double& velocity, CoreRT::Target*& target) override
    {
        scans.push_back(scan);
        if (realDialog)
            return ReviewWindow::runTargetDialog(scan, velocity, target);
        if (answers.empty())
            return QDialog::Rejected;
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        velocity = answer.velocity;
        target = answer.target;
        return answer.accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// Answers the next modal widget as `answer` says, polling: never a queued
// call that could reach a later box.
bool answerModal(const std::function<bool(QWidget*)>& answer, int ms = 10000)
{
    bool answered = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (answered)
            return;
        if (QWidget* modal = QApplication::activeModalWidget())
            if (modal->isVisible() && answer(modal))
                answered = true;
    });
    timer.start();
    waitWithEvents([&] { return answered; }, ms);
    return answered;
}

// Clicks the box's button with that text or standard button.
std::function<bool(QWidget*)> clickBox(const QString& text)
{
    // Button texts may contain the mnemonic mark, so "&Yes" is compared as "Yes". A modal that is
    // no message box, or has no such button, gives false and stays open for whoever else handles
    // it. The text is captured by value because the function is called long after this one has
    // returned.
    return [text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == text) {
                button->click();
                return true;
            }
        return false;
    };
}

// Works on a private copy of the recorded survey, so a case may change, delete or replace its
// files. The cases call the window's methods directly and use open() to get a loaded window; at
// most one such window is tracked at a time.
class Review : public RecordedSurveyCase {
protected:
    void SetUp() override
    {
        if (reviewNeedsDisplay())
            GTEST_SKIP() << "the views draw with OpenGL: run under xvfb-run";
        copySurvey();
    }
    void TearDown() override
    {
        // The QPointer turns null when a case has closed or deleted its window, and deleting null
        // does nothing, so both endings are covered. The window goes before the targets are
        // cleared.
        delete window.data();
        clearTargets();
    }

    QString folder() const { return copy.path() + QStringLiteral("/Survey"); }
    QString svy() const { return folder() + QStringLiteral("/Survey.svy"); }

    // Read, constructed, initialised, loaded on the loading thread while the
    // GUI thread paints, shown, first swath selected, fitted: as opening does.
    // `prepare` changes the project read before the window is built.
    ScriptedReviewWindow* open(std::vector<int>* counts = nullptr,
                               const std::function<void(CoreRT::ProjectReview*)>& prepare = {})
    {
        std::wstring error;
        std::unique_ptr<CoreRT::ProjectReview> project = readSurvey(svy(), &error);
        EXPECT_TRUE(project) << QString::fromStdWString(error).toStdString();
        if (!project)
            return nullptr;
        // The callback runs after reading and before processing is initialised and the window is
        // built, so a change made here, such as a projection or a layer, is already there when the
        // window sets itself up.
        if (prepare)
            prepare(project.get());
        project->initProcessing();
        // The project passes to the window with release(); from here on the cases reach it through
        // review->project() and do not delete it.
        auto* review = new ScriptedReviewWindow(project.release(), nullptr, Qt::WindowFlags());
        window = review;
        // The window to return to is kept as a plain void pointer in a property, so nothing would
        // notice if it were destroyed. The member "previous" outlives the window because TearDown
        // deletes the window first.
        review->setProperty("PrevWin", QVariant::fromValue(static_cast<void*>(&previous)));
        EXPECT_TRUE(review->init());
        review->resize(1200, 900);
        review->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(review));
        // This object limits the connection to the present call: when it is destroyed, the lambda
        // can no longer write to the caller's vector. It lives in the GUI thread, so signals
        // emitted on the loading thread arrive through the event queue.
        QObject receiver;
        if (counts)
            QObject::connect(review, &Scandor::ReviewWindow::swathLoaded, &receiver,
                             [counts](int n) { counts->push_back(n); });
        Scandor::LoadingThread thread(nullptr, review);
        thread.start();
        // Events are processed while the other thread loads, so that the views repaint in the
        // middle of it. Waiting directly on the thread would block the GUI thread and leave that
        // overlap untested.
        waitWithEvents([&] { return thread.isFinished(); }, 20000);
        thread.wait();
        // The last swathLoaded signals may still be queued when the thread has ended. They are
        // delivered here, before the receiver goes out of scope and takes them with it.
        QCoreApplication::processEvents();
        const CoreRT::TrackManager* tracks = review->project()->trackManager();
        // The first key of the track map is the lowest swath number. A survey without tracks is
        // left without a selection.
        if (!tracks->isEmpty())
            review->selectSwath(static_cast<int>(tracks->tracks().begin()->first));
        review->fitScenes();
        return review;
    }

    static QAction* action(QWidget* review, const char* name)
    {
        return review->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Gives null for a name that no view has. The names used here are "Map", "Shallow" and "Deep";
    // ids are avoided because they follow from the survey's arrays and channels.
    static CoreRT::Scene* sceneNamed(const Scandor::ReviewWindow& review, const QString& name)
    {
        for (const auto& view : review.views())
            if (view.second.name == name)
                return view.second.viewControl->scene;
        return nullptr;
    }
    // The GL widget that draws `scene`; null when no view shows it.
    static QGLWidget* glWidgetOf(const Scandor::ReviewWindow& review, const CoreRT::Scene* scene)
    {
        for (QtFwk::GLGraphicsView* candidate : review.findChildren<QtFwk::GLGraphicsView*>())
            if (candidate->scene() == scene)
                return candidate->glWidget();
        return nullptr;
    }

    QWidget previous;
    QPointer<ScriptedReviewWindow> window;
};

}  // namespace

TEST_F(Review, LoadsEverySwathAndArrayAndFollowsTheChosenEntry)
{
    std::vector<int> counts;
    ScriptedReviewWindow* review = open(&counts);
    ASSERT_NE(review, nullptr);
    // One signal for each swath, carrying the number loaded so far and arriving in order. A signal
    // lost between the threads or sent twice would change this list.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));

    CoreRT::ProjectReview* project = review->project();
    const CoreRT::TrackManager* tracks = project->trackManager();
    ASSERT_EQ(tracks->trackCount(), 3);
    ASSERT_EQ(tracks->arrayCount(), 2);
    for (const auto& track : tracks->tracks()) {
        EXPECT_EQ(track.second->swaths().size(), 2u) << "track " << track.first;
        // One swath per array, each of its own array's channels.
        const std::shared_ptr<CoreRT::Swath> first = track.second->swath(1), second = track.second->swath(2);
        ASSERT_TRUE(first && second) << "track " << track.first;
        EXPECT_EQ(first->channelCount(), 2) << "track " << track.first;
        EXPECT_EQ(second->channelCount(), 1) << "track " << track.first;
        // Two swaths of one track that shared the same values would mean that loading one array
        // had overwritten or repeated the other.
        EXPECT_NE(first->values(), second->values()) << "track " << track.first;
    }
    EXPECT_EQ(sceneNamed(*review, QStringLiteral("Map"))->getArray(), 1);
    // Loading leaves the array of init and the lowest swath selected.
    EXPECT_EQ(tracks->currentArrayId(), 1);
    EXPECT_EQ(project->currentTrackID(), 1);
    QComboBox* selector = review->swathSelector();
    ASSERT_EQ(selector->count(), 3);
    EXPECT_EQ(selector->itemText(1).toStdString(), "Swath 2");
    EXPECT_EQ(selector->itemData(1, Qt::UserRole).toUInt(), 2u);
    EXPECT_EQ(selector->currentIndex(), 0);

    // The entry of swath 3 reloads both B-scans; the map shows its range.
    CoreRT::Scene* shallow = sceneNamed(*review, QStringLiteral("Shallow"));
    CoreRT::Scene* deep = sceneNamed(*review, QStringLiteral("Deep"));
    ASSERT_TRUE(shallow && deep);
    EXPECT_EQ(shallow->getChannel(), 1);
    EXPECT_EQ(deep->getChannel(), 2);
    // Changing the index makes the combo box emit its signal as a choice by the operator does, so
    // this goes through the window's own connection instead of calling selectSwath.
    selector->setCurrentIndex(2);
    EXPECT_EQ(project->currentTrackID(), 3);
    for (int channel : {1, 2}) {
        AppSteward::ChannelData* data = project->data()->getChannel(channel);
        ASSERT_NE(data, nullptr);
        // The channel's figures for the raw data are brought up to date before the sweep count is
        // read. More than 50 sweeps on both channels shows that the chosen swath reached each
        // B-scan.
        data->updateInfo(DataManager::RawData);
        EXPECT_GT(data->sweepCount(), 50) << "channel " << channel;
    }
    auto* map = dynamic_cast<CoreRT::SceneTomography*>(sceneNamed(*review, QStringLiteral("Map")));
    ASSERT_NE(map, nullptr);
    EXPECT_GT(project->data()->maxPosition(), project->data()->minPosition());
    EXPECT_DOUBLE_EQ(map->rangeEnd(), project->data()->maxPosition());

    // Selecting 0 (as around the report dialog) leaves the selector alone.
    review->selectSwath(0);
    EXPECT_EQ(selector->currentIndex(), 2);

    review->selectSwath(1);
    // The condition is never met, so this waits the full 600 ms while events run, which leaves the
    // views time to repaint swath 1 before the picture is taken.
    waitWithEvents([] { return false; }, 600);
    // Set this variable to a file path to keep a picture of the screen; when it is unset or empty,
    // nothing is written.
    const QString shot = qEnvironmentVariable("REVIEW_SCREENSHOT");
    if (!shot.isEmpty())
        review->screen()->grabWindow(0).save(shot);
    // The Shallow B-scan shows data: more than a handful of colours.
    QGLWidget* view = review->findChild<QGroupBox*>(QStringLiteral("frameAux1Curr"))
                          ->findChild<QtFwk::GLGraphicsView*>()
                          ->glWidget();
    const QImage picture = view->grabFrameBuffer();
    // One pixel in sixteen is sampled and the set keeps each colour once. A view with nothing but
    // background, axes and text has few colours, while radar data spreads over many shades.
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
}

TEST_F(Review, ActionsAndViewToggles)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);

    struct ActionRule {
        const char* name;
        bool enabled;
    };
    // Saved swaths and no assisted grid.
    for (const ActionRule& rule : {ActionRule{"actionCreate_Report", true}, ActionRule{"actionErase", true},
                                   ActionRule{"actionEdit_Coordinates", false}, ActionRule{"actionSelect_Swath", true},
                                   ActionRule{"actionToggle_Grid", true}, ActionRule{"actionSettings", true},
                                   ActionRule{"actionExit", true}, ActionRule{"actionResume", true},
                                   ActionRule{"actionSave", true}}) {
        QAction* found = action(review, rule.name);
        ASSERT_NE(found, nullptr) << rule.name;
        EXPECT_EQ(found->isEnabled(), rule.enabled) << rule.name;
    }
    // The selector sits just before "Select Swath" in the tool bar.
    const QList<QAction*> items = review->findChild<QToolBar*>(QStringLiteral("toolBar"))->actions();
    const int select = items.indexOf(action(review, "actionSelect_Swath"));
    // indexOf gives -1 for an action that is not in the tool bar, and 0 would leave no neighbour;
    // either way the index select - 1 used next would lie outside the list.
    ASSERT_GT(select, 0);
    EXPECT_EQ(review->findChild<QToolBar*>()->widgetForAction(items[select - 1]), review->swathSelector());
    // Picking swaths keeps "Edit Coordinates" off for a survey without grid.
    action(review, "actionSelect_Swath")->trigger();
    EXPECT_FALSE(action(review, "actionEdit_Coordinates")->isEnabled());
    // The action works as a switch: the first trigger began the picking of swaths and this one
    // ends it. Nothing was picked in between, so the current swath has to be the one from before.
    action(review, "actionSelect_Swath")->trigger();
    EXPECT_EQ(review->project()->currentTrackID(), 1) << "nothing picked: the current swath stays";
    // The recorded survey has no layers panel, so its frame stays empty.
    // LayersPanelForAPositionedSurvey covers the case in which the frame is filled.
    EXPECT_TRUE(review->findChild<QWidget*>(QStringLiteral("frameLayers"))->children().isEmpty());

    // Toggles: Shallow icons on the lower-id B-scan, all pressed at start.
    ASSERT_EQ(review->toggles().size(), 3u);
    for (const auto& toggle : review->toggles()) {
        EXPECT_TRUE(toggle.second->isChecked());
        EXPECT_EQ(toggle.second->toolTip().toStdString(),
                  "Toggle " + review->views().at(toggle.first).name.toStdString() + " channel");
    }
    // Toggles are stored by view id, so the name is first looked up among the views. The null
    // pointer is cast so that both returns of the lambda have the same type.
    const auto toggleOf = [&](const char* name) {
        for (const auto& view : review->views())
            if (view.second.name == QLatin1String(name))
                return review->toggles().at(view.first);
        return static_cast<ToggleButtonWidget*>(nullptr);
    };
    auto* splitterV = review->findChild<QSplitter*>(QStringLiteral("splitterV"));
    auto* mapBox = review->findChild<QGroupBox*>(QStringLiteral("frameTomography"));
    struct ToggleStep {
        const char* view;
        bool mapShown;
        bool bscansShown;
    };
    // Each step starts from the state the last one left. Map goes off and on again; Shallow goes
    // off, but the splitter stays because Deep is still shown; with Deep off as well no B-scan is
    // left and the splitter hides; Deep on brings it back while Shallow is still off.
    for (const ToggleStep& step : {ToggleStep{"Map", false, true}, ToggleStep{"Map", true, true},
                                   ToggleStep{"Shallow", true, true}, ToggleStep{"Deep", true, false},
                                   ToggleStep{"Deep", true, true}}) {
        toggleOf(step.view)->click();
        // isHidden reads the widget's own state, so the result does not depend on whether the
        // parents are on the screen, as isVisible would.
        EXPECT_EQ(!mapBox->isHidden(), step.mapShown) << step.view;
        EXPECT_EQ(!splitterV->isHidden(), step.bscansShown) << step.view;
    }
}

TEST_F(Review, MarkerFlowsThroughTheCreateTargetDialog)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    CoreRT::ProjectReview* project = review->project();
    auto* place = review->findChild<QToolButton*>(QStringLiteral("toolButtonMarker"));
    auto* edit = review->findChild<QToolButton*>(QStringLiteral("toolButtonEditMarker"));
    auto* remove = review->findChild<QToolButton*>(QStringLiteral("toolButtonDeleteMarker"));
    CoreRT::Scene* deep = sceneNamed(*review, QStringLiteral("Deep"));

    // One mode at a time, on every view.
    place->toggle();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(deep->getTargetMode(), 1u);

    // Leaves a marker with the MarkerManager, where onMarkerAdded looks for it, so the flow can be
    // tested without a mouse. The channel decides the view: 1 belongs to Shallow and 2 to Deep.
    const auto collect = [&](int channel) {
        CoreRT::Marker marker(CoreRT::PropagationVelocity(1e8));
        marker.setChannel(channel);
        marker.setSwath(1);
        marker.setCoords(1.0, 0.0, 0.5);
        CoreRT::MarkerManager::collect(marker);
    };

    // Cancelled: nothing changes, the markers go, the mode ends.
    collect(2);
    // With a rejected dialog the velocity and target must have no effect, so 0.0 and null are
    // enough; a zero velocity taken over by mistake would show in the survey.
    review->answers.push_back({false, 0.0, nullptr});
    review->onMarkerAdded();
    EXPECT_EQ(review->scans.back(), deep->getData()) << "the dialog works on the marker's view";
    EXPECT_TRUE(CoreRT::TargetManager::targets().empty());
    EXPECT_TRUE(CoreRT::MarkerManager::markers().empty());
    EXPECT_FALSE(place->isChecked());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(deep->getTargetMode(), 0u);
    EXPECT_FALSE(review->isModified());

    // Accepted with a new velocity and a new target.
    place->toggle();
    collect(1);
    auto* pipe = new CoreRT::Target;
    pipe->setName(L"Pipe");
    // The target gets the collected markers before onMarkerAdded is called, because that call
    // empties the MarkerManager, as the check a few lines below shows.
    pipe->addMarkers(CoreRT::MarkerManager::markers());
    review->answers.push_back({true, 0.9e8, pipe});
    review->onMarkerAdded();
    EXPECT_NEAR(project->data()->propagationVelocity().asM_S(), 0.9e8, 1.0);
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    EXPECT_EQ(CoreRT::TargetManager::targets().begin()->second, pipe);
    EXPECT_TRUE(CoreRT::MarkerManager::markers().empty());
    EXPECT_FALSE(place->isChecked());
    EXPECT_TRUE(review->isModified());

    // The sole marker of "Pipe" edited into a new target: "Pipe" goes.
    edit->toggle();
    ASSERT_EQ(pipe->markers().size(), 1u);
    CoreRT::Marker* sole = pipe->markers().front();
    auto* cable = new CoreRT::Target;
    cable->setName(L"Cable");
    // The marker is copied and freed from its old target before it joins the new one, so that
    // "Cable" does not receive a marker that still names "Pipe" as its owner.
    CoreRT::Marker copyOfSole = *sole;
    copyOfSole.setTarget(nullptr);
    cable->addMarkers({copyOfSole});
    review->answers.push_back({true, 0.9e8, cable});
    // The id is noted before the call. Afterwards "Pipe" is gone from the manager and its pointer
    // must not be used any more, while a lookup by id simply gives null.
    const uint32_t pipeId = pipe->id();
    review->onMarkerModified(sole);
    EXPECT_EQ(CoreRT::TargetManager::target(pipeId), nullptr);
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    EXPECT_EQ(CoreRT::TargetManager::targets().begin()->second, cable);
    EXPECT_FALSE(edit->isChecked());

    // Removal answered No, then Yes: the emptied target goes.
    struct Removal {
        const char* answer;
        size_t targetsAfter;
    };
    // "No" has to come first: it leaves "Cable" and its marker in place for the second round.
    // "Yes" then takes the sole marker away, and the count drops from 1 to 0 because the target
    // left empty is removed with it.
    for (const Removal& removal : {Removal{"No", 1u}, Removal{"Yes", 0u}}) {
        remove->toggle();
        ModalAnswer box(clickBox(QString::fromLatin1(removal.answer)));
        review->onMarkerDeleted(cable->markers().front());
        EXPECT_TRUE(box.answered) << removal.answer;
        EXPECT_EQ(box.seen.toStdString(), "Confirm|Do you want to remove marker from target ('Cable').");
        EXPECT_EQ(CoreRT::TargetManager::targets().size(), removal.targetsAfter) << removal.answer;
        EXPECT_FALSE(remove->isChecked());
        EXPECT_TRUE(place->isEnabled());
    }
}

// The create-target dialog over a marker of the long first swath, taken on
// the second channel: its position box reaches that swath's end (the engine
// answers by swath, not by channel), and shows the marker where it lies.
TEST_F(Review, TheTargetDialogsPositionRangeIsTheMarkersSwath)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    const CoreRT::CoordinateConverter* converter = review->project()->coordinateConverter();
    float first = 0.f, second = 0.f;
    ASSERT_TRUE(converter->getMaxX(1, first));
    ASSERT_TRUE(converter->getMaxX(2, second));
    // The marker below has channel 2 and swath 1. A lookup that took the channel for the swath
    // would give the end of swath 2, and this distance of more than a metre makes that mistake
    // visible in the checks.
    ASSERT_GT(first, second + 1.0f) << "the first swath is the long one";
    CoreRT::Marker marker(CoreRT::PropagationVelocity(1e8));
    marker.setChannel(2);
    marker.setSwath(1);
    // Half a metre before the end of the long swath, and so beyond the end of the second one. A
    // spin box limited to the second swath's end would cut the value down to that limit.
    marker.setCoords(first - 0.5, 0.0, 0.5);
    CoreRT::MarkerManager::collect(marker);
    Scandor::CreateTargetDialog dialog(review->project(), review);
    dialog.setScan(dynamic_cast<CoreRT::BScanGL*>(sceneNamed(*review, QStringLiteral("Deep"))->getData()));
    auto* position = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxPosition"));
    ASSERT_NE(position, nullptr);
    EXPECT_NEAR(position->maximum(), first, 0.01);
    EXPECT_NEAR(position->value(), first - 0.5, 0.01);
}

TEST_F(Review, ClosingWritesTheFileOnlyAfterAChange)
{
    const QByteArray original = reviewFileBytes(svy());
    ASSERT_FALSE(original.isEmpty());
    {
        // A count of users rather than a flag: it must be one higher while the window exists and
        // back at the starting value once its deferred deletion has run, otherwise the fonts would
        // be released too early or kept for good.
        const int fontUsers = CoreRT::GraphicResources::initialized;
        ScriptedReviewWindow* review = open();
        ASSERT_NE(review, nullptr);
        EXPECT_EQ(CoreRT::GraphicResources::initialized, fontUsers + 1) << "the window's share of the views' fonts";
        // Hidden first, so that its being visible after the close can only come from the window
        // under test.
        previous.hide();
        review->close();
        EXPECT_TRUE(previous.isVisible()) << "the window kept in PrevWin comes back";
        EXPECT_EQ(CoreRT::TargetManager::project(), nullptr);
        EXPECT_TRUE(deletedLater(window)) << "deleted later";
        EXPECT_EQ(CoreRT::GraphicResources::initialized, fontUsers) << "given back with the window";
        EXPECT_EQ(reviewFileBytes(svy()), original);
        // The geometry and the dock and tool-bar layout are kept.
        QSettings settings;
        EXPECT_FALSE(settings.value(QStringLiteral("UserInterface/ReviewWindow/rect")).toByteArray().isEmpty());
        EXPECT_FALSE(settings.value(QStringLiteral("UserInterface/ReviewWindow/state")).toByteArray().isEmpty());
    }

    struct Change {
        const char* what;
        std::function<void(ScriptedReviewWindow&)> apply;
        int tracksAfter;
    };
    // Each entry changes the survey through a different method of the window, and each must mark
    // it as modified. The number is the track count expected in the file afterwards: 3 where
    // swaths are kept and 2 after one has been deleted.
    const std::vector<Change> changes = {
        {"rebuilt swath", [](ScriptedReviewWindow& w) { EXPECT_TRUE(w.rebuildSwath(2, true, true, 4)); }, 3},
        {"layer added", [](ScriptedReviewWindow& w) { w.onLayerAdded(true); }, 3},
        {"layer removed", [](ScriptedReviewWindow& w) { w.onLayerRemoved(); }, 3},
        {"marker added",
         [](ScriptedReviewWindow& w) {
             CoreRT::Marker marker(CoreRT::PropagationVelocity(1e8));
             marker.setChannel(1);
             marker.setSwath(1);
             CoreRT::MarkerManager::collect(marker);
             auto* target = new CoreRT::Target;
             target->setName(L"Manhole");
             target->addMarkers(CoreRT::MarkerManager::markers());
             // The answer is queued before onMarkerAdded, which takes it at once. The window then
             // owns the target, and closing writes the target together with the velocity of 1.1e8
             // m/s.
             w.answers.push_back({true, 1.1e8, target});
             w.onMarkerAdded();
         },
         3},
        {"swath deleted",
         [](ScriptedReviewWindow& w) {
             ModalAnswer box(clickBox(QStringLiteral("Delete")));
             w.deleteSwath();
         },
         2},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ScriptedReviewWindow* review = open();
        ASSERT_NE(review, nullptr);
        change.apply(*review);
        EXPECT_TRUE(review->isModified());
        review->close();
        EXPECT_TRUE(deletedLater(window));
        const QByteArray written = reviewFileBytes(svy());
        EXPECT_NE(written, original);
        // With --noout xmllint prints no document and just reports through its exit code, where 0
        // means that the written file is well-formed XML. Reading it back with the program's own
        // reader then checks the content.
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svy()}), 0);
        std::wstring error;
        const std::unique_ptr<CoreRT::ProjectReview> back = readSurvey(svy(), &error);
        ASSERT_TRUE(back) << QString::fromStdWString(error).toStdString();
        EXPECT_EQ(back->trackManager()->trackCount(), change.tracksAfter);
        // Further checks apply to this change alone: rebuildSwath was called with true for
        // transversal and true for pull, and both have to survive the writing and the reading
        // back.
        if (QString::fromLatin1(change.what) == QLatin1String("rebuilt swath")) {
            const std::shared_ptr<CoreRT::Track> rebuilt = back->trackManager()->track(2);
            ASSERT_TRUE(rebuilt);
            EXPECT_EQ(rebuilt->type(), CoreRT::Track::Transversal);
            EXPECT_EQ(rebuilt->direction(), CoreRT::Track::Pull);
        }
        // Targets are kept in a static manager, so "Manhole" or anything read back from the file
        // would otherwise be present when the next change opens its survey.
        CoreRT::TargetManager::reset();
        // QFile::copy does not overwrite, so the changed file is removed before the recorded one
        // is put back. Each change thus starts from the original, which the comparison with its
        // bytes depends on.
        ASSERT_TRUE(QFile::remove(svy()));
        ASSERT_TRUE(QFile::copy(RecordedSurvey::instance().folder() + QStringLiteral("/Survey.svy"), svy()));
    }
}

// The window's own create-target dialog, answered as the operator would:
// Cancel leaves no target; a name and a velocity make the target and set
// the survey's velocity.
TEST_F(Review, TheWindowsOwnTargetDialogMakesTheTarget)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    review->realDialog = true;
    auto* place = review->findChild<QToolButton*>(QStringLiteral("toolButtonMarker"));
    // An empty name makes the dialog helper cancel, any other name is entered and confirmed. The
    // velocity of 12.0 is in centimetres per nanosecond: 0.12 m / 1e-9 s gives the 1.2e8 m/s
    // expected below. The tool is switched on in each round because the mode ends with the dialog.
    const auto placeAnswered = [&](const QString& name) {
        place->toggle();
        CoreRT::Marker marker(CoreRT::PropagationVelocity(1e8));
        marker.setChannel(1);
        marker.setSwath(1);
        marker.setCoords(1.0, 0.0, 0.5);
        CoreRT::MarkerManager::collect(marker);
        // The answer must exist before onMarkerAdded, which blocks in the real dialog until
        // somebody closes it.
        ModalAnswer dialog([name](QWidget* modal) { return answerTargetDialog(modal, name, 12.0); });
        review->onMarkerAdded();
        return dialog.answered;
    };

    ASSERT_TRUE(placeAnswered(QString()));
    EXPECT_TRUE(CoreRT::TargetManager::targets().empty());
    EXPECT_FALSE(review->isModified());

    ASSERT_TRUE(placeAnswered(QStringLiteral("Cable B")));
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    EXPECT_EQ(CoreRT::TargetManager::targets().begin()->second->name(), L"Cable B");
    EXPECT_EQ(CoreRT::TargetManager::targets().begin()->second->markers().size(), 1u);
    EXPECT_NEAR(review->project()->data()->propagationVelocity().asM_S(), 1.2e8, 1e3);
    EXPECT_TRUE(review->isModified());
    EXPECT_TRUE(CoreRT::MarkerManager::markers().empty());
}

TEST_F(Review, AFileThatCannotBeWrittenKeepsTheWindowUntilTheOperatorSays)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    // Marks the survey as changed; without a change, closing would not write the file and the
    // blocked path would go unnoticed.
    review->onLayerAdded(false);
    // A folder in the file's place: the writer cannot rename over it.
    ASSERT_TRUE(QFile::remove(svy()));
    ASSERT_TRUE(QDir().mkpath(svy()));
    {
        // The braces end this answer with the first close, so it cannot click Cancel on the box of
        // the second attempt, which needs Retry.
        ModalAnswer box(clickBox(QStringLiteral("Cancel")));
        review->close();
        EXPECT_TRUE(box.answered);
        EXPECT_TRUE(box.seen.startsWith(QStringLiteral("Error|Unable to save the project file.\n"))) << box.seen.toStdString();
        EXPECT_GT(box.seen.size(), QStringLiteral("Error|Unable to save the project file.\n").size())
            << "the writer's error is shown";
    }
    // A window that had wrongly been scheduled for deletion would disappear during these 100 ms,
    // so the checks that follow find out whether Cancel really kept it.
    waitWithEvents([] { return false; }, 100);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(review->isVisible());
    EXPECT_EQ(CoreRT::TargetManager::project(), review->project());
    {
        // Retry succeeds once the way is free.
        ModalAnswer box([&](QWidget* modal) {
            // The folder is taken away while the error box is still open, and then Retry is
            // clicked. The second attempt happens inside the same close() call, which can then
            // finish normally.
            QDir(svy()).removeRecursively();
            return clickBox(QStringLiteral("Retry"))(modal);
        });
        review->close();
        EXPECT_TRUE(box.answered);
    }
    EXPECT_TRUE(deletedLater(window));
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svy()}), 0);
}

TEST_F(Review, DeletingSwaths)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    CoreRT::ProjectReview* project = review->project();
    QComboBox* selector = review->swathSelector();

    // "No" changes nothing.
    {
        ModalAnswer box(clickBox(QStringLiteral("No")));
        review->deleteSwath();
        EXPECT_EQ(box.seen.toStdString(),
                  "Warning|All data from swath [1] and related markers will be deleted permanently.\n"
                  "Are you sure to proceed?");
    }
    EXPECT_EQ(selector->count(), 3);
    EXPECT_FALSE(review->isModified());

    // Deleting every swath: entries, tracks and saved swaths agree; the last
    // one disables "Erase".
    for (int left = 2; left >= 0; --left) {
        // A fresh answer for each pass, since each deletion asks once. With three swaths the loop
        // expects 2, 1 and 0 to be left, and the Erase action has to go off exactly at 0.
        ModalAnswer box(clickBox(QStringLiteral("Delete")));
        review->deleteSwath();
        EXPECT_TRUE(box.answered);
        EXPECT_EQ(selector->count(), left);
        EXPECT_EQ(project->trackManager()->trackCount(), left);
        EXPECT_EQ(static_cast<int>(project->savedTrackIDs().size()), left);
        EXPECT_EQ(action(review, "actionErase")->isEnabled(), left > 0);
    }
    EXPECT_TRUE(review->isModified());
    // With nothing left to delete, the window shows an information box in place of the question,
    // so the button to click is OK and the selection is not touched.
    ModalAnswer none(clickBox(QStringLiteral("OK")));
    review->deleteSwath();
    EXPECT_EQ(none.seen.toStdString(), "Information|No swaths to be deleted");
}

// A swath the file lists but the engine never recorded: the engine has
// nothing to erase, and the track goes with its entry, so the selector and
// the tracks still agree.
TEST_F(Review, ASwathTheEngineNeverRecordedGoesWithItsEntry)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    CoreRT::ProjectReview* project = review->project();
    // The track is added to the manager and, in the next line, to the selector by hand, which
    // gives an entry without any recorded data behind it. The last argument, -1, is the grid index
    // of a swath outside a grid.
    project->trackManager()->addTrack(CoreRT::Track::New(7, CoreRT::Track::GPS, CoreRT::Track::Push, -1));
    review->swathSelector()->addItem(QStringLiteral("Swath 7"), QVariant(7u));
    review->selectSwath(7);
    // Index 3 is the fourth entry, behind the three recorded swaths. The deletion works on the
    // selected swath, so this has to hold before it starts or a recorded one would be erased.
    ASSERT_EQ(review->swathSelector()->currentIndex(), 3);
    ModalAnswer confirm(clickBox(QStringLiteral("Delete")));
    review->deleteSwath();
    EXPECT_TRUE(confirm.answered);
    EXPECT_EQ(review->swathSelector()->count(), 3);
    // findData returns -1 when no entry carries the value. Together with the counts of 3 this
    // shows that swath 7 went and the recorded swaths stayed.
    EXPECT_EQ(review->swathSelector()->findData(QVariant(7u)), -1);
    EXPECT_EQ(project->trackManager()->trackCount(), 3);
    EXPECT_EQ(project->savedTrackIDs().size(), 3u);
}

// Rebuilding keeps the identity the swath was first recorded with.
TEST_F(Review, RebuildingKeepsTheOriginalTypeAndGridIndex)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    CoreRT::ProjectReview* project = review->project();
    std::vector<int> loaded;
    // Connected after open() has finished, so it sees just the signals sent by rebuilding. There
    // the argument is the number of the rebuilt swath, hence the three twos expected below.
    QObject::connect(review, &Scandor::ReviewWindow::swathLoaded, [&](int id) { loaded.push_back(id); });
    struct Rebuild {
        bool transversal;
        bool pull;
        int gridIndex;
        int originalGridIndex;
    };
    // The swath was recorded as GPS with grid index -1. After the first rebuild the index is 4 and
    // the original still -1; the second takes over that 4 as the original, because none was held
    // before; the third keeps 4, although the index had been 6 in the meantime.
    for (const Rebuild& r : {Rebuild{true, true, 4, -1}, Rebuild{false, false, 6, 4}, Rebuild{true, false, 9, 4}}) {
        ASSERT_TRUE(review->rebuildSwath(2, r.transversal, r.pull, r.gridIndex));
        const std::shared_ptr<CoreRT::Track> track = project->trackManager()->track(2);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->type(), r.transversal ? CoreRT::Track::Transversal : CoreRT::Track::Longitudinal);
        EXPECT_EQ(track->direction(), r.pull ? CoreRT::Track::Pull : CoreRT::Track::Push);
        EXPECT_EQ(track->gridIndex(), r.gridIndex);
        EXPECT_EQ(track->originalType(), CoreRT::Track::GPS);
        EXPECT_EQ(track->originalGridIndex(), r.originalGridIndex);
        // Rebuilding has to restore the swaths of both arrays, not just the one of the current
        // array.
        EXPECT_EQ(track->swaths().size(), 2u);
    }
    EXPECT_EQ(loaded, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(project->trackManager()->currentArrayId(), 1);
    EXPECT_EQ(review->swathSelector()->count(), 3);
    EXPECT_TRUE(review->isModified());
}

TEST_F(Review, ResumingHandsTheSurveyToAnAcquisitionWindow)
{
    // Sets how radar drivers are made for the whole process; the last line of the case sets it
    // back to null so that later cases get the default again.
    AppSteward::RadarDriver::setDefaultFactory([] { return AppSteward::RadarDriver::createRadarLink(0); });
    {
        // Answered No: nothing happens, no other window opens.
        ScriptedReviewWindow* review = open();
        ASSERT_NE(review, nullptr);
        ModalAnswer no(clickBox(QStringLiteral("No")));
        review->resumeSurvey();
        EXPECT_EQ(no.seen.toStdString(), "Confirm|Resume survey?");
        EXPECT_TRUE(review->isVisible());
        EXPECT_EQ(CoreRT::TargetManager::project(), review->project());
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<Scandor::AcquisitionWindow*>(widget), nullptr);
        // Deleted here because the fixture tracks a single window: the next open() overwrites the
        // pointer, and TearDown would then not know of this one.
        delete review;
    }
    struct Case {
        bool unitThere;
    };
    // The missing unit comes first and must leave the review window in charge of the survey. With
    // a unit present the survey moves on to a new window.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.unitThere ? "unit there" : "unit missing");
        std::unique_ptr<GPRSim::SimulatedUnit> unit;
        if (c.unitThere)
            unit = std::make_unique<GPRSim::SimulatedUnit>(reviewUnitSettings());
        ScriptedReviewWindow* review = open();
        ASSERT_NE(review, nullptr);
        CoreRT::ProjectReview* project = review->project();
        // Without a unit the recording unit's port is silent now.
        if (unit)
            RadarSetup::RadarConfigurationEditor(*project->getRadarConfiguration())
                .overrideACUIPAddress(1, "127.0.0.1", unit->port());
        ModalAnswer confirm(clickBox(QStringLiteral("Yes")));
        // The programming dialog accepts itself once the unit is programmed;
        // without a unit it stays with the failure until closed.
        std::unique_ptr<ModalAnswer> programming;
        // resumeSurvey blocks in its dialogs, so a timer has to set up the second answer from
        // within their event loops. It waits for the confirmation to be answered, which keeps the
        // two answers from competing for the same box.
        QTimer arm;
        QObject::connect(&arm, &QTimer::timeout, [&] {
            if (confirm.answered && !programming && !c.unitThere)
                programming = std::make_unique<ModalAnswer>([](QWidget* modal) {
                    auto* dialog = qobject_cast<QDialog*>(modal);
                    if (!dialog || qobject_cast<QMessageBox*>(modal))
                        return false;
                    // The dialog is left open for 1.5 s so that the attempt to reach the unit can
                    // fail, then it is rejected. Naming the dialog as context cancels the call if
                    // the dialog is destroyed earlier.
                    QTimer::singleShot(1500, dialog, [dialog] { dialog->done(QDialog::Rejected); });
                    return true;
                });
        });
        arm.start(5);
        review->resumeSurvey();
        EXPECT_TRUE(confirm.answered);
        if (!c.unitThere) {
            // After a failed programming the review window still owns the survey: it is visible,
            // and the TargetManager still refers to its project. It could therefore be used as
            // before.
            EXPECT_FALSE(window.isNull());
            EXPECT_TRUE(review->isVisible());
            EXPECT_EQ(CoreRT::TargetManager::project(), project);
            delete review;
            continue;
        }
        Scandor::AcquisitionWindow* acquisition = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Scandor::AcquisitionWindow*>(widget))
                acquisition = found;
        ASSERT_NE(acquisition, nullptr);
        EXPECT_TRUE(acquisition->isVisible());
        // The window to return to is handed on: the acquisition window now holds it and the review
        // window's property is cleared. Otherwise the closing review window would bring the
        // earlier window back in front of the new one.
        EXPECT_EQ(acquisition->property("PrevWin").value<void*>(), static_cast<void*>(&previous));
        EXPECT_EQ(review->property("PrevWin").value<void*>(), nullptr);
        EXPECT_FALSE(review->isVisible());
        EXPECT_TRUE(deletedLater(window)) << "the review window goes";
        ASSERT_NE(acquisition->project(), nullptr);
        EXPECT_EQ(acquisition->project()->trackManager()->trackCount(), 3);
        // The window is deleted inside the loop body, before the simulated unit it was connected
        // to goes out of scope.
        delete acquisition;
    }
    AppSteward::RadarDriver::setDefaultFactory(nullptr);
}

// The main window's open flow: file chosen, progress counted by the loading
// thread, the main window hidden behind the review window.
TEST_F(Review, OpeningASurveyFromTheMainWindow)
{
    // A native file dialog is not a QFileDialog widget tree that the test could search and fill
    // in, so Qt's own dialog is required.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Scandor::ScandorMainWindow main(nullptr, Qt::WindowFlags());
    main.show();
    QStringList formats;
    QTimer watch;
    // Looks at the progress bar every millisecond from within the event loop that runs during
    // loading, and notes its text whenever it differs from the last one noted. Afterwards the list
    // tells which steps were shown, although the progress window itself is gone.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("ProgressLoading"))
                if (auto* bar = widget->findChild<QProgressBar*>(QStringLiteral("ProgressBar")))
                    if (formats.isEmpty() || formats.last() != bar->format())
                        formats << bar->format();
    });
    watch.start(1);
    // The velocity fitted after the swaths were recorded is the file's.
    {
        QFile stored(svy());
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(stored.readAll());
        stored.close();
        // The pattern accepts <Targets/> with or without spaces before the slash. The assertion
        // after it is needed because replacing a text that does not occur does nothing and reports
        // nothing.
        const QRegularExpression targets(QStringLiteral("<Targets */>"));
        ASSERT_TRUE(text.contains(targets));
        text.replace(targets, QStringLiteral("<Targets><PropagationVelocity>105000000.00</PropagationVelocity></Targets>"));
        // Truncating removes the old text before the new one is written. The value put in,
        // 105000000, is the 1.05e8 m/s expected of the opened survey at the end of the case.
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(text.toUtf8());
    }
    ModalAnswer file([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        TestSupport::chooseInFileDialog(dialog, svy());
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    main.openProject();
    EXPECT_TRUE(file.answered);
    Scandor::ReviewWindow* review = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Scandor::ReviewWindow*>(widget))
            review = found;
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(review->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(review->property("PrevWin").value<void*>(), static_cast<void*>(&main));
    EXPECT_EQ(review->project()->currentTrackID(), 1);
    EXPECT_TRUE(formats.contains(QStringLiteral("Loading swath 3 of 3"))) << formats.join(QLatin1Char(',')).toStdString();
    EXPECT_NEAR(review->project()->data()->propagationVelocity().asM_S(), 1.05e8, 1.0);
    review->close();
    EXPECT_TRUE(main.isVisible());
    // Lets the closed review window finish its deferred work while the main window, a local object
    // it refers to, still exists.
    waitWithEvents([] { return false; }, 100);
}

// "Edit Coordinates" opens the starting-point editor on the recorded swath
// ("Reset" only once the swath was moved). Cancel, and OK on a grid survey
// without a current grid line, leave the swath and the window's state as
// they were.
TEST_F(Review, EditCoordinatesOpensTheStartingPointEditor)
{
    ScriptedReviewWindow* review =
        open(nullptr, [](CoreRT::ProjectReview* project) { project->enableAssistedTrajectoryManager(); });
    ASSERT_NE(review, nullptr);
    QAction* edit = action(review, "actionEdit_Coordinates");
    // A disabled QAction ignores trigger(), so the action is switched on by hand, whatever state
    // the window has given it for this survey.
    edit->setEnabled(true);
    struct Answer {
        const char* button;
        bool confirm;
    };
    for (const Answer& answer : {Answer{"pushButtonCancel", false}, Answer{"pushButtonOk", true}}) {
        QString seen;
        bool restore = false;
        // Registered before the trigger, because the editor is modal and trigger() returns when it
        // has been closed. The handler notes what it finds and leaves the checks to the code after
        // the trigger.
        AppTest::onNextModal([&](QWidget* modal) {
            seen = QString::fromLatin1(modal->metaObject()->className());
            auto* restoreButton = modal->findChild<QPushButton*>(QStringLiteral("pushButtonRestore"));
            restore = restoreButton && restoreButton->isEnabled();
            // OK may raise a question in a box of its own, opened from inside the click. Its
            // handler therefore has to be waiting before the button is pressed.
            if (answer.confirm)
                AppTest::onNextModal([](QWidget* box) {
                    if (auto* question = qobject_cast<QMessageBox*>(box))
                        question->button(QMessageBox::Yes)->click();
                });
            // If the button is not found the editor is rejected, so the case goes on to its checks
            // and does not hang in a modal dialog.
            auto* button = modal->findChild<QPushButton*>(QString::fromLatin1(answer.button));
            if (button)
                button->click();
            else
                static_cast<QDialog*>(modal)->reject();
        });
        edit->trigger();
        EXPECT_EQ(seen.toStdString(), "Scandor::AssistedTrajectoryEditor") << answer.button;
        EXPECT_FALSE(restore) << "a swath as recorded has nothing to reset";
        const std::shared_ptr<CoreRT::Track> track = review->project()->trackManager()->track(1);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->type(), CoreRT::Track::GPS) << answer.button;
        EXPECT_EQ(review->project()->currentTrackID(), 1);
        EXPECT_FALSE(review->isModified()) << answer.button;
    }
}

// The layers panel sits in "frameLayers" for a survey with GPS positioning,
// and removing a layer there reaches the window (the survey is changed).
TEST_F(Review, LayersPanelForAPositionedSurvey)
{
    ScriptedReviewWindow* review = open(nullptr, [](CoreRT::ProjectReview* project) {
        // The positioning system and the layer are set before the window is built, so the panel is
        // there from the start with one row. They belong to the project as read and do not count
        // as a change.
        project->setPositioningSystem(AppSteward::PositioningSystem::createByType(1));
        project->layerStore()->addLayer(std::make_shared<CoreRT::VectorLayer>(L"/data/roads.shp", 0));
    });
    ASSERT_NE(review, nullptr);
    Scandor::LayersWidget* panel = review->layersPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), review->findChild<QWidget*>(QStringLiteral("frameLayers")));
    ASSERT_EQ(panel->model()->rowCount(), 1);
    EXPECT_FALSE(review->isModified());

    auto* view = panel->findChild<QTreeView*>(QStringLiteral("treeView"));
    view->selectionModel()->select(panel->model()->index(0, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting through the model sends no mouse click, so the slot that reacts to one is invoked
    // by name. Selection and slot use the same index: row 0, column 1.
    QMetaObject::invokeMethod(panel, "on_treeView_clicked", Q_ARG(QModelIndex, panel->model()->index(0, 1)));
    panel->findChild<QToolButton*>(QStringLiteral("toolButtonRemove"))->click();
    EXPECT_TRUE(review->project()->layerStore()->layers().empty());
    EXPECT_TRUE(review->isModified());
}

// A projected survey with a raster (made by gdal_translate) as its map: the
// plan view draws the raster under the swaths. The picture of the window is
// left in the test's build folder ("review-map.png").
TEST_F(Review, TheMapViewShowsARasterLayerUnderTheSwaths)
{
    QTemporaryDir maps;
    // The corners span 1000 by 1000 map units around the origin, so the raster lies under the
    // whole survey, which stays within about 10 m of it.
    const QString tif = writeTestGeoTiff(maps.path(), -500, 500, 500, -500);
    ASSERT_FALSE(tif.isEmpty());
    ScriptedReviewWindow* review = open(nullptr, [&](CoreRT::ProjectReview* project) {
        project->setUTMZone(new CoreRT::UtmProjection(32632u));
        CoreRT::CartographyManager* maps = project->cartographyManager();
        // The cache goes into the case's private copy of the survey, so no tiles of an earlier run
        // are found there. The zone is set first, since the cartography takes its projection from
        // the project in the next step.
        ASSERT_TRUE(maps->init(QStringLiteral(GPR_APP_FOLDER).toStdWString(), copy.filePath("cache").toStdWString()));
        project->updateCartographyProjection();
        ASSERT_TRUE(maps->openLayer(tif.toStdString(), "ortho", false, nullptr)) << maps->lastError();
    });
    ASSERT_NE(review, nullptr);
    CoreRT::Scene* map = sceneNamed(*review, QStringLiteral("Map"));
    ASSERT_NE(map, nullptr);
    QGLWidget* view = glWidgetOf(*review, map);
    ASSERT_NE(view, nullptr);
    // The first paint asks for the picture, the update thread renders it,
    // a later paint shows it.
    const auto showsTheMap = [&] {
        view->update();
        const QImage frame = view->grabFrameBuffer();
        int magenta = 0;
        // Pure magenta does not occur among the shades of a radar picture, so it can only come
        // from the raster. One pixel in sixteen is looked at; the sum relies on a comparison
        // counting as 1 or 0.
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width(); x += 4)
                magenta += frame.pixelColor(x, y) == QColor(255, 0, 255);
        return magenta > 50;
    };
    // The condition itself asks for a repaint each time it is tried, so waiting drives the view
    // through its asynchronous drawing. It ends early on success and gives up after ten seconds.
    EXPECT_TRUE(waitWithEvents(showsTheMap, 10000));
    review->screen()->grabWindow(0).save(QStringLiteral(GPR_TEST_BINARY_DIR "/review-map.png"));
}

// A projected survey: the operator opens a shapefile (UTM 32N) and a KML
// (WGS 84), both made by ogr2ogr, in the layers panel; both become rows and
// the plan view draws their lines in their colours. The picture of the window
// is left in the test's build folder ("review-vector-layers.png").
TEST_F(Review, TheLayersPanelOpensAShapefileAndAKmlUnderThePlanView)
{
    QTemporaryDir layers;
    // Writes a one-feature GeoJSON file and lets ogr2ogr convert it, the target's format following
    // from its file extension. The colour becomes the attribute "Color", which the layer's lines
    // are drawn with. False means that the tool could not be started or ended with an error.
    const auto make = [&](const QString& name, const QString& colour, const QString& geometry,
                          const QStringList& options) {
        const QString source = layers.filePath(name + QStringLiteral(".geojson"));
        QFile json(source);
        json.open(QIODevice::WriteOnly);
        json.write(QStringLiteral(R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                                  R"("properties":{"Color":"%1"},"geometry":%2}]})")
                       .arg(colour, geometry)
                       .toUtf8());
        json.close();
        return QProcess::execute(QStringLiteral("ogr2ogr"), QStringList{layers.filePath(name), source} + options) == 0;
    };
    // Over the survey (within 10 m of the origin) and past it: red cables
    // across every 2 m, one feature of many parts, and a green pipe along
    // the diagonal.
    QStringList cables;
    // Runs from -20 to 20 in steps of 2, which makes 21 lines, the object count expected for this
    // layer below. Each is lifted by 0.5 in its middle: for y = 4 the points are (-50, 4), (0,
    // 4.5) and (50, 4).
    for (int y = -20; y <= 20; y += 2)
        cables << QStringLiteral("[[-50,%1],[0,%2],[50,%1]]").arg(y).arg(y + 0.5);
    // -a_srs just labels the coordinates with the projection and leaves the numbers as they are,
    // which is right here because they are already metres of that zone.
    ASSERT_TRUE(make(QStringLiteral("cables.shp"), QStringLiteral("FF0000"),
                     QStringLiteral(R"({"type":"MultiLineString","coordinates":[%1]})").arg(cables.join(QLatin1Char(','))),
                     {QStringLiteral("-a_srs"), QStringLiteral("EPSG:32632")}));
    // KML holds longitude and latitude in WGS 84, so these coordinates are really transformed:
    // -s_srs names the system they are given in and -t_srs the one to convert to. The program has
    // to convert them back to draw the diagonal in place.
    ASSERT_TRUE(make(QStringLiteral("pipes.kml"), QStringLiteral("00FF00"),
                     QStringLiteral(R"({"type":"LineString","coordinates":[[-300,-300],[300,300]]})"),
                     {QStringLiteral("-s_srs"), QStringLiteral("EPSG:32632"), QStringLiteral("-t_srs"),
                      QStringLiteral("EPSG:4326")}));

    ScriptedReviewWindow* review = open(nullptr, [&](CoreRT::ProjectReview* project) {
        project->setUTMZone(new CoreRT::UtmProjection(32632u));
        const std::wstring nad = QDir(QStringLiteral(GPR_APP_FOLDER)).filePath(QStringLiteral("nad/")).toStdWString();
        ASSERT_TRUE(project->layerStore()->init(nad, nad, nad, nad));
    });
    ASSERT_NE(review, nullptr);
    Scandor::LayersWidget* panel = review->layersPanel();
    ASSERT_NE(panel, nullptr);
    ModalAnswer chooser([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        dialog->setDirectory(layers.path());
        // Several files are chosen at once by giving each name in double quotes, which is how Qt's
        // file dialog reads a list; the directory was set just before because the names carry no
        // path.
        TestSupport::chooseInFileDialog(dialog, QStringLiteral("\"cables.shp\" \"pipes.kml\""));
        // Queued, so the dialog is accepted after this handler has returned and not while it is
        // still being run for that dialog.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    });
    // Stands ready for an error box, which would otherwise block the click below for good. It is
    // expected to remain unused, and if it is not, its text explains the failure.
    ModalAnswer failure(clickBox(QStringLiteral("OK")));
    panel->findChild<QToolButton*>(QStringLiteral("toolButtonAddVector"))->click();
    EXPECT_TRUE(chooser.answered);
    EXPECT_FALSE(failure.answered) << failure.seen.toStdString();
    QStringList rows;
    for (const Scandor::LayerItem& row : panel->model()->layers())
        rows << row.name;
    EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), "cables pipes");
    ASSERT_EQ(review->project()->layerStore()->layers().size(), 2u);
    // Each cable of the multi-line is an object of its own.
    std::vector<std::size_t> objects;
    for (const auto& layer : review->project()->layerStore()->layers())
        objects.push_back(layer.second->group()->objectCount());
    // The multi-line splits into its 21 parts although it was one feature in the file, while the
    // KML line stays a single object. The order follows the layer store, with the shapefile first.
    EXPECT_EQ(objects, (std::vector<std::size_t>{21, 1}));

    CoreRT::Scene* map = sceneNamed(*review, QStringLiteral("Map"));
    ASSERT_NE(map, nullptr);
    QGLWidget* view = glWidgetOf(*review, map);
    ASSERT_NE(view, nullptr);
    int red = 0, green = 0;
    const auto showsBothLines = [&] {
        view->update();
        const QImage frame = view->grabFrameBuffer();
        // The counters live outside the lambda so that the failure message can print them, so each
        // try has to start them from zero or the frames would add up.
        red = green = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                green += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            }
        return red > 20 && green > 20;
    };
    EXPECT_TRUE(waitWithEvents(showsBothLines, 10000)) << red << " red and " << green << " green pixels";
    // Opened as the toggle's animation leaves it. The toggle itself is not
    // clicked: its network probe waits in the GUI thread, at times for minutes.
    QWidget* frame = panel->parentWidget();
    frame->resize(frame->maximumWidth(), frame->height());
    QMetaObject::invokeMethod(panel, "animationFinished");
    waitWithEvents([] { return false; }, 300);
    // Each name has its cell to itself: no part of its row's switch is drawn there.
    auto* tree = panel->findChild<QTreeView*>(QStringLiteral("treeView"));
    const QImage cells = tree->viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        // visualRect is in the coordinates of the tree's viewport, the same as those of the
        // grabbed picture, so the rectangle can be used on it directly. Column 1 holds the name.
        const QRect name = tree->visualRect(panel->model()->index(row, 1));
        int switchGreen = 0;
        for (int y = name.top(); y <= name.bottom(); ++y)
            for (int x = name.left(); x <= name.right(); ++x) {
                const QColor c = cells.pixelColor(x, y);
                switchGreen += c.green() > 120 && c.red() < 80 && c.blue() < 100;
            }
        EXPECT_EQ(switchGreen, 0) << rows[row].toStdString();
    }
    review->screen()->grabWindow(0).save(QStringLiteral(GPR_TEST_BINARY_DIR "/review-vector-layers.png"));
    panel->grab().save(QStringLiteral(GPR_TEST_BINARY_DIR "/review-layers-panel.png"));
}

// Over the whole depth every cell of the gained tomography is the direct
// wave's peak, above the band's contrast: the footprints are plain white.
// With a band under the direct wave the map shows the targets' grey levels.
TEST_F(Review, AMapBandUnderTheDirectWaveShowsGreyLevels)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    CoreRT::ProjectReview* project = review->project();
    project->data()->setDepthRange(0.3, project->data()->depthBoundary());
    // The tracks are gathered first, because rebuildSwath works on the track manager and the loop
    // must not walk its map while that map may be changed. The new depth range is set before, so
    // that the rebuilt map is made with it.
    std::vector<std::shared_ptr<CoreRT::Track>> tracks;
    for (const auto& track : project->trackManager()->tracks())
        tracks.push_back(track.second);
    for (const auto& track : tracks)
        ASSERT_TRUE(review->rebuildSwath(static_cast<int>(track->id()), track->type() == CoreRT::Track::Transversal,
                                         track->direction() == CoreRT::Track::Pull, track->gridIndex()));
    review->fitScenes();
    CoreRT::Scene* map = sceneNamed(*review, QStringLiteral("Map"));
    ASSERT_NE(map, nullptr);
    QGLWidget* view = glWidgetOf(*review, map);
    ASSERT_NE(view, nullptr);
    std::set<int> greys;
    const auto showsGreys = [&] {
        view->update();
        const QImage frame = view->grabFrameBuffer();
        greys.clear();
        for (int y = 0; y < frame.height(); y += 2)
            for (int x = 0; x < frame.width(); x += 2) {
                const QColor c = frame.pixelColor(x, y);
                // Equal channels mean a shade of grey, and values from 250 up are left out so that
                // plain white footprints do not count. The set has to reach more than ten
                // different shades; a map of white and one grey would give one.
                if (c.red() == c.green() && c.green() == c.blue() && c.red() < 250)
                    greys.insert(c.red());
            }
        return greys.size() > 10;
    };
    EXPECT_TRUE(waitWithEvents(showsGreys, 5000)) << greys.size() << " grey levels";
    const QString shot = qEnvironmentVariable("REVIEW_SCREENSHOT");
    if (!shot.isEmpty())
        review->screen()->grabWindow(0).save(shot);
}

// ---- "Save Targets"

namespace {

// Three targets of the projected survey: a point 1.5 deep, a line of three
// markers, a target without markers.
void addExportTargets(CoreRT::Project* project)
{
    // A project that is already registered with the manager is left alone; registering is needed
    // just where the window has not done it.
    if (!CoreRT::TargetManager::project())
        CoreRT::TargetManager::setProject(project);
    const auto add = [](std::vector<std::array<double, 3>> points, unsigned char r, unsigned char g, unsigned char b) {
        auto* target = new CoreRT::Target;
        std::list<CoreRT::Marker> markers;
        for (const auto& p : points) {
            // Depth and plan position are set separately: the third value goes into the marker's
            // own coordinates, the first two into its UTM coordinates, which the exports use for x
            // and y.
            CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
            marker.setCoords(0.0, 0.0, p[2]);
            marker.setUTMCoords(p[0], p[1]);
            markers.push_back(marker);
        }
        target->addMarkers(markers);
        target->setColor(r, g, b);
        CoreRT::TargetManager::addTarget(target);
    };
    add({{500100.0, 5000200.0, 1.5}}, 10, 0, 255);
    add({{500000.0, 5000000.0, 0.5}, {500010.0, 5000020.0, 0.75}, {500030.0, 5000020.0, 1.0}}, 255, 0, 0);
    // A target without markers has no position and so nothing to export. This is why the Shapefile
    // check counts two features although three targets exist.
    add({}, 0, 128, 1);
}

// The default values describe a run in which no dialog appeared, so a save action that does
// nothing fails the checks and cannot pass for a cancelled one.
struct ExportRun {
    bool dialogShown = false;
    bool kmlEnabled = false;
    QString kmlWhyNot;  // the disabled KML entry's tool tip
    QString box;  // "title|text" of the box that followed; empty without one
};

// "Save Targets" through the tool-bar action: `fill` sets up the dialog and
// the export is clicked, or the dialog is cancelled without one.
ExportRun runSaveTargets(QAction* save, const std::function<void(QWidget*)>& fill)
{
    // Shared ownership, because the handlers run from the event loop and may still be waiting when
    // this function returns, for instance when no second box follows; a reference to a local would
    // then be left hanging.
    auto run = std::make_shared<ExportRun>();
    AppTest::onNextModal([run, fill](QWidget* modal) {
        run->dialogShown = modal->objectName() == QLatin1String("ExportDialog");
        auto* formats = modal->findChild<QComboBox*>(QStringLiteral("comboBoxFormat"));
        // Entry 3 of the format list is KML. The model is a QStandardItemModel whose items can be
        // disabled one by one, so the state is read from the item; without a list the fields keep
        // their defaults.
        if (auto* model = formats ? qobject_cast<QStandardItemModel*>(formats->model()) : nullptr)
            run->kmlEnabled = model->item(3) && model->item(3)->isEnabled();
        if (auto* model = formats ? qobject_cast<QStandardItemModel*>(formats->model()) : nullptr)
            run->kmlWhyNot = model->item(3) ? model->item(3)->toolTip() : QString();
        if (!fill) {
            modal->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
            return;
        }
        fill(modal);
        // The handler for the resulting box is registered before Export is clicked, because that
        // box opens inside the click. It closes whatever modal follows, but notes a text for a
        // message box alone.
        AppTest::onNextModal([run](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box))
                run->box = message->windowTitle() + QLatin1Char('|') + message->text();
            box->close();
        });
        modal->findChild<QPushButton*>(QStringLiteral("pushButtonExport"))->click();
    });
    save->trigger();
    // Runs whatever is still queued before the result is copied out.
    QCoreApplication::processEvents();
    return *run;
}

// The indexes used by the cases are 0 for the XYZ text, 1 for Shapefile, 2 for DXF and 3 for KML.
// Without a name the file name suggested by the dialog stays, which gives Dataexport with the
// extension of the format; the format is set first for that reason.
std::function<void(QWidget*)> chooseFormat(int index, const QString& name = QString())
{
    return [index, name](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxFormat"))->setCurrentIndex(index);
        if (!name.isEmpty())
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEditFilename"))->setText(name);
    };
}

// Lists all features of all layers, opened for reading. If the tool is missing or fails, the text
// is empty and the caller's searches for coordinates fail.
QString ogrinfo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), QStringLiteral("-ro"), path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns void because gtest's ASSERT macros leave the function with a plain return. Both the
// projection code and the export library read their tables from the nad folder, and both are set
// up before a survey is opened.
void loadExportTables()
{
    const std::wstring nad = QStringLiteral(GPR_APP_FOLDER "/nad/").toStdWString();
    ASSERT_TRUE(CoreRT::Projection::init(nad));
    ASSERT_EQ(LayerPort::initialize(nad, nad, nad, nad), LayerPort::Success);
}

}  // namespace

TEST_F(Review, SaveTargetsWritesEachFormatIntoExports)
{
    loadExportTables();
    ScriptedReviewWindow* review = open(nullptr, [](CoreRT::ProjectReview* project) {
        project->setUTMZone(new CoreRT::UtmProjection(32632u));
    });
    ASSERT_NE(review, nullptr);
    addExportTargets(review->project());
    QAction* save = action(review, "actionSave");
    ASSERT_NE(save, nullptr);
    const QString exports = folder() + QStringLiteral("/Exports");

    // Cancelled: nothing made.
    ExportRun run = runSaveTargets(save, {});
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.kmlEnabled);
    EXPECT_TRUE(run.kmlWhyNot.isEmpty());
    EXPECT_EQ(run.box, QString());
    // The folder must not be made before an export is confirmed; cancelling leaves the project
    // folder as it was.
    EXPECT_FALSE(QFileInfo::exists(exports));

    const auto success = [&](const QString& name) {
        return QStringLiteral("Success|All targets have been successfully exported into file '%1/%2'")
            .arg(exports, name);
    };
    // The XYZ text, over a longer file of the same name.
    QDir().mkpath(exports);
    {
        QFile old(exports + QStringLiteral("/Dataexport.dat"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Filled with more bytes than the export needs, so that a writer that overwrote the start
        // without shortening the file would leave a tail of x and fail the comparison.
        old.write(QByteArray(10000, 'x'));
    }
    EXPECT_EQ(runSaveTargets(save, chooseFormat(0)).box, success(QStringLiteral("Dataexport.dat")));
    std::ostringstream expected;
    // The expected text comes from the same writer, run into memory, so the comparison tests the
    // path and the file handling. Looking for the header as well rules out that both sides are
    // equal because they are empty.
    CoreRT::TargetManager::saveToQrnPlotwell(expected);
    EXPECT_EQ(reviewFileBytes(exports + QStringLiteral("/Dataexport.dat")).toStdString(), expected.str());
    EXPECT_NE(expected.str().find("TARVO_XYZ 01.00"), std::string::npos);

    // Shapefile: a folder of one shapefile per layer, twice (replaced).
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(runSaveTargets(save, chooseFormat(1)).box, success(QStringLiteral("Dataexport.shp")));
    // The name ends in .shp but is a directory, as points and lines cannot share one shapefile.
    // The second pass shows that an existing one is replaced and not refused.
    ASSERT_TRUE(QFileInfo(exports + QStringLiteral("/Dataexport.shp")).isDir());
    const QString shp = ogrinfo(exports + QStringLiteral("/Dataexport.shp"));
    EXPECT_EQ(shp.count(QStringLiteral("OGRFeature(")), 2) << shp.toStdString();
    // The colour is written as six hexadecimal digits: 10, 0, 255 becomes 0a, 00, ff. Two digits
    // for each channel matter here, since a 10 written as a single "a" would shift the others.
    EXPECT_TRUE(shp.contains(QStringLiteral("Color (String) = 0a00ff"))) << shp.toStdString();
    EXPECT_TRUE(shp.contains(QStringLiteral("Color (String) = ff0000")));
    EXPECT_TRUE(shp.contains(QRegularExpression(QStringLiteral("POINT Z \\(500100 5000200 -1.5\\)"))))
        << shp.toStdString();
    // Depths become negative heights, 0.75 turning into -0.75, while x and y stay as they were
    // entered; the order of the markers is the order of the vertices.
    EXPECT_TRUE(shp.contains(QStringLiteral("LINESTRING Z (500000 5000000 -0.5,500010 5000020 -0.75,500030 5000020 -1)")))
        << shp.toStdString();
    EXPECT_TRUE(shp.contains(QStringLiteral("UTM zone 32N"))) << shp.toStdString();

    // KML: always in WGS 84.
    EXPECT_EQ(runSaveTargets(save, chooseFormat(3)).box, success(QStringLiteral("Dataexport.kml")));
    // The point lies 100 m east of the central meridian of zone 32, which is 9 degrees. At this
    // latitude a degree of longitude measures about 78.6 km, so 100 / 78600 adds about 0.00127 and
    // the text starts with 9.0012. The pattern leaves the further digits open.
    const QString kml = ogrinfo(exports + QStringLiteral("/Dataexport.kml"));
    EXPECT_TRUE(kml.contains(QStringLiteral("WGS 84"))) << kml.toStdString();
    EXPECT_TRUE(kml.contains(QRegularExpression(QStringLiteral("POINT Z \\(9\\.0012\\d* 45\\.1\\d* -1.5\\)"))))
        << kml.toStdString();

    // DXF under a name of the user's, read by ezdxf.
    EXPECT_EQ(runSaveTargets(save, chooseFormat(2, QStringLiteral("pipes.dxf"))).box,
              success(QStringLiteral("pipes.dxf")));
    // An independent reader opens the DXF, so the check does not rest on the library that wrote
    // it. The script prints one line for each entity, with coordinates rounded to three decimals
    // to keep the comparison free of tiny differences.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import ezdxf,sys\n"
                                 "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                 "  t=e.dxftype()\n"
                                 "  if t=='POINT': print(t, tuple(round(v,3) for v in e.dxf.location))\n"
                                 "  elif t in ('POLYLINE','LWPOLYLINE'): print(t, [tuple(round(v,3) for v in p) for p in "
                                 "(e.points() if t=='POLYLINE' else e.get_points('xy'))])\n"
                                 "  else: print(t)\n"),
                  exports + QStringLiteral("/pipes.dxf")});
    ASSERT_TRUE(python.waitForFinished(30000));
    const QString dxf = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_TRUE(dxf.contains(QStringLiteral("POINT (500100.0, 5000200.0, -1.5)"))) << dxf.toStdString();
    EXPECT_TRUE(dxf.contains(QStringLiteral("500030.0, 5000020.0"))) << dxf.toStdString();
    // Exporting reads the targets and must not mark the survey as changed, or closing the window
    // would rewrite its file.
    EXPECT_FALSE(review->isModified());
}

TEST_F(Review, SaveTargetsFailuresAndAProjectWithoutProjection)
{
    loadExportTables();
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    ASSERT_FALSE(review->project()->getSRS().hasProjection());
    addExportTargets(review->project());
    QAction* save = action(review, "actionSave");
    const QString exports = folder() + QStringLiteral("/Exports");

    // "Exports" is a file: no folder can be made.
    {
        // Opening for writing creates the file, and the end of the block closes it. A plain file
        // with the name of the folder stops anyone from making that folder, whatever their rights.
        QFile blocker(exports);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ExportRun run = runSaveTargets(save, chooseFormat(0));
    // These fields were read while the dialog was open, before the export failed, so one run
    // checks both the disabled KML entry with its reason and the error box.
    EXPECT_FALSE(run.kmlEnabled);
    EXPECT_EQ(run.kmlWhyNot, QStringLiteral("KML needs the survey's coordinate system: this survey has no projection."));
    EXPECT_EQ(run.box, QStringLiteral("Error|Unable to create exports folder."));
    ASSERT_TRUE(QFile::remove(exports));

    // Outputs that cannot replace what is there: a folder in place of the
    // text file; a folder holding a file of the user's in place of the DXF.
    ASSERT_TRUE(QDir().mkpath(exports + QStringLiteral("/Dataexport.dat")));
    ASSERT_TRUE(QDir().mkpath(exports + QStringLiteral("/keep.dxf")));
    {
        QFile mine(exports + QStringLiteral("/keep.dxf/notes.txt"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(runSaveTargets(save, chooseFormat(0)).box,
              QStringLiteral("Error|Unable to create file '%1/Dataexport.dat'").arg(exports));
    // The folder is not empty, and its contents are not an earlier export, so the export has to
    // refuse it. The check after this one makes sure that the user's file is still there.
    EXPECT_EQ(runSaveTargets(save, chooseFormat(2, QStringLiteral("keep.dxf"))).box,
              QStringLiteral("Error|Unable to export targets into '%1/keep.dxf'.\nError Code: 5").arg(exports));
    EXPECT_TRUE(QFileInfo::exists(exports + QStringLiteral("/keep.dxf/notes.txt")));
    // The same for the Shapefile, whose normal output is a folder as well: one that holds
    // something foreign, here a subfolder, is refused, unlike the replaced export of the other
    // case.
    ASSERT_TRUE(QDir().mkpath(exports + QStringLiteral("/keep.shp/mine")));
    EXPECT_EQ(runSaveTargets(save, chooseFormat(1, QStringLiteral("keep.shp"))).box,
              QStringLiteral("Error|Unable to export targets into '%1/keep.shp'. Error Code: 5").arg(exports));

    // Without projection the Shapefile keeps the project's coordinates and
    // declares no system.
    EXPECT_EQ(runSaveTargets(save, chooseFormat(1)).box,
              QStringLiteral("Success|All targets have been successfully exported into file '%1/Dataexport.shp'")
                  .arg(exports));
    const QString shp = ogrinfo(exports + QStringLiteral("/Dataexport.shp"));
    EXPECT_TRUE(shp.contains(QStringLiteral("POINT Z (500100 5000200 -1.5)"))) << shp.toStdString();
    // PROJCRS and GEOGCRS open the description of a projected and of a geographic system in the
    // WKT text that ogrinfo prints. Neither may appear, since the survey has no projection to
    // declare.
    EXPECT_FALSE(shp.contains(QStringLiteral("PROJCRS"))) << shp.toStdString();
    EXPECT_FALSE(shp.contains(QStringLiteral("GEOGCRS"))) << shp.toStdString();
}

// A project folder whose name is not ASCII: the text export still lands in
// its "Exports" folder.
TEST_F(Review, SaveTargetsIntoAFolderWithAccents)
{
    ScriptedReviewWindow* review = open();
    ASSERT_NE(review, nullptr);
    const QString accented = copy.path() + QStringLiteral("/Relevé Größe");
    ASSERT_TRUE(QDir().mkpath(accented));
    // The folder is switched after the survey has been loaded, so reading is not involved and a
    // failure points to the way the export builds and opens its path.
    review->project()->setFolder(accented.toStdWString());
    addExportTargets(review->project());
    const QString exports = copy.path() + QStringLiteral("/Relevé Größe/Exports");
    EXPECT_EQ(runSaveTargets(action(review, "actionSave"), chooseFormat(0)).box,
              QStringLiteral("Success|All targets have been successfully exported into file '%1/Dataexport.dat'")
                  .arg(exports));
    std::ostringstream expected;
    CoreRT::TargetManager::saveToQrnPlotwell(expected);
    // Comparing the bytes at the accented path shows that the file really lies there and is
    // complete; the box alone would just repeat the name the program meant to use.
    EXPECT_EQ(reviewFileBytes(exports + QStringLiteral("/Dataexport.dat")).toStdString(), expected.str());
}
