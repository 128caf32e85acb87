// The drawing-tool panels offscreen over the framework's own tools: the
// factory, each panel's pull and push driven through sync(), the reset and
// the colour, then the panels' own 100 ms timer and confirm/cancel with and
// without a target figure. A last case saves a picture of every panel to the
// build folder.
#include "CadGUI.h"
#include "CadGUICircle.h"
#include "CadGUILine.h"
#include "CadGUIPoint.h"
#include "CadGUIPolyLine.h"
#include "CadGUIPolygon.h"
#include "CadGUIRectangle.h"

#include <CoreRT/ColorButtonWidget.h>

#include <Framework/Cad/CadEngine.h>
#include <Framework/Cad/CadToolCircle.h>
#include <Framework/Cad/CadToolLine.h>
#include <Framework/Cad/CadToolPoint.h>
#include <Framework/Cad/CadToolPolyLine.h>
#include <Framework/Cad/CadToolPolygon.h>
#include <Framework/Cad/CadToolRectangle.h>
#include <Framework/Cad/CadToolSelect.h>
#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/Objects/VPolyLine.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using glm::dvec3;

namespace {

// A framework tool whose control points and current index a case sets
// directly, to reach states that mouse input reaches only slowly.
template <class Tool>
class PlacedTool : public Tool {
public:
    // Replaces both members as they are, with no range check, so a case can leave the index at -1
    // or past the last point. The base class depends on a template parameter, so its members are
    // found only through this->.
    void place(std::vector<dvec3> points, int current)
    {
        this->m_points = std::move(points);
        this->m_current = current;
    }
};

// Finds a widget of the panel by object name, at any depth; the type defaults to the spin box, the
// commonest one here. A missing or mistyped name is recorded as a failure with that name, and null
// goes back, because ASSERT_NE cannot be used in a function that returns a value.
template <class T = QDoubleSpinBox>
T* child(QWidget& panel, const char* name)
{
    T* widget = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The value comes back as the box holds it, rounded to its two decimals, so the cases use
// coordinates that two decimals hold without loss.
double shown(QWidget& panel, const char* box)
{
    return child(panel, box)->value();
}

// The user types a value: the box's value-changed slot, then Enter.
void type(QWidget& panel, const char* box, double value, bool finish)
{
    // setValue() signals only when the value really changes: typing the number already shown would
    // start no edit. The cases therefore type a number different from the one in the box.
    QDoubleSpinBox* spin = child(panel, box);
    spin->setValue(value);
    if (finish)
        QTest::keyClick(spin, Qt::Key_Return);
}

// A rubber band that starts and ends at the same point stands for a mouse click. The engine's
// commands are run at once, so the caller sees the result on return.
void click(CadEngine& engine, const dvec3& p)
{
    engine.startRubberBand(p);
    engine.endRubberBand(p);
    engine.executeCommands();
}

}  // namespace

TEST(CadGUI, TheFactoryMakesThePanelOfTheToolsKind)
{
    QWidget parent;
    // Each case holds a function rather than a tool, so that every panel gets a fresh tool whose
    // changed flag no earlier panel has touched.
    struct Case {
        std::function<CadTool*()> make;
        const char* form;
    };
    const Case cases[] = {
        {[] { return new CadToolPoint(); }, "CadToolPoint"},
        {[] { return new CadToolLine(); }, "CadToolLine"},
        {[] { return new CadToolRectangle(); }, "CadToolRectangle"},
        {[] { return new CadToolPolyLine(); }, "CadToolPolyLine"},
        {[] { return new CadToolPolygon(); }, "CadToolPolygon"},
        {[] { return new CadToolCircle(); }, "CadToolCircle"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CadTool> tool(c.make());
        // Checked before the panel exists, so that the flag found set below can come only from the
        // panel's construction; no event loop runs in between to fire the timer.
        EXPECT_FALSE(tool->isChanged());
        CadGUI* panel = CadGUI::create(&parent, tool.get());
        ASSERT_NE(panel, nullptr) << c.form;
        EXPECT_EQ(panel->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(panel->parent(), &parent);
        EXPECT_EQ(panel->tool(), tool.get());
        EXPECT_TRUE(tool->isChanged()) << "set at construction, before any tick";
        EXPECT_FALSE(panel->isEditing());
        // Deleted by hand while its tool still lives: the parent would keep the panel until the
        // end of the case, long after the tool of this round is gone.
        delete panel;
    }

    // A null result alone would not reveal a panel that was built and left under the parent, so
    // the children are counted before and after.
    const int before = parent.findChildren<CadGUI*>().size();
    CadToolSelect select;
    EXPECT_EQ(CadGUI::create(&parent, &select), nullptr);
    EXPECT_EQ(CadGUI::create(&parent, nullptr), nullptr);
    EXPECT_EQ(parent.findChildren<CadGUI*>().size(), before) << "no panel is made";
}

TEST(CadGUICircle, RadiusModeEntersAndShowsTheDistance)
{
    PlacedTool<CadToolCircle> tool;
    tool.setRadiusMode(true);
    // The centre is (1, 2) and the rim (1, 6), both at z 5, so the radius to be shown is 6 - 2 =
    // 4.
    tool.place({{1, 2, 5}, {1, 6, 5}}, 1);
    CadGUICircle panel(nullptr, &tool);
    // The constructor adapts to the tool's mode; the check box stays unchecked.
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "Radius");
    EXPECT_EQ(child<QLabel>(panel, "labelXCoordEnd")->text(), "R");
    // isHidden() is asked rather than isVisible(): this panel is never shown, so isVisible() would
    // be false for every child, hidden on purpose or not.
    EXPECT_TRUE(child(panel, "doubleSpinBoxYCoordEnd")->isHidden());
    EXPECT_TRUE(child<QLabel>(panel, "labelYCoordEnd")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(panel, "checkBoxUseRadius")->isChecked());

    panel.sync();
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordStart"), 1.0);
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxYCoordStart"), 2.0);
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), 4.0);
    EXPECT_FALSE(panel.isEditing()) << "a pull never starts an edit";

