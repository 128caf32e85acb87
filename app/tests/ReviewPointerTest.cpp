// The review window opened as the main window opens it (behind its loading
// dialog), then driven with the X server's pointer as a user's mouse drives
// it: the B-scan's scroll bar dragged from the swath's start to its end, a
// marker placed with the marker tool and turned into a target, the map
// zoomed with its touch button. Each step is checked on what the screen
// shows. Each case runs on an X server of its own (PrivateXServer) with the
// XTest extension.
#include "ModalAnswer.h"
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "RecordedReviewSurvey.h"
#include "AcquisitionWindow.h"
#include "ReviewWindow.h"
#include "ScandorMainWindow.h"
#include "XServerPointer.h"

#include "CreateTargetDialog.h"
#include "ViewControlWidget.h"

#include <CoreRT/Marker.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/Scene.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/Scrollbar.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>

#include <AppSteward/RadarDriver.h>
#include <Framework/OpenGL/Renderer.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <Framework/QtFwk/GraphicsItem.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace ScandorTest;
using AppTest::ModalAnswer;

namespace {

// Each case starts where a user stands after opening a survey: main window hidden, review window
// exposed and painted once. The pointer member acts through the X server, so a click reaches a
// widget only if the window on the screen really takes it.
class ReviewPointer : public RecordedSurveyCase {
protected:
    void SetUp() override
    {
        if (!privateXServerProblem().empty())
            GTEST_SKIP() << "no X server of this program's own: " << privateXServerProblem();
        if (reviewNeedsDisplay())
            GTEST_SKIP() << "the views draw with OpenGL: run under xvfb-run";
        if (!pointer.why().empty())
            GTEST_SKIP() << pointer.why();
        copySurvey();
        if (HasFatalFailure())
            return;
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        main = std::make_unique<Scandor::ScandorMainWindow>(nullptr, Qt::WindowFlags());
        main->show();
        // Armed before openProject, which does not return while its file dialog is open. Returning
        // false leaves a modal of another type alone, so the answer is kept for the file dialog.
        ModalAnswer file([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            TestSupport::chooseInFileDialog(dialog, copy.path() + QStringLiteral("/Survey/Survey.svy"));
            // QFileDialog declares accept() as protected; through the QDialog base it is public,
            // and the virtual call still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
            return true;
        });
        main->openProject();
        ASSERT_TRUE(file.answered);
        // openProject gives back no pointer to the window it made, so the window is looked up
        // among the application's top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Scandor::ReviewWindow*>(widget))
                review = found;
        ASSERT_NE(review.data(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(review));
        // The 100 ms refresh paints the first picture.
        waitWithEvents([] { return false; }, 400);
    }
    void TearDown() override
    {
        // The review window goes first, deferred deletion included, while the main window it
        // returns to on closing still exists. After a skipped set-up the pointer is null and there
        // is nothing to close.
        if (review)
            review->close();
        deletedLater(review);
        main.reset();
        clearTargets();
    }

    // Views are found by the name they carry ("Shallow", "Deep", "Map"), not by their id. An
    // unknown name gives null, which the callers assert on.
    CoreRT::Scene* scene(const QString& name) const
    {
        for (const auto& view : review->views())
            if (view.second.name == name)
                return view.second.viewControl->scene;
        return nullptr;
    }
    QtFwk::GLGraphicsView* viewOf(const CoreRT::Scene* shown) const
    {
        for (QtFwk::GLGraphicsView* candidate : review->findChildren<QtFwk::GLGraphicsView*>())
            if (candidate->scene() == shown)
                return candidate;
        return nullptr;
    }
    // A point of an item's own coordinates on the screen.
    QPoint onScreen(const QtFwk::GraphicsItem* item, const QPointF& local) const
    {
        // The point goes from item to scene, from scene to view and from the viewport to the
        // screen. The first view of the scene is used, so the item must already be in a scene that
        // a view shows.
        QGraphicsView* view = item->scene()->views().value(0);
        return view->viewport()->mapToGlobal(view->mapFromScene(item->mapToScene(local)));
    }
    // Lets the refresh repaint what changed.
    static void repainted() { waitWithEvents([] { return false; }, 400); }

    XServerPointer pointer;
    std::unique_ptr<Scandor::ScandorMainWindow> main;
    QPointer<Scandor::ReviewWindow> review;
};

// The thumb's fill as the bar paints it.
bool isThumb(QRgb pixel) { return qAbs(qRed(pixel) - 127) < 8 && qAbs(qGreen(pixel) - 183) < 8 && qAbs(qBlue(pixel) - 254) < 8; }

TEST_F(ReviewPointer, TheBScanScrollsFromTheSwathsStartToItsEnd)
{
    auto* shallow = dynamic_cast<CoreRT::SceneBScan*>(scene(QStringLiteral("Shallow")));
    auto* deep = dynamic_cast<CoreRT::SceneBScan*>(scene(QStringLiteral("Deep")));
    ASSERT_TRUE(shallow && deep);
    CoreRT::Scrollbar* bar = shallow->scrollbar();
    ASSERT_NE(bar, nullptr);
    const QRectF track = bar->boundingRect();
    const double start = bar->range().first, end = bar->range().second;
    ASSERT_GT(end, start);
    const double width = bar->currentRange().second - bar->currentRange().first;
    ASSERT_LT(width, end - start) << "the whole swath fits the view: nothing to scroll";
    EXPECT_NEAR(bar->currentRange().first, start, 1e-6) << "the view opens at the swath's start";

    const QRect picture = screenRect(viewOf(shallow)->viewport());
    const QImage before = XServerPointer::grab(picture);
    // The range position, which is the middle of the visible part, is scaled to the bar. With a
    // range of 0 to 20, a position of 2 and a bar 400 wide, the grip is at 2 / 20 * 400 = 40.
    const double thumbCentre = (bar->rangePosition() - start) / (end - start) * track.width();
    const QPoint grip = onScreen(bar, QPointF(thumbCentre, track.center().y()));
    // The drag is released 40 units beyond the bar's right end, so the bar has to hold the thumb
    // at the end of its range.
    const QPoint past = onScreen(bar, QPointF(track.right() + 40, track.center().y()));
    pointer.drag(grip, past, 12);
    repainted();

    // Both B-scans and the map show the swath's last metres.
    const double pixel = (end - start) / track.width();
    // The position is the centre of the visible part, so half its width is added to get its right
    // edge. The tolerance is what two units of the bar's width stand for in the range, since a
    // mouse cannot aim finer than that.
    EXPECT_GE(bar->rangePosition() + width / 2, end - 2 * pixel);
    EXPECT_NEAR(deep->scrollbar()->rangePosition(), bar->rangePosition(), 2 * pixel);
    const QImage after = XServerPointer::grab(picture);
    EXPECT_GT(XServerPointer::changedPixels(before, after), picture.width() * picture.height() / 10)
        << "the picture did not move";
    // The thumb has moved from the bar's left end to its right end.
    const int row = onScreen(bar, track.center()).y() - picture.top();
    const int barLeft = onScreen(bar, track.topLeft()).x() - picture.left();
    const int barRight = barLeft + int(track.width()) - 1;
    // Scans one row of pixels for the thumb's colour and returns the first and last x that have
    // it, counted from the left of the grabbed picture; the pair stays -1, -1 when the colour does
    // not occur in the row.
    const auto thumbSpan = [row](const QImage& image) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (isThumb(image.pixel(x, row))) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return std::make_pair(first, last);
    };
    const auto was = thumbSpan(before), is = thumbSpan(after);
    EXPECT_LE(was.first, barLeft + 2) << "thumb before " << was.first << ".." << was.second;
    EXPECT_GE(is.second, barRight - 2) << "thumb after " << is.first << ".." << is.second;
    // The left edge must have moved as well: a thumb that had merely grown to the right would meet
    // the check on its right edge.
    EXPECT_GT(is.first, was.first + 20) << "thumb after " << is.first << ".." << is.second;
}

TEST_F(ReviewPointer, AMarkerPlacedWithTheMouseBecomesATarget)
{
    auto* shallow = dynamic_cast<CoreRT::SceneBScan*>(scene(QStringLiteral("Shallow")));
    ASSERT_NE(shallow, nullptr);
    auto* place = review->findChild<QToolButton*>(QStringLiteral("toolButtonMarker"));
    ASSERT_NE(place, nullptr);
    pointer.click(screenRect(place).center());
    ASSERT_TRUE(place->isChecked()) << "the marker tool did not take the click";
    EXPECT_EQ(shallow->getTargetMode(), 1u);

    const QRect picture = screenRect(viewOf(shallow)->viewport());
    const QImage before = XServerPointer::grab(picture);
    const QRect data = greyBlock(before);
    ASSERT_FALSE(data.isEmpty()) << "no B-scan on the screen";
    // greyBlock works on the grabbed picture, so its rectangle is relative to that picture; adding
    // the picture's corner turns its centre into a screen position for the pointer.
    const QPoint spot = picture.topLeft() + data.center();
    ModalAnswer dialog([&](QWidget* modal) {
        auto* target = qobject_cast<Scandor::CreateTargetDialog*>(modal);
        if (!target)
            return false;
        target->findChild<QComboBox*>(QStringLiteral("comboBoxName"))->setEditText(QStringLiteral("Pipe"));
        pointer.click(screenRect(target->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))).center());
        return true;
    });
    pointer.click(spot);
    // Two conditions are needed. The answer counts as given as soon as OK has been clicked with
    // the pointer, but the click still has to travel through the X server before the dialog closes
    // and the target exists.
    waitWithEvents(
        [&] { return dialog.answered && !qobject_cast<Scandor::CreateTargetDialog*>(QApplication::activeModalWidget()); },
        10000);
    ASSERT_TRUE(dialog.answered) << "no create-target dialog; last modal: " << dialog.seen.toStdString();

    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    const CoreRT::Target* pipe = CoreRT::TargetManager::targets().begin()->second;
    EXPECT_EQ(pipe->name(), L"Pipe");
    ASSERT_EQ(pipe->markers().size(), 1u);
    EXPECT_EQ(pipe->markers().front()->channel(), shallow->getChannel());
    EXPECT_FALSE(place->isChecked()) << "the mode ends with the dialog";
    EXPECT_TRUE(review->isModified());

    // The target is drawn where it was placed.
    repainted();
    const QImage after = XServerPointer::grab(picture);
    // A square of 25 pixels centred on the click, 12 to each side, in the picture's own
    // coordinates. More than 10 of its 625 pixels have to change, so a repaint elsewhere in the
    // view does not satisfy the check.
    const QRect around(spot - picture.topLeft() - QPoint(12, 12), QSize(25, 25));
    EXPECT_GT(XServerPointer::changedPixels(before.copy(around), after.copy(around)), 10);
}

