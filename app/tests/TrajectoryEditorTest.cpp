// The starting-point editor offscreen over the engine's trajectory manager:
// what the displacements and the coordinates hand to the trajectory, both
// directions on both kinds of line, Cancel and Ok in each mode, "Reset",
// "Use last" and the display unit.
#include "AssistedTrajectoryEditor.h"
#include "NextModalAnswer.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/LocaleSettings.h>

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/GridLine.h>

#include <Framework/Objects/VPolyLine.h>

#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Scandor::AssistedTrajectoryEditor;

template <typename T>
T* child(QWidget* editor, const char* name)
{
    T* found = editor->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QDoubleSpinBox* box(QWidget* editor, const char* name) { return child<QDoubleSpinBox>(editor, name); }

// The start the trajectory holds for the current line.
struct Start {
    bool isT = false;
    bool backward = false;
    glm::dvec3 offset{0.0};
};

class TrajectoryEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreRT::Application::_sharedThis->localeSettings().setDistanceUnits(CoreRT::Distance::meters());
        // A 100 m reference line along x: T lines every 5 m, 40 m long
        // (T line 2 starts at (10, 0)); L lines every 10 m, 100 m long (L
        // line 2 starts at (0, 20)).
        trajectory.setReferenceLine(VPolyLine::New({{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}}), false);
        ASSERT_GT(trajectory.updateGrid(40.0, 100.0, 5.0, 10.0), 0);
    }
    void TearDown() override
    {
        CoreRT::Application::_sharedThis->localeSettings().setDistanceUnits(CoreRT::Distance::meters());
    }

    Start live() const
    {
        Start start;
        bool modified = false;
        trajectory.getCurrentSwathParameters(false, start.isT, start.backward, start.offset, modified);
        return start;
    }

    AppSteward::ApplicationInterface engine;
    CoreRT::AssistedTrajectory trajectory{engine.getAssistedTrajectoryManager()};
};

}  // namespace

// Ok in review asks first: "No" leaves the editor open with the edit
// applied live, "Yes" accepts. The displacements of the last Ok come back
// with "Use last" (0 before any Ok of the run: this case comes first).
TEST_F(TrajectoryEditorTest, ReviewOkAsksAndUseLastRecallsTheLastOk)
{
    trajectory.setCurrentTrajectory(false, 2);
    trajectory.setParameters(glm::dvec3(0.0), false);
    {
        AssistedTrajectoryEditor editor(&trajectory, AssistedTrajectoryEditor::NextSwath, nullptr);
        box(&editor, "doubleSpinBoxOffsetLateral")->setValue(4.0);
        child<QPushButton>(&editor, "pushButtonReloadLastDisplacements")->click();
        EXPECT_EQ(box(&editor, "doubleSpinBoxOffsetLateral")->value(), 0.0);
        EXPECT_EQ(live().offset, glm::dvec3(0.0));
    }

    AssistedTrajectoryEditor editor(&trajectory, AssistedTrajectoryEditor::RecordedSwath, nullptr);
    editor.show();
    box(&editor, "doubleSpinBoxOffsetLateral")->setValue(2.0);
    box(&editor, "doubleSpinBoxOffsetInline")->setValue(5.0);
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString text;
        AppTest::onNextModal([&](QWidget* shown) {
            auto* question = qobject_cast<QMessageBox*>(shown);
            ASSERT_NE(question, nullptr);
            text = question->windowTitle() + QLatin1Char('|') + question->text();
            EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::Yes));
            question->button(answer)->click();
        });
        child<QPushButton>(&editor, "pushButtonOk")->click();
        EXPECT_EQ(text.toStdString(),
                  "Warning|Swath [-1] trajectory and related markers will be modified.\nAre you sure to proceed?");
        EXPECT_EQ(editor.isVisible(), answer == QMessageBox::No);
        EXPECT_NEAR(live().offset.x, 5.0, 1e-9);
        EXPECT_NEAR(live().offset.y, -2.0, 1e-9);
    }
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    AssistedTrajectoryEditor next(&trajectory, AssistedTrajectoryEditor::NextSwath, nullptr);
    child<QPushButton>(&next, "pushButtonReloadLastDisplacements")->click();
    EXPECT_EQ(box(&next, "doubleSpinBoxOffsetLateral")->value(), 2.0);
    EXPECT_EQ(box(&next, "doubleSpinBoxOffsetInline")->value(), 5.0);
    EXPECT_NEAR(live().offset.x, 5.0, 1e-9);
    EXPECT_NEAR(live().offset.y, -2.0, 1e-9);
}