    // A radius of -3 puts the rim 3 along x, keeping the rim's own z.
    tool.setPoint(1, {1, 6, 9});
    panel.sync();
    type(panel, "doubleSpinBoxXCoordEnd", -3.0, false);
    EXPECT_TRUE(panel.isEditing());
    panel.sync();
    // The sign of the radius is dropped: centre x 1 plus 3 gives 4, not 1 - 3 = -2. The rim's y
    // becomes the centre's 2, and the z of 9 stays.
    EXPECT_EQ(tool.points()[1], dvec3(4, 2, 9));
    QTest::keyClick(child(panel, "doubleSpinBoxXCoordEnd"), Qt::Key_Return);
    EXPECT_FALSE(panel.isEditing());
    // Enter has ended the edit, so the next sync() pulls. With the rim back at the centre's z the
    // distance is 4 - 1 = 3 along x.
    tool.setPoint(1, {4, 2, 5});
    panel.sync();
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), 3.0);

    // Clearing the flag: the title at once, the boxes at the next pull.
    child<QCheckBox>(panel, "checkBoxUseRadius")->setChecked(true);
    // The box started unchecked although the tool was in radius mode. Unchecking it straight away
    // would be no change and send no signal, so it is checked first.
    child<QCheckBox>(panel, "checkBoxUseRadius")->setChecked(false);
    EXPECT_FALSE(tool.radiusMode());
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "End Point");
    EXPECT_TRUE(child(panel, "doubleSpinBoxYCoordEnd")->isHidden());
    panel.sync();
    EXPECT_FALSE(child(panel, "doubleSpinBoxYCoordEnd")->isHidden());
    EXPECT_EQ(child<QLabel>(panel, "labelXCoordEnd")->text(), "X");
    // The same two boxes now hold the rim's coordinates (4, 2) instead of the radius 3.
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), 4.0);
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxYCoordEnd"), 2.0);

    // The pull never sets the title back to "End Point" itself.
    child<QGroupBox>(panel, "groupBoxEndPoint")->setTitle("Radius");
    panel.sync();
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "Radius");
}

