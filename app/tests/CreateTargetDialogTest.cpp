// The create-target dialog offscreen: the choice of the target shown, the
// proposed names of each type, what OK and Cancel do to the targets, the
// four coupled velocity controls, and the hyperbola the preview draws,
// checked against the curve computed here.
#include "CreateTargetDialog.h"
#include "HyperbolaOverlay.h"
#include "NextModalAnswer.h"

#include <CoreRT/Application.h>
#include <CoreRT/BScanGL.h>
#include <CoreRT/ColorButtonWidget.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using AppTest::onNextModal;
using Scandor::CreateTargetDialog;


// Drives CreateTargetDialog and HyperbolaOverlay without a user and compares what they show and
// return with values worked out by hand. The fixture empties the static target and marker managers
// and sets the project's velocity and units; a test then adds its pipes and collects a marker
// before it constructs the dialog, whose fields are already filled at that point. Controls are
// reached by object name. A modal run queues its answer first and then calls exec(). The overlay
// is tested apart from the dialog, by reading the pixels it draws.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    // An absent control is reported by its object name.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// One pipe that exists before the dialog opens. nameIndex is stored apart from the text of the
// name, and proposals count from it: pipes called A and B with the numbers 1 and 5 lead to Water6.
struct PipeRow {
    std::wstring name;
    CoreRT::TargetPipe::UtilityType type;
    uint32_t nameIndex;
};

class CreateTargetDialogTest : public ::testing::Test {
protected:
    // The managers and lastTargetId are static and outlive a test, so each test starts by clearing
    // what the one before it left.
    void SetUp() override
    {
        CoreRT::TargetManager::reset();
        CoreRT::TargetManager::setProject(&project);
        CoreRT::MarkerManager::clearMarkers();
        // -1 is the state before any dialog was opened. Constructing a dialog already changes it:
        // to 0 when there are no targets, or to the id of the target that the marker belongs to.
        CreateTargetDialog::lastTargetId = -1;
        // Differs from the 1e8 m/s that collectMarker gives its marker, so a depth tells which
        // velocity was used: a two-way time of 20 ns is 1.2 m at this one and 1.0 m at the
        // marker's.
        project.data()->setPropagationVelocity(CoreRT::PropagationVelocity(1.2e8));
        CoreRT::Application::_sharedThis->localeSettings().setDistanceUnits(CoreRT::Distance::meters());
        CoreRT::Application::_sharedThis->localeSettings().setDepthUnits(CoreRT::Distance::meters());
    }
    void TearDown() override
    {
        CoreRT::MarkerManager::clearMarkers();
        CoreRT::TargetManager::reset();
        // The project is a member of the fixture and is destroyed with it, so the static manager
        // must not keep its address.
        CoreRT::TargetManager::setProject(nullptr);
    }

    // A marker 1 m deep at 1e8 m/s (two-way time 20 ns), 5 m along swath 3.
    static CoreRT::Marker collectMarker(int channel = 1)
    {
        CoreRT::Marker marker(CoreRT::PropagationVelocity(1e8));
        marker.setCoords(5.0, 0.5, 1.0);
        marker.setChannel(channel);
        marker.setSwath(3);
        CoreRT::MarkerManager::collect(marker);
        return marker;
    }