TEST_F(ReviewPointer, TheMapZoomsInWithItsTouchButton)
{
    CoreRT::Scene* map = scene(QStringLiteral("Map"));
    ASSERT_NE(map, nullptr);
    QtFwk::GraphicsItem* zoom = map->graphicsItem("ZoomButton");
    ASSERT_NE(zoom, nullptr);
    const QRect picture = screenRect(viewOf(map)->viewport());
    const QImage before = XServerPointer::grab(picture);
    const double zoomBefore = map->renderer()->zoom();
    const QRectF box = zoom->boundingRect();
    // The right half of the button zooms in.
    pointer.click(onScreen(zoom, QPointF(box.left() + box.width() * 0.8, box.center().y())));
    repainted();
    EXPECT_GT(map->renderer()->zoom(), zoomBefore * 1.1);
    const QImage after = XServerPointer::grab(picture);
    EXPECT_GT(XServerPointer::changedPixels(before, after), picture.width() * picture.height() / 50)
        << "the map did not change";
}

// Resumed, the survey goes on in an acquisition window built while the
// review window was still up (and modal): its views take the pointer too.
TEST_F(ReviewPointer, AResumedSurveysViewsTakeThePointer)
{
    // The factory is a static setting that would carry over to later cases, which is why it is set
    // back to null at the end.
    AppSteward::RadarDriver::setDefaultFactory([] { return AppSteward::RadarDriver::createRadarLink(0); });
    GPRSim::SimulatedUnit unit(reviewUnitSettings());
    // The new simulated unit listens on a port of its own, so the survey's configuration has to
    // point there before resuming tries to reach it.
    RadarSetup::RadarConfigurationEditor(*review->project()->getRadarConfiguration())
        .overrideACUIPAddress(1, "127.0.0.1", unit.port());
    ModalAnswer confirm([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->text() != QLatin1String("Resume survey?"))
            return false;
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    review->resumeSurvey();
    ASSERT_TRUE(confirm.answered);
    Scandor::AcquisitionWindow* acquisition = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Scandor::AcquisitionWindow*>(widget))
            acquisition = found;
    ASSERT_NE(acquisition, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(acquisition));
    deletedLater(review);
    repainted();

    CoreRT::Scene* map = nullptr;
    // The acquisition window's views are searched by scene type, since what matters here is the
    // plan view, whatever it is called.
    for (const auto& control : acquisition->viewControls())
        if (control.second->scene->getType() == CoreRT::Scene::Tomography)
            map = control.second->scene;
    ASSERT_NE(map, nullptr);
    QtFwk::GraphicsItem* zoom = map->graphicsItem("ZoomButton");
    ASSERT_NE(zoom, nullptr);
    const double zoomBefore = map->renderer()->zoom();
    const QRectF box = zoom->boundingRect();
    pointer.click(onScreen(zoom, QPointF(box.left() + box.width() * 0.8, box.center().y())));
    repainted();
    EXPECT_GT(map->renderer()->zoom(), zoomBefore * 1.1) << "the acquisition window's map ignored the click";
    // Deleted by hand while the simulated unit is still alive; the unit is a local object and goes
    // at the end of the case.
    delete acquisition;
    AppSteward::RadarDriver::setDefaultFactory(nullptr);
}

}  // namespace