// In this mode the end point's X box holds the length and its Y box the angle in degrees, whatever
// their labels say. A push computes the end from the start, the length and the angle.
TEST(CadGUILine, LengthAndAngleMoveTheEndPoint)
{
    PlacedTool<CadToolLine> tool;
    tool.setLengthAndAngle(true);
    tool.place({{0, 0, 0}, {3, 4, 2}}, 1);
    CadGUILine panel(nullptr, &tool);
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "End Point") << "the constructor adapts nothing";
    EXPECT_EQ(child<QLabel>(panel, "labelXCoordEnd")->text(), "X");

    tool.setLength(10.0);
    panel.sync();
    type(panel, "doubleSpinBoxYCoordEnd", 90.0, false);
    panel.sync();
    // The end is (10 cos 90°, 10 sin 90°). The cosine of 90 degrees is not exactly zero in
    // floating point, hence the tolerance; z takes no part and is compared exactly.
    EXPECT_NEAR(tool.points()[1].x, 0.0, 1e-12);
    EXPECT_NEAR(tool.points()[1].y, 10.0, 1e-12);
    EXPECT_EQ(tool.points()[1].z, 2.0);
    EXPECT_EQ(tool.angle(), 90.0);
    QTest::keyClick(child(panel, "doubleSpinBoxYCoordEnd"), Qt::Key_Return);
    panel.sync();
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), 10.0);
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxYCoordEnd"), 90.0);
    EXPECT_EQ(child<QLabel>(panel, "labelXCoordEnd")->text(), "X") << "the pull changes no label";

    // A new start carries the end along at the tool's length and angle.
    type(panel, "doubleSpinBoxXCoordStart", 5.0, true);
    EXPECT_NEAR(tool.points()[1].x, 0.0, 1e-12) << "pushed only on a tick while editing";
    // A value other than 5 is needed to start a new edit. This time sync() runs before Enter, so
    // the start moves to x 6 and the end follows to (6 + 0, 0 + 10).
    type(panel, "doubleSpinBoxXCoordStart", 6.0, false);
    panel.sync();
    EXPECT_NEAR(tool.points()[1].x, 6.0, 1e-12);
    EXPECT_NEAR(tool.points()[1].y, 10.0, 1e-12);

    QCheckBox* mode = child<QCheckBox>(panel, "checkBoxUseLen");
    mode->setChecked(true);
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "Length, angle");
    EXPECT_EQ(child<QLabel>(panel, "labelXCoordEnd")->text(), "Length");
    EXPECT_EQ(child<QLabel>(panel, "labelYCoordEnd")->text(), "Angle");
    mode->setChecked(false);
    EXPECT_FALSE(tool.lengthAndAngle());
    EXPECT_EQ(child<QLabel>(panel, "labelYCoordEnd")->text(), "Y");
    // The edit begun with the start value 6 is still open; until Enter ends it, sync() would push
    // the boxes instead of filling them with the end's coordinates.
    QTest::keyClick(child(panel, "doubleSpinBoxXCoordStart"), Qt::Key_Return);
    panel.sync();
    EXPECT_NEAR(shown(panel, "doubleSpinBoxYCoordEnd"), 10.0, 1e-9);
}

TEST(CadGUIRectangle, SizeModeShowsAndTakesWidthAndHeight)
{
    PlacedTool<CadToolRectangle> tool;
    tool.setSizeMode(true);
    tool.place({{2, 3, 0}, {1, 7, 0}}, 1);
    CadGUIRectangle panel(nullptr, &tool);
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "Rect Size");
    panel.sync();
    // The size is the end corner minus the start corner with its sign kept: 1 - 2 = -1 wide and 7
    // - 3 = 4 high.
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), -1.0);
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxYCoordEnd"), 4.0);

    type(panel, "doubleSpinBoxXCoordEnd", 5.0, false);
    type(panel, "doubleSpinBoxXCoordStart", 0.0, false);  // the end corner stays
    panel.sync();
    EXPECT_EQ(tool.points()[0], dvec3(0, 3, 0));
    // The typed width counts from the start corner the tool held before the push: 2 + 5 = 7. The
    // new start x of 0 is then taken without moving the end; counted from the new start, x would
    // be 5.
    EXPECT_EQ(tool.points()[1], dvec3(7, 7, 0));
    QTest::keyClick(child(panel, "doubleSpinBoxXCoordStart"), Qt::Key_Return);
    panel.sync();
    // With the start at 0 and the end still at 7, the width pulled is 7, not the 5 that was typed.
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), 7.0);

    child<QCheckBox>(panel, "checkBoxSquare")->setChecked(true);
    EXPECT_TRUE(tool.square());
    child<QCheckBox>(panel, "checkBoxSize")->setChecked(true);
    // Checked and then unchecked, so that the last step is a real change and sends its signal
    // whatever state the box was in.
    child<QCheckBox>(panel, "checkBoxSize")->setChecked(false);
    EXPECT_FALSE(tool.sizeMode());
    EXPECT_EQ(child<QGroupBox>(panel, "groupBoxEndPoint")->title(), "End Point");
    EXPECT_EQ(child<QLabel>(panel, "labelXCoordEnd")->text(), "X");
    panel.sync();
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxXCoordEnd"), 7.0);
    // This box tells the two modes apart: the height was 7 - 3 = 4, the coordinate is 7, while the
    // X box reads 7 either way. The square flag set above has not reshaped the 7 by 4 rectangle.
    EXPECT_DOUBLE_EQ(shown(panel, "doubleSpinBoxYCoordEnd"), 7.0);
}