// Displacements shown against the start handed on and the coordinates
// shown; each expected value worked out from the line's origin and length.
TEST_F(TrajectoryEditorTest, DisplacementsGiveTheStartAndTheCoordinates)
{
    struct Case {
        const char* name;
        bool isT;
        bool backward;
        double lateral;
        double inLine;
        glm::dvec3 offset;
        double t;
        double l;
    };
    const Case cases[] = {
        // Transversal: dx = lateral, dy = in-line; T = 10 + dx, L = 0 + dy.
        {"T forward", true, false, 1.5, 3.0, {1.5, 3.0, 0.0}, 11.5, 3.0},
        // Backward from the far end: dx = -1.5, dy = 40 - 3.
        {"T backward", true, true, 1.5, 3.0, {-1.5, 37.0, 0.0}, 8.5, 37.0},
        // Longitudinal: dx = in-line, dy = -lateral; T = 0 + 5, L = 20 - 2.
        {"L forward", false, false, 2.0, 5.0, {5.0, -2.0, 0.0}, 5.0, 18.0},
        // Backward: dx = 100 - 5, dy = +2.
        {"L backward", false, true, 2.0, 5.0, {95.0, 2.0, 0.0}, 95.0, 22.0},
        // Negative displacements: left of the line and behind its start.
        {"T behind, left", true, false, -2.25, -1.0, {-2.25, -1.0, 0.0}, 7.75, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trajectory.setCurrentTrajectory(c.isT, 2);
        AssistedTrajectoryEditor editor(&trajectory, AssistedTrajectoryEditor::NextSwath, nullptr);
        if (c.backward)
            child<QRadioButton>(&editor, "radioButtonBackward")->click();
        box(&editor, "doubleSpinBoxOffsetLateral")->setValue(c.lateral);
        box(&editor, "doubleSpinBoxOffsetInline")->setValue(c.inLine);
        const Start start = live();
        EXPECT_EQ(start.isT, c.isT);
        EXPECT_EQ(start.backward, c.backward);
        EXPECT_NEAR(start.offset.x, c.offset.x, 1e-9);
        EXPECT_NEAR(start.offset.y, c.offset.y, 1e-9);
        EXPECT_NEAR(box(&editor, "doubleSpinBoxTValue")->value(), c.t, 1e-9);
        EXPECT_NEAR(box(&editor, "doubleSpinBoxLValue")->value(), c.l, 1e-9);
        // The displacements stay as typed through the coordinates' round trip.
        EXPECT_NEAR(box(&editor, "doubleSpinBoxOffsetLateral")->value(), c.lateral, 1e-9);
        EXPECT_NEAR(box(&editor, "doubleSpinBoxOffsetInline")->value(), c.inLine, 1e-9);
    }
}

// A typed coordinate moves the displacement across (T on a transversal
// line) or along (T on a longitudinal one), and in review offers "Reset".
TEST_F(TrajectoryEditorTest, TypedCoordinatesMoveTheDisplacements)
{
    struct Case {
        const char* name;
        bool isT;
        int mode;
        double t;
        double l;
        double lateral;
        double inLine;
    };
    const Case cases[] = {
        {"T line, next swath", true, AssistedTrajectoryEditor::NextSwath, 12.0, 4.0, 2.0, 4.0},
        {"L line, review", false, AssistedTrajectoryEditor::RecordedSwath, 7.0, 23.0, -3.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trajectory.setCurrentTrajectory(c.isT, 2);
        trajectory.setParameters(glm::dvec3(0.0), false);
        AssistedTrajectoryEditor editor(&trajectory, c.mode, nullptr);
        QPushButton* reset = child<QPushButton>(&editor, "pushButtonRestore");
        EXPECT_FALSE(reset->isEnabled());
        box(&editor, "doubleSpinBoxTValue")->setValue(c.t);
        box(&editor, "doubleSpinBoxLValue")->setValue(c.l);
        EXPECT_NEAR(box(&editor, "doubleSpinBoxOffsetLateral")->value(), c.lateral, 1e-9);
        EXPECT_NEAR(box(&editor, "doubleSpinBoxOffsetInline")->value(), c.inLine, 1e-9);
        const glm::dvec3 origin = c.isT ? glm::dvec3(10.0, 0.0, 0.0) : glm::dvec3(0.0, 20.0, 0.0);
        EXPECT_NEAR(live().offset.x, c.t - origin.x, 1e-9);
        EXPECT_NEAR(live().offset.y, c.l - origin.y, 1e-9);
        EXPECT_EQ(reset->isEnabled(), c.mode == AssistedTrajectoryEditor::RecordedSwath);
    }
}

// The next swath opens at zero offset going forward and applies it; Cancel
// puts that back after an edit, Ok keeps the edit.
TEST_F(TrajectoryEditorTest, NextSwathOpensAtTheOriginAndCancelPutsItBack)
{
    for (const char* button : {"pushButtonCancel", "pushButtonOk"}) {
        SCOPED_TRACE(button);
        trajectory.setCurrentTrajectory(true, 2);
        trajectory.setParameters(glm::dvec3(3.0, 4.0, 0.0), true);
        AssistedTrajectoryEditor editor(&trajectory, AssistedTrajectoryEditor::NextSwath, nullptr);
        EXPECT_FALSE(child<QRadioButton>(&editor, "radioButtonTransversal")->isEnabled());
        EXPECT_FALSE(child<QRadioButton>(&editor, "radioButtonLongitudinal")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(&editor, "radioButtonTransversal")->isChecked());
        EXPECT_EQ(live().offset, glm::dvec3(0.0));
        EXPECT_FALSE(live().backward);

        child<QRadioButton>(&editor, "radioButtonBackward")->click();
        box(&editor, "doubleSpinBoxOffsetLateral")->setValue(1.0);
        EXPECT_TRUE(live().backward);
        child<QPushButton>(&editor, button)->click();
        const bool ok = std::string(button) == "pushButtonOk";
        EXPECT_EQ(editor.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(live().backward, ok);
        EXPECT_NEAR(live().offset.x, ok ? -1.0 : 0.0, 1e-9);
        EXPECT_NEAR(live().offset.y, ok ? 40.0 : 0.0, 1e-9);
        ASSERT_NE(trajectory.currentTrajectory(), nullptr);
        EXPECT_EQ(trajectory.currentTrajectory()->index(), 2u);
    }
}

// In review the editor opens on the swath's parameters; switching the kind
// restarts at zero offset going forward on that kind's first line; Cancel
// puts back the line and the start of the opening.
TEST_F(TrajectoryEditorTest, ReviewOpensOnTheSwathAndSwitchesTheKind)
{
    trajectory.setCurrentTrajectory(true, 2);
    trajectory.setParameters(glm::dvec3(1.5, 3.0, 0.0), false);
    AssistedTrajectoryEditor editor(&trajectory, AssistedTrajectoryEditor::RecordedSwath, nullptr);
    EXPECT_TRUE(child<QRadioButton>(&editor, "radioButtonLongitudinal")->isEnabled());
    EXPECT_NEAR(box(&editor, "doubleSpinBoxOffsetLateral")->value(), 1.5, 1e-9);
    EXPECT_NEAR(box(&editor, "doubleSpinBoxOffsetInline")->value(), 3.0, 1e-9);
    EXPECT_NEAR(box(&editor, "doubleSpinBoxTValue")->value(), 11.5, 1e-9);

    child<QRadioButton>(&editor, "radioButtonBackward")->click();
    child<QRadioButton>(&editor, "radioButtonLongitudinal")->click();
    ASSERT_NE(trajectory.currentTrajectory(), nullptr);
    EXPECT_FALSE(trajectory.currentTrajectory()->isT());
    EXPECT_EQ(trajectory.currentTrajectory()->index(), 0u);
    EXPECT_TRUE(child<QRadioButton>(&editor, "radioButtonForward")->isChecked());
    EXPECT_EQ(box(&editor, "doubleSpinBoxOffsetLateral")->value(), 0.0);
    EXPECT_EQ(box(&editor, "doubleSpinBoxOffsetInline")->value(), 0.0);
    EXPECT_EQ(live().offset, glm::dvec3(0.0));
    EXPECT_TRUE(child<QPushButton>(&editor, "pushButtonRestore")->isEnabled());

    child<QPushButton>(&editor, "pushButtonCancel")->click();
    ASSERT_NE(trajectory.currentTrajectory(), nullptr);
    EXPECT_TRUE(trajectory.currentTrajectory()->isT());
    EXPECT_EQ(trajectory.currentTrajectory()->index(), 2u);
    EXPECT_FALSE(live().backward);
    EXPECT_NEAR(live().offset.x, 1.5, 1e-9);
    EXPECT_NEAR(live().offset.y, 3.0, 1e-9);
}

// Feet: every box reads " ft", and one arrow step is 0.1 ft.
TEST_F(TrajectoryEditorTest, DisplayUnitFeet)
{
    CoreRT::Application::_sharedThis->localeSettings().setDistanceUnits(CoreRT::Distance::feet());
    trajectory.setCurrentTrajectory(true, 2);
    AssistedTrajectoryEditor editor(&trajectory, AssistedTrajectoryEditor::NextSwath, nullptr);
    for (const char* name :
         {"doubleSpinBoxTValue", "doubleSpinBoxLValue", "doubleSpinBoxOffsetInline", "doubleSpinBoxOffsetLateral"})
        EXPECT_EQ(box(&editor, name)->suffix().toStdString(), " ft") << name;
    child<QToolButton>(&editor, "toolButtonRight")->click();
    child<QToolButton>(&editor, "toolButtonFront")->click();
    child<QToolButton>(&editor, "toolButtonFront")->click();
    // 0.1 ft across and 0.2 ft along a transversal line.
    EXPECT_NEAR(live().offset.x, 0.03048, 1e-9);
    EXPECT_NEAR(live().offset.y, 0.06096, 1e-9);
    // T = (10 m + 0.1 ft) in feet.
    EXPECT_NEAR(box(&editor, "doubleSpinBoxTValue")->value(), 32.91, 1e-9);
}