    // The tests go on using the returned pipe to see what the dialog did to it, and do not delete
    // it. A new target handed out by the dialog is different: the test deletes that one.
    static CoreRT::TargetPipe* addPipe(const PipeRow& row, const std::wstring& comment = L"", QColor color = Qt::black)
    {
        auto* pipe = new CoreRT::TargetPipe;
        pipe->setName(row.name);
        pipe->setUtilityType(row.type);
        pipe->setCurrentNameIndex(row.nameIndex);
        pipe->setComment(comment);
        pipe->setColor(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
        CoreRT::TargetManager::addTarget(pipe);
        return pipe;
    }

    // Runs the dialog modally, pressing the named button from inside it.
    static int execPressing(CreateTargetDialog& dialog, const char* button,
                            const std::function<void(QWidget*)>& before = {})
    {
        // exec() does not return before the dialog closes, so the answer is queued ahead of it and
        // runs inside the modal loop, with the open dialog as its argument.
        onNextModal([button, before](QWidget* shown) {
            // Edits go in before the click, because OK reads the controls. An empty function means
            // there is nothing to edit.
            if (before)
                before(shown);
            shown->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        return dialog.exec();
    }

    // googletest constructs a new fixture for each test, so a velocity set on the project does not
    // carry over to the next one.
    CoreRT::ProjectReview project;
};

// With no targets to choose from, OK builds a TargetPipe and hands it out through target(). The
// caller then owns it.
TEST_F(CreateTargetDialogTest, FirstDialogWithoutTargetsBuildsANewTargetOnOk)
{
    collectMarker();
    CreateTargetDialog dialog(&project, nullptr);
    EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxName")->count(), 0);
    // Set by the constructor alone, before anything is pressed.
    EXPECT_EQ(CreateTargetDialog::lastTargetId, 0);
    EXPECT_EQ(child<QLabel>(&dialog, "labelSwathValue")->text(), "3");
    // Channel 1 reads "Shallow" and channel 2 "Deep"; channel 3 is shown as its number, as the
    // next test checks.
    EXPECT_EQ(child<QLabel>(&dialog, "labelChannelValue")->text(), "Shallow");

    const int result = execPressing(dialog, "pushButtonOk", [](QWidget* shown) {
        shown->findChild<QComboBox*>("comboBoxName")->setEditText("Main line");
        shown->findChild<QLineEdit*>("lineEditComment")->setText("cast iron");
    });
    ASSERT_EQ(result, QDialog::Accepted);
    auto* built = dynamic_cast<CoreRT::TargetPipe*>(dialog.target());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), L"Main line");
    EXPECT_EQ(built->comment(), L"cast iron");
    EXPECT_EQ(built->markers().size(), 1u);
    // The type box was not touched, so the new pipe keeps the type Other.
    EXPECT_EQ(built->utilityType(), CoreRT::TargetPipe::Other);
    // OK records the new id, which is how a later dialog can open on the same target.
    EXPECT_EQ(CreateTargetDialog::lastTargetId, int32_t(built->id()));
    delete built;
}

// Two dialogs over the same two pipes. The first finds its pipe through lastTargetId, the second
// through the marker's own target, which takes precedence over lastTargetId.
TEST_F(CreateTargetDialogTest, OpensOnTheLastTargetOrTheMarkersOwnAndOkExtendsIt)
{
    CoreRT::TargetPipe* water = addPipe({L"Water1", CoreRT::TargetPipe::Water, 1}, L"old main", QColor(1, 2, 3));
    CoreRT::TargetPipe* sewer = addPipe({L"Sewer4", CoreRT::TargetPipe::Sewer, 4}, L"brick", QColor(9, 8, 7));
    CreateTargetDialog::lastTargetId = int32_t(water->id());

    collectMarker(2);
    {
        // The block ends this dialog before the markers are cleared and the second dialog is
        // built.
        CreateTargetDialog dialog(&project, nullptr);
        EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxName")->currentText(), "Water1");
        EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxUtilityType")->currentIndex(), 1);
        EXPECT_EQ(child<QLineEdit>(&dialog, "lineEditComment")->text(), "old main");
        EXPECT_EQ(child<ColorButtonWidget>(&dialog, "colorButton")->color(), QColor(1, 2, 3));
        EXPECT_EQ(child<QLabel>(&dialog, "labelChannelValue")->text(), "Deep");
        const int result = execPressing(dialog, "pushButtonOk", [](QWidget* shown) {
            shown->findChild<ColorButtonWidget*>("colorButton")->setColor(QColor(40, 50, 60));
        });
        ASSERT_EQ(result, QDialog::Accepted);
        // Accepted together with a null target() means that an existing pipe was extended in
        // place. The marker is now in the water pipe, whose name, type and notes are as before,
        // while its colour is the one set in the dialog.
        EXPECT_EQ(dialog.target(), nullptr);
    }
    EXPECT_EQ(water->markers().size(), 1u);
    EXPECT_EQ(water->name(), L"Water1");
    EXPECT_EQ(water->utilityType(), CoreRT::TargetPipe::Water);
    EXPECT_EQ(water->comment(), L"old main");
    EXPECT_EQ(water->color()[0], 40);

    // A marker of the sewer opens on the sewer, whatever was used last; the
    // type box shows its type without proposing a name or its colour.
    CoreRT::MarkerManager::clearMarkers();
    CoreRT::Marker owned(CoreRT::PropagationVelocity(1e8));
    owned.setChannel(3);
    // Ties the marker to the sewer, although lastTargetId was set to the water pipe's id above.
    // The constructor has to prefer this link and then store the sewer's id.
    owned.setTarget(sewer);
    CoreRT::MarkerManager::collect(owned);
    CreateTargetDialog dialog(&project, nullptr);
    EXPECT_EQ(CreateTargetDialog::lastTargetId, int32_t(sewer->id()));
    EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxName")->currentText(), "Sewer4");
    EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxUtilityType")->currentText(), "Sewer");
    EXPECT_EQ(child<ColorButtonWidget>(&dialog, "colorButton")->color(), QColor(9, 8, 7));
    EXPECT_EQ(child<QLabel>(&dialog, "labelChannelValue")->text(), "3");
}

// The notes follow the name as it is edited, before OK is pressed. The match made on OK ignores
// upper and lower case.
TEST_F(CreateTargetDialogTest, TypedNamesMatchWithoutCaseAndOthersClearTheNotes)
{
    CoreRT::TargetPipe* water = addPipe({L"Water1", CoreRT::TargetPipe::Water, 1}, L"old main", QColor(1, 2, 3));
    addPipe({L"Gas1", CoreRT::TargetPipe::Gas, 1}, L"yellow", QColor(5, 5, 5));
    collectMarker();
    CreateTargetDialog dialog(&project, nullptr);
    auto* name = child<QComboBox>(&dialog, "comboBoxName");
    auto* notes = child<QLineEdit>(&dialog, "lineEditComment");

    name->setEditText("Gas1");
    EXPECT_EQ(notes->text(), "yellow");
    // A name that matches no pipe empties the notes, so the gas pipe's "yellow" is not left under
    // a different name.
    name->setEditText("Nothing like it");
    EXPECT_EQ(notes->text(), "");

    // "water1" differs from Water1 only in case, so OK extends that pipe instead of building a
    // second one, and the pipe keeps its notes.
    const int result = execPressing(dialog, "pushButtonOk",
                                    [](QWidget* shown) { shown->findChild<QComboBox*>("comboBoxName")->setEditText("water1"); });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.target(), nullptr);
    EXPECT_EQ(water->markers().size(), 1u);
    EXPECT_EQ(water->comment(), L"old main");
}