TEST(CadGUI, TwoPointPanelsOverTooFewPointsKeepTheirValues)
{
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<CadTool> tool;
        // The tool is made as a PlacedTool of the kind's own class, which is what allows the
        // static_cast back to that class in place() below.
        if (kind == 0)
            tool.reset(new PlacedTool<CadToolCircle>());
        else if (kind == 1)
            tool.reset(new PlacedTool<CadToolLine>());
        else
            tool.reset(new PlacedTool<CadToolRectangle>());
        std::unique_ptr<CadGUI> panel(CadGUI::create(nullptr, tool.get()));
        // The index is -1 in every call: the two-point panels go by the number of points, and
        // still pull both when the index names none.
        auto place = [&](std::vector<dvec3> points) {
            if (kind == 0)
                static_cast<PlacedTool<CadToolCircle>*>(tool.get())->place(points, -1);
            else if (kind == 1)
                static_cast<PlacedTool<CadToolLine>*>(tool.get())->place(points, -1);
            else
                static_cast<PlacedTool<CadToolRectangle>*>(tool.get())->place(points, -1);
        };
        place({{1, 2, 0}, {3, 4, 0}});
        panel->sync();
        place({{8, 8, 0}});
        panel->sync();
        // The single point (8, 8) is not taken even for the start boxes; both ends keep what the
        // first pull showed.
        EXPECT_DOUBLE_EQ(shown(*panel, "doubleSpinBoxXCoordStart"), 1.0) << kind;
        EXPECT_DOUBLE_EQ(shown(*panel, "doubleSpinBoxYCoordEnd"), 4.0) << kind;
    }
}

TEST(CadGUI, PolyLineAndPolygonShowTheCurrentOrTheNextToLastPoint)
{
    struct Case {
        std::vector<dvec3> points;
        int current;
        dvec3 expected;  // (9, 9) is what the panel showed before
    };
    const std::vector<dvec3> three{{1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    // An index inside the list selects its point. Any other selects the next to last, at size - 2,
    // when there are two points or more: index 7 of three points gives point 1, which is (2, 2).
    // With fewer points the boxes stay as they were.
    const Case cases[] = {
        {three, 0, {1, 1, 0}},
        {three, 2, {3, 3, 0}},
        {three, -1, {2, 2, 0}},
        {three, 3, {2, 2, 0}},  // at the end: as a negative index
        {three, 7, {2, 2, 0}},
        {{{5, 5, 0}}, -1, {9, 9, 0}},
        {{{5, 5, 0}}, 1, {9, 9, 0}},
        {{}, -1, {9, 9, 0}},
    };
    for (int polygon = 0; polygon < 2; ++polygon) {
        PlacedTool<CadToolPolyLine> polyLineTool;
        PlacedTool<CadToolPolygon> polygonTool;
        // One branch is cast to the base class so that both branches of the conditional have a
        // common type.
        CadTool* tool = polygon ? static_cast<CadTool*>(&polygonTool) : &polyLineTool;
        auto place = [&](const std::vector<dvec3>& points, int current) {
            if (polygon)
                polygonTool.place(points, current);
            else
                polyLineTool.place(points, current);
        };
        std::unique_ptr<CadGUI> panel(CadGUI::create(nullptr, tool));
        for (const Case& c : cases) {
            // Each case starts from boxes showing (9, 9), a value no case's points contain, so a
            // pull that leaves the boxes alone can be told from one that fills them.
            place({{9, 9, 0}}, 0);
            panel->sync();
            place(c.points, c.current);
            panel->sync();
            EXPECT_DOUBLE_EQ(shown(*panel, "doubleSpinBoxXCoord"), c.expected.x) << polygon << " " << c.current;
            EXPECT_DOUBLE_EQ(shown(*panel, "doubleSpinBoxYCoord"), c.expected.y) << polygon << " " << c.current;

            // While editing, only a current point inside the list is written,
            // and updated() comes all the same.
            QSignalSpy updated(panel.get(), &CadGUI::updated);
            type(*panel, "doubleSpinBoxXCoord", 42.0, false);
            panel->sync();
            EXPECT_EQ(updated.count(), 1);
            std::vector<dvec3> expected = c.points;
            if (c.current >= 0 && c.current < int(expected.size()))
                expected[size_t(c.current)].x = 42.0;
            // The whole list is compared, so a write to the wrong point would show. For index -1
            // the panel displays (2, 2), yet typing 42 over it must leave all three points
            // unchanged.
            EXPECT_EQ(tool->points(), expected) << polygon << " " << c.current;
            // Ends the edit; otherwise the first sync() of the next case would push 42 into its
            // tool instead of pulling (9, 9).
            QTest::keyClick(child(*panel, "doubleSpinBoxXCoord"), Qt::Key_Return);
        }
    }
}

TEST(CadGUI, ResetZeroesThePanelAndTheNextPullFollowsTheTool)
{
    // Two-point, one-point and index-following panels alike.
    PlacedTool<CadToolRectangle> rectangle;
    PlacedTool<CadToolPoint> point;
    PlacedTool<CadToolPolygon> polygon;
    rectangle.place({{1, 2, 0}, {3, 4, 0}}, 1);
    point.place({{5, 6, 0}}, 0);
    // The index 1 makes (7, 8) the point shown, hence the 8 expected in the table below.
    polygon.place({{1, 1, 0}, {7, 8, 0}, {2, 2, 0}}, 1);
    CadGUIRectangle rectanglePanel(nullptr, &rectangle);
    CadGUIPoint pointPanel(nullptr, &point);
    CadGUIPolygon polygonPanel(nullptr, &polygon);
    struct Case {
        CadGUI* panel;
        const char* box;
        double before;
    };
    const Case cases[] = {{&rectanglePanel, "doubleSpinBoxYCoordEnd", 4.0},
                          {&pointPanel, "doubleSpinBoxYCoord", 6.0},
                          {&polygonPanel, "doubleSpinBoxYCoord", 8.0}};
    for (const Case& c : cases) {
        c.panel->sync();
        EXPECT_DOUBLE_EQ(shown(*c.panel, c.box), c.before);
        // The open edit and the value 11 are there for the reset to clear; without them a reset
        // that left the boxes or the editing mark alone could pass unnoticed.
        type(*c.panel, c.box, 11.0, false);
        ASSERT_TRUE(c.panel->isEditing());
        QSignalSpy updated(c.panel, &CadGUI::updated);
        child<QPushButton>(*c.panel, "pushButtonReset")->click();
        EXPECT_EQ(updated.count(), 1);
        EXPECT_FALSE(c.panel->isEditing());
        EXPECT_EQ(c.panel->tool()->pointCount(), 0);
        c.panel->sync();
        // The tool has no points left, and a pull from an empty list does not fill the boxes, so
        // the zero comes from the reset itself.
        EXPECT_DOUBLE_EQ(shown(*c.panel, c.box), 0.0) << c.panel->objectName().toStdString();
    }
}

TEST(CadGUI, TheColourButtonShowsTruncatedComponentsAndSetsTheTool)
{
    CadToolPoint tool;
    tool.setCreationColor(OpenGL::Color(0.5f, 0.999f, 1.0f, 0.25f));
    CadGUIPoint panel(nullptr, &tool);
    ColorButtonWidget* button = child<ColorButtonWidget>(panel, "colorButton");
    // Components are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.999 gives
    // 254.7 and so 254, 0.25 gives 63.75 and so 63.
    EXPECT_EQ(button->color(), QColor(127, 254, 255, 63));

    // The signal is sent by hand, which spares the case a colour dialog. On the way back 51 / 255
    // gives 0.2.
    emit button->colorChanged(QColor(0, 51, 255, 255));
    EXPECT_EQ(tool.creationColor(), OpenGL::Color(0.0f, 0.2f, 1.0f, 1.0f));
}

TEST(CadGUI, BoxesUseTheUnitedStatesLocaleAndTakeAnyValue)
{
    // The default locale belongs to the whole process, so it is kept here and put back as soon as
    // the panel is built; the cases that follow would otherwise run in German.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CadToolLine tool;
    CadGUILine panel(nullptr, &tool);
    QLocale::setDefault(before);
    QDoubleSpinBox* box = child(panel, "doubleSpinBoxXCoordStart");
    EXPECT_EQ(box->decimals(), 2);
    EXPECT_DOUBLE_EQ(box->singleStep(), 0.1);
    EXPECT_GE(box->minimumHeight(), 32);
    // A plain QDoubleSpinBox clamps to 0 to 99.99; this value survives only because the panel
    // widens the range.
    box->setValue(-123456789.5);
    EXPECT_DOUBLE_EQ(box->value(), -123456789.5);
    box->setValue(1.5);
    // With the German locale that was the default during construction the text would be "1,50".
    EXPECT_EQ(box->text(), "1.50");
}

// Unlike the cases that call sync() themselves, this one leaves the work to the timer. qWaitFor()
// runs the event loop, without which no tick would come, and its limits leave room for many ticks
// of 100 ms.
TEST(CadGUI, TheTimerPushesWhileEditingAndPullsOtherwise)
{
    PlacedTool<CadToolPoint> tool;
    tool.setAttribute("Name", "Well 4");
    tool.place({{1, 2, 3}}, 0);
    CadGUIPoint panel(nullptr, &tool);
    EXPECT_EQ(child<QLineEdit>(panel, "lineEditName")->text(), "Well 4");

    // The first tick writes the shown name back and pulls the point.
    tool.setAttribute("Name", "changed behind the panel");
    // The name goes from the panel to the tool even though no edit is open; the coordinates at
    // that time go the other way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.attribute("Name") == "Well 4"; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(panel, "doubleSpinBoxYCoord") == 2.0; }, 2000));

    // Following: a move on the map reaches the boxes and starts no edit.
    QSignalSpy updated(&panel, &CadGUI::updated);
    tool.setPoint(0, {4, 5, 3});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(panel, "doubleSpinBoxXCoord") == 4.0; }, 2000));
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(updated.count(), 0);

    // Editing: every tick pushes and reports, changed or not.
    child<QLineEdit>(panel, "lineEditName")->setText("");
    type(panel, "doubleSpinBoxXCoord", 8.0, false);
    // The typed 8 changes the point on the first tick only; the further signals show that later
    // ticks report without any change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updated.count() >= 4; }, 3000));
    EXPECT_EQ(tool.points()[0], dvec3(8, 5, 3));
    EXPECT_EQ(tool.attribute("Name"), "") << "an empty name box writes an empty name";
    EXPECT_TRUE(panel.isEditing());

    // Without Enter the next tick would push the 8 back over the point set below, and the box
    // would never come to show 0.
    QTest::keyClick(child(panel, "doubleSpinBoxXCoord"), Qt::Key_Return);
    tool.setPoint(0, {0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(panel, "doubleSpinBoxXCoord") == 0.0; }, 2000));
}