// Two ways to leave without a result. In both, target() stays null and the marker is not added to
// the water pipe.
TEST_F(CreateTargetDialogTest, CancelAndAFailedMoveLeaveTheTargetsUnchanged)
{
    CoreRT::TargetPipe* water = addPipe({L"Water1", CoreRT::TargetPipe::Water, 1}, L"old main");
    collectMarker();
    {
        CreateTargetDialog dialog(&project, nullptr);
        EXPECT_EQ(execPressing(dialog, "pushButtonCancel"), QDialog::Rejected);
        EXPECT_EQ(dialog.target(), nullptr);
    }
    EXPECT_TRUE(water->markers().empty());

    // Moving the point asks for its coordinates, which this project without
    // data cannot give.
    CreateTargetDialog dialog(&project, nullptr);
    QString message;
    const int result = execPressing(dialog, "pushButtonOk", [&message](QWidget* shown) {
        // Changing the depth is what turns OK into a move; without it, OK would accept the marker
        // where it is, as in the tests above.
        shown->findChild<QDoubleSpinBox*>("doubleSpinBoxDepth")->setValue(0.5);
        // Queued from inside the first answer and before OK is clicked, because that click opens
        // the message box and does not return until the box is closed.
        onNextModal([&message](QWidget* box) {
            message = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
    });
    // The failed move closes the dialog with the same result as Cancel.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(message, "Insufficient data to compute geographical marker coordinates.\nPlease acquire more data and retry.");
    EXPECT_EQ(dialog.target(), nullptr);
    EXPECT_TRUE(water->markers().empty());
}

// Each case is checked twice: first the proposal shown in the dialog, then the pipe that OK builds
// from it.
TEST_F(CreateTargetDialogTest, ChoosingATypeProposesTheNextFreeNameAndItsColour)
{
    struct Case {
        const char* name;
        std::vector<PipeRow> pipes;
        // Serves both as the row of the type box and as the UtilityType value, so the order of the
        // rows has to match the enum.
        int chosen;
        QString proposed;
        QColor color;
    };
    const std::vector<Case> cases = {
        {"after Water1 and Water2", {{L"Water1", CoreRT::TargetPipe::Water, 1}, {L"Water2", CoreRT::TargetPipe::Water, 2}},
         1, "Water3", QColor(0, 0, 255)},
        // Only the highest number of this type's pipes counts.
        {"numbers 1 and 5, a gas pipe 9",
         {{L"A", CoreRT::TargetPipe::Water, 1}, {L"B", CoreRT::TargetPipe::Water, 5}, {L"C", CoreRT::TargetPipe::Gas, 9}},
         1, "Water6", QColor(0, 0, 255)},
        // Gas1 is taken by a target of another type without a number: it is
        // shown on the way, yet the proposal keeps the chosen type and colour.
        {"Gas1 taken by another type", {{L"gas1", CoreRT::TargetPipe::Other, 0}}, 3, "Gas2", QColor(221, 221, 0)},
        {"no targets, Other", {}, 0, "Other1", QColor(0, 255, 0)},
        {"no targets, Traffic control", {}, 4, "Traffic1", QColor(252, 137, 54)},
        {"no targets, Fuel/Oil", {}, 7, "FuelOil1", QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pipes of the previous case would count towards the next free number, and its marker
        // would still be collected.
        CoreRT::TargetManager::reset();
        CoreRT::MarkerManager::clearMarkers();
        for (const PipeRow& pipe : c.pipes)
            addPipe(pipe);
        collectMarker();
        CreateTargetDialog dialog(&project, nullptr);
        auto* types = child<QComboBox>(&dialog, "comboBoxUtilityType");
        types->setCurrentIndex(c.chosen);
        // Qt emits activated() only when a user picks an entry. setCurrentIndex alone does not
        // emit it, so the signal is raised by hand.
        QMetaObject::invokeMethod(types, "activated", Q_ARG(int, c.chosen));
        EXPECT_EQ(child<QComboBox>(&dialog, "comboBoxName")->currentText(), c.proposed);
        EXPECT_EQ(child<ColorButtonWidget>(&dialog, "colorButton")->color(), c.color);

        // The proposal becomes the new target's name and number.
        ASSERT_EQ(execPressing(dialog, "pushButtonOk"), QDialog::Accepted);
        auto* built = dynamic_cast<CoreRT::TargetPipe*>(dialog.target());
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(QString::fromStdWString(built->name()), c.proposed);
        EXPECT_EQ(int(built->utilityType()), c.chosen);
        // Takes the last character as the number, "Water6" giving 6. This works while every
        // proposal in the table ends in a single digit.
        EXPECT_EQ(built->currentNameIndex(), c.proposed.right(1).toUInt());
        delete built;
    }
}

// Each row changes one control and then reads all of them. The rows share one dialog, so each
// starts from the values that the row before it left.
TEST_F(CreateTargetDialogTest, TheFourVelocityControlsFollowEachOther)
{
    collectMarker();  // two-way time 20 ns
    CreateTargetDialog dialog(&project, nullptr);
    auto* velocityBox = child<QDoubleSpinBox>(&dialog, "doubleSpinBoxPropVel");
    auto* slider = child<QSlider>(&dialog, "horizontalSliderPropVel");
    auto* dielectric = child<QDoubleSpinBox>(&dialog, "doubleSpinBoxDielectricConstant");
    auto* expected = child<QDoubleSpinBox>(&dialog, "doubleSpinBoxExpectedDepth");
    auto* details = child<QDoubleSpinBox>(&dialog, "doubleSpinBoxDepth");
    // The range is the depth reached in the marker's 20 ns at the slowest and fastest velocity:
    // 1e7 m/s x 20 ns / 2 = 0.1 m, and 3e8 m/s x 20 ns / 2 = 3 m.
    EXPECT_DOUBLE_EQ(expected->minimum(), 0.1);
    EXPECT_DOUBLE_EQ(expected->maximum(), 3.0);
    EXPECT_EQ(child<QLabel>(&dialog, "labelCurrentPropVelValue")->text(), "12.0 cm/ns");

    struct Case {
        const char* name;
        std::function<void()> change;
        double metresPerSecond;  // hand-derived: cm/ns x 1e7, 3e8 / sqrt(er), 2 x depth / 20 ns
        double box;
        double er;
        double depth;
    };
    // Worked for the slider row: 1.5e8 m/s is 15 cm/ns, (3e8 / 1.5e8) squared is 4, and 1.5e8 x 20
    // ns / 2 is 1.5 m. For the reset row, (3 / 1.2) squared is 6.25 and 1.2e8 x 20 ns / 2 is 1.2
    // m.
    const std::vector<Case> cases = {
        {"velocity box at its maximum", [&] { velocityBox->setValue(30.0); }, 3e8, 30.0, 1.0, 3.0},
        {"velocity box at its minimum", [&] { velocityBox->setValue(1.0); }, 1e7, 1.0, 900.0, 0.1},
        {"dielectric constant 9", [&] { dielectric->setValue(9.0); }, 1e8, 10.0, 9.0, 1.0},
        {"slider at 150000000", [&] { slider->setValue(150000000); }, 1.5e8, 15.0, 4.0, 1.5},
        {"expected depth 1 m", [&] { expected->setValue(1.0); }, 1e8, 10.0, 9.0, 1.0},
        {"reset to the project's velocity", [&] { child<QPushButton>(&dialog, "pushButtonReset")->click(); }, 1.2e8,
         12.0, 6.25, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_NEAR(dialog.propagationVelocity().asM_S(), c.metresPerSecond, 1.0);
        EXPECT_NEAR(slider->value(), c.metresPerSecond, 1.0);
        EXPECT_NEAR(velocityBox->value(), c.box, 1e-9);
        // A value rounded to two decimals is off by at most 0.005, which this tolerance admits.
        EXPECT_NEAR(dielectric->value(), c.er, 0.006);
        EXPECT_NEAR(expected->value(), c.depth, 0.006);
        // The details tell the depth the target gets on OK.
        EXPECT_NEAR(details->value(), c.depth, 0.006);
    }

    // The depth box moves the apex at the project's velocity: the fitted
    // velocity stays, the expected-depth range follows the new time.
    child<QDoubleSpinBox>(&dialog, "doubleSpinBoxDepth")->setValue(0.6);  // 10 ns at 1.2e8 m/s
    EXPECT_NEAR(dialog.propagationVelocity().asM_S(), 1.2e8, 1.0);
    // Half the time halves both ends: 1e7 m/s x 10 ns / 2 = 0.05 m, and 3e8 m/s x 10 ns / 2 = 1.5
    // m.
    EXPECT_NEAR(expected->minimum(), 0.05, 1e-9);
    EXPECT_NEAR(expected->maximum(), 1.5, 1e-9);

}

// Shown, every value box has room for its widest value with the whole unit,
// in metric and in imperial units, styled as the program styles it (a
// button at each end of a box).
TEST_F(CreateTargetDialogTest, EveryValueBoxShowsItsWholeValueAndUnit)
{
    // The path is a Qt resource, so the style sheet has to be built into the test program.
    QFile styleSheet(QStringLiteral(":/qss/ScandorStyleSheet.qss"));
    ASSERT_TRUE(styleSheet.open(QIODevice::ReadOnly));
    const QString style = QString::fromLatin1(styleSheet.readAll());
    struct Units {
        const char* name;
        CoreRT::Distance distance, depth;
    };
    for (const Units& units : {Units{"metres", CoreRT::Distance::meters(), CoreRT::Distance::meters()},
                               Units{"feet and inches", CoreRT::Distance::feet(), CoreRT::Distance::inches()}}) {
        SCOPED_TRACE(units.name);
        CoreRT::Application::_sharedThis->localeSettings().setDistanceUnits(units.distance);
        CoreRT::Application::_sharedThis->localeSettings().setDepthUnits(units.depth);
        // Without this the second round would collect its marker next to the one from the first.
        CoreRT::MarkerManager::clearMarkers();
        collectMarker();
        CreateTargetDialog dialog(&project, nullptr);
        dialog.setStyleSheet(style);
        CoreRT::BScanGL scan;
        dialog.setScan(&scan);
        dialog.show();
        // Style and layout must have taken effect before widths are measured.
        QCoreApplication::processEvents();
        for (const char* name : {"doubleSpinBoxPosition", "doubleSpinBoxDepth", "doubleSpinBoxPropVel",
                                 "doubleSpinBoxExpectedDepth", "doubleSpinBoxDielectricConstant"}) {
            auto* box = child<QDoubleSpinBox>(&dialog, name);
            // The largest value stands for the widest text, as it has the most digits before the
            // unit.
            box->setValue(box->maximum());
            QCoreApplication::processEvents();
            // A spin box keeps its text, suffix included, in an inner line edit. That edit's width
            // is what the buttons at both ends leave over.
            QLineEdit* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_TRUE(edit->text().endsWith(box->suffix())) << name;
            EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(edit->text()))
                << name << ": " << edit->text().toStdString();
        }
        dialog.hide();
    }
}

// With a depth unit of feet the velocity is shown in inches per nanosecond, while the dialog still
// returns metres per second.
TEST_F(CreateTargetDialogTest, ImperialDepthsShowTheVelocityInInchesPerNanosecond)
{
    CoreRT::Application::_sharedThis->localeSettings().setDepthUnits(CoreRT::Distance::feet());
    collectMarker();
    CreateTargetDialog dialog(&project, nullptr);
    auto* velocityBox = child<QDoubleSpinBox>(&dialog, "doubleSpinBoxPropVel");
    EXPECT_EQ(velocityBox->suffix(), " in/ns");
    EXPECT_NEAR(velocityBox->minimum(), 0.4, 1e-9);  // 1 cm/ns / 2.54, one decimal
    // 30 cm/ns / 2.54 = 11.81, shown with one decimal. The project's 12 cm/ns gives 4.72 in the
    // same way, hence the label below.
    EXPECT_NEAR(velocityBox->maximum(), 11.8, 1e-9);
    EXPECT_EQ(child<QLabel>(&dialog, "labelCurrentPropVelValue")->text(), "4.7 in/ns");
    velocityBox->setValue(5.0);
    // One inch per nanosecond is 0.0254 m in 1e-9 s, or 2.54e7 m/s, so 5 in/ns is 1.27e8 m/s.
    EXPECT_NEAR(dialog.propagationVelocity().asM_S(), 5.0 * 2.54e7, 1.0);
    // 1.27e8 m/s over 10 ns one way: 1.27 m, in feet.
    EXPECT_NEAR(child<QDoubleSpinBox>(&dialog, "doubleSpinBoxExpectedDepth")->value(), 1.27 / 0.3048, 0.006);
}

// The curve's depth at x for an apex (x0, d0) measured at `own`, drawn for
// the trial velocity: the apex's two-way time at `own`, the path length at
// the trial velocity, shown back at `own`.
double expectedCurveDepth(double x, double x0, double d0, double own, double trial)
{
    // With d0 = 0.5 m and own = 1e8 m/s, t0 is 10 ns. For a trial of 2e8 m/s, 1 m beside the apex,
    // the path r is hypot(1, 1) = 1.414 m and the result 0.707 m, against 1.118 m for a trial of
    // 1e8. At x0 the result is d0 for any trial, so the curves share their apex.
    const double t0 = 2.0 * d0 / own;
    const double r = std::hypot(x - x0, trial * t0 / 2.0);
    return own * (2.0 * r / trial) / 2.0;
}

TEST(HyperbolaOverlayTest, DrawsTheCurveWhereTheHyperbolaLiesAndShadesTheMissingData)
{
    QPixmap white(500, 200);  // 5 m by 2 m at 100 pixels a metre
    white.fill(Qt::white);
    Scandor::HyperbolaOverlay overlay;
    overlay.pixelsPerMetreX = 100.0;
    overlay.pixelsPerMetreZ = 100.0;
    // Ends 1 m before the project does, so columns 400 to 499 have no data and are shaded. The
    // columns searched for the curve stay to the left of them.
    overlay.channelMaxPosition = 4.0;
    overlay.projectMaxPosition = 5.0;
    overlay.depthExtent = 2.0;
    const CoreRT::Hyperbola apex(2.5, 0.5, CoreRT::PropagationVelocity(1e8));

    for (const double trial : {1e8, 2e8, 0.6e8}) {
        SCOPED_TRACE(trial);
        const QImage drawn = overlay.draw(white, apex, CoreRT::PropagationVelocity(trial)).toImage();
        int checked = 0;
        for (int column = 10; column < 390; column += 7) {
            const double x = (column + 0.5) / 100.0;
            const double depth = expectedCurveDepth(x, 2.5, 0.5, 1e8, trial);
            // Here the curve is too close to the bottom of the 200-pixel picture, or already below
            // it.
            if (depth * 100.0 > 195.0)
                continue;
            // The reddest pixel of the column is the curve's.
            int row = -1;
            int best = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                const QColor pixel = drawn.pixelColor(column, y);
                // White gives 0 and grey gives 0 as well, so only the curve stands out. Red at
                // half alpha over white leaves green near 127, a difference of about 128, well
                // above the 60 asked for below.
                const int redness = pixel.red() - pixel.green();
                if (redness > best) {
                    best = redness;
                    row = y;
                }
            }
            ASSERT_GT(best, 60) << "no curve in column " << column;
            // Row and column stand for pixel centres, hence the 0.5. The tolerance of 2.5 pixels
            // is 2.5 cm at this scale.
            EXPECT_NEAR(row + 0.5, depth * 100.0, 2.5) << "column " << column;
            ++checked;
        }
        // Guards against a run in which nearly every column was skipped. At 0.6e8 m/s the curve is
        // the steepest and passes the limit about 1.1 m from the apex, which still leaves some
        // thirty columns.
        EXPECT_GT(checked, 10);
        // Beyond the channel's data: black at half alpha over white.
        const QColor shaded = drawn.pixelColor(450, 190);
        EXPECT_NEAR(shaded.red(), 127, 2);
        EXPECT_EQ(shaded.red(), shaded.blue());
        // At 3.5 m the three curves lie near rows 112, 71 and 175, so row 190 is clear of them and
        // shows the plain background of the part with data.
        EXPECT_EQ(drawn.pixelColor(350, 190), QColor(Qt::white));
    }

    // Data up to the project's end: nothing shaded.
    overlay.channelMaxPosition = 5.0;
    EXPECT_EQ(overlay.draw(white, apex, CoreRT::PropagationVelocity(1e8)).toImage().pixelColor(450, 190),
              QColor(Qt::white));
}

TEST(HyperbolaOverlayTest, OverlayColourFollowsTheColourMap)
{
    // The pairs sit on both sides of each change: 3 and 4, then 5 and 6. Alpha is 128 throughout,
    // so the picture stays visible beneath the overlay.
    const std::vector<std::pair<int, QColor>> cases = {{0, QColor(255, 0, 0, 128)}, {3, QColor(255, 0, 0, 128)},
                                                       {4, QColor(0, 255, 0, 128)}, {5, QColor(0, 255, 0, 128)},
                                                       {6, QColor(0, 0, 0, 128)},   {9, QColor(255, 0, 0, 128)}};
    for (const auto& c : cases)
        EXPECT_EQ(Scandor::HyperbolaOverlay::colorForMap(c.first), c.second) << c.first;
}

TEST_F(CreateTargetDialogTest, AScanWithoutPictureGivesRangesAndAQuietPreview)
{
    collectMarker();
    CreateTargetDialog dialog(&project, nullptr);
    CoreRT::BScanGL scan;
    dialog.setScan(&scan);
    dialog.show();
    // Runs the event loop for a while, so that a preview drawn some time after show() would be
    // there when the label is read.
    QTest::qWait(250);
    auto* position = child<QDoubleSpinBox>(&dialog, "doubleSpinBoxPosition");
    EXPECT_DOUBLE_EQ(position->value(), position->maximum());
    // The label holds no pixmap at all, as opposed to an empty picture.
    EXPECT_TRUE(child<QLabel>(&dialog, "labelBScanPreview")->pixmap(Qt::ReturnByValue).isNull());
}

}  // namespace

namespace {

TEST_F(CreateTargetDialogTest, ZoomButtonsStopAtOneAndAtEight)
{
    collectMarker();
    CreateTargetDialog dialog(&project, nullptr);
    CoreRT::BScanGL scan;
    dialog.setScan(&scan);  // zoom 1.25^3
    auto* zoomIn = child<QToolButton>(&dialog, "toolButtonZoomIn");
    auto* zoomOut = child<QToolButton>(&dialog, "toolButtonZoomOut");
    // 1.25^3 is 1.95; three steps down by the same factor arrive at 1, where zooming out is
    // switched off.
    for (int click = 0; click < 3; ++click)
        zoomOut->click();  // back to 1
    EXPECT_FALSE(zoomOut->isEnabled());
    EXPECT_TRUE(zoomIn->isEnabled());
    for (int click = 0; click < 9; ++click)  // 1.25^9 = 7.45 < 8
        zoomIn->click();
    EXPECT_TRUE(zoomIn->isEnabled());
    // The limit is compared with the zoom already reached, not with the next one: at 7.45 a click
    // is still allowed and leads past 8, and only then is the button disabled.
    zoomIn->click();  // 9.31
    EXPECT_FALSE(zoomIn->isEnabled());
    EXPECT_TRUE(zoomOut->isEnabled());
    // Normal size is zoom 1, so zooming out is disabled again without any step down.
    child<QToolButton>(&dialog, "toolButtonNormalSize")->click();
    EXPECT_FALSE(zoomOut->isEnabled());
}

}  // namespace