// Follows the two signals through confirm and cancel: with no target figure the panel emits
// updated(), with one editFinished(). The counts run on through the whole case, so each step
// relies on those before it.
TEST(CadGUI, ConfirmAndCancelReportByTarget)
{
    VObjectManager manager(nullptr);
    CadEngine engine(&manager);
    auto* tool = new CadToolPolyLine();
    engine.activateTool(int(engine.addTool(tool)));
    std::unique_ptr<CadGUI> panel(CadGUI::create(nullptr, tool));
    QSignalSpy updated(panel.get(), &CadGUI::updated);
    QSignalSpy finished(panel.get(), &CadGUI::editFinished);

    // A new figure: confirmed, it joins the object manager.
    child<QLineEdit>(*panel, "lineEditName")->setText("Fence");
    click(engine, {0, 0, 0});
    click(engine, {10, 0, 0});
    // Carries the typed name "Fence" into the tool before the confirmation; no event loop runs
    // here, so the timer does not do it.
    panel->sync();
    // Cleared so that the flag found set after the click is the confirmation's doing.
    tool->setChanged(false);
    child<QPushButton>(*panel, "pushButtonOk")->click();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(tool->isChanged());
    EXPECT_EQ(tool->pointCount(), 0) << "done() follows confirm()";
    ASSERT_EQ(manager.getObjects().size(), 1u);
    auto line = std::dynamic_pointer_cast<VPolyLine>(manager.getObjects().back());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->attribute("Name"), "Fence");

    // An existing figure: edited through the panel, confirmed.
    const int id = int(line->id());
    ASSERT_TRUE(tool->setTarget(id));
    // Pulls the figure's point into the boxes first, so that the edit below changes y alone.
    panel->sync();
    type(*panel, "doubleSpinBoxYCoord", 3.0, false);
    panel->sync();
    child<QPushButton>(*panel, "pushButtonOk")->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(updated.count(), 2) << "the tick while editing, not the confirmation";
    EXPECT_TRUE(panel->isEditing()) << "confirm leaves the editing mark";
    // The mark is cleared by hand, so the cancel steps start with no edit open.
    QTest::keyClick(child(*panel, "doubleSpinBoxYCoord"), Qt::Key_Return);

    // Cancel: without a target updated(), with one editFinished().
    click(engine, {20, 0, 0});
    // The reset button is also the cancel button. Here the tool holds one clicked point and no
    // target, so updated() rises from 2 to 3 and editFinished() stays at 1.
    child<QPushButton>(*panel, "pushButtonReset")->click();
    EXPECT_EQ(updated.count(), 3);
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(tool->setTarget(id));
    tool->setChanged(false);
    child<QPushButton>(*panel, "pushButtonReset")->click();
    EXPECT_EQ(updated.count(), 3);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_TRUE(tool->isChanged());
    // Cancelling also lets go of the figure, so the tool is free for a new one.
    EXPECT_FALSE(tool->hasTarget());
}

TEST(CadGUI, PicturesOfThePanels)
{
    const QString folder = QStringLiteral(GPR_PANEL_PICTURES);
    // mkpath() makes missing parent folders too and succeeds when the folder is already there, so
    // the case can be run again.
    ASSERT_TRUE(QDir().mkpath(folder));
    PlacedTool<CadToolPoint> point;
    PlacedTool<CadToolLine> line;
    PlacedTool<CadToolRectangle> rectangle;
    PlacedTool<CadToolPolyLine> polyLine;
    PlacedTool<CadToolPolygon> polygon;
    PlacedTool<CadToolCircle> circle;
    point.place({{12.5, -3.25, 0}}, 0);
    line.place({{0, 0, 0}, {30, 40, 0}}, 1);
    rectangle.place({{2, 3, 0}, {1, 7, 0}}, 1);
    // Set before the panel is made, because the constructor reads the mode for its title. The
    // picture then shows the size -1 by 4.
    rectangle.setSizeMode(true);
    // With no current point the picture shows the next to last, (2, 2); the polygon below, at
    // index 2, shows its last, (3, 3).
    polyLine.place({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, -1);
    polygon.place({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, 2);
    circle.place({{0, 0, 0}, {3, 4, 0}}, 1);
    circle.setRadiusMode(true);
    CadTool* tools[] = {&point, &line, &rectangle, &polyLine, &polygon, &circle};
    for (CadTool* tool : tools) {
        tool->setAttribute("Name", "Figure");
        tool->setCreationColor(OpenGL::Color(0.2f, 0.6f, 1.0f, 1.0f));
        std::unique_ptr<CadGUI> panel(CadGUI::create(nullptr, tool));
        // Fills the boxes now; the timer's first tick might come only after the picture is taken.
        panel->sync();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // The object name differs for each kind of panel, as in CadToolPoint.png, so no picture
        // overwrites another of the same run.
        const QString file = folder + QLatin1Char('/') + panel->objectName() + QStringLiteral(".png");
        EXPECT_TRUE(panel->grab().save(file)) << file.toStdString();
    }
}
