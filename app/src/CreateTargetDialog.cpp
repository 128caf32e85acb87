/*
 * Lets the operator turn the last marker of MarkerManager into part of a new or existing target,
 * and fit its propagation velocity against a picture of the scan. Three members hold the state:
 * position in metres, delay as two-way time, and velocity; the boxes and the slider only display
 * them. An edit changes one member, and refreshFields then rewrites every field with signals
 * blocked and marks the preview stale, so a timer redraws it. The constructor reads the marker,
 * and setScan must follow to give the limits, the picture and the timer. The marker and the
 * targets are changed only by the OK handler.
 */
#include "CreateTargetDialog.h"

#include <CoreRT/Application.h>
#include <CoreRT/BScanGL.h>
#include <CoreRT/ColorButtonWidget.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Scandor {

// Shared by all dialogs of the process: the target used last is offered again when the next marker
// belongs to none. -1 means that no target has been used yet.
int32_t CreateTargetDialog::lastTargetId = -1;

namespace {

// Read by the constructor and written only when OK succeeds, so a cancelled dialog leaves the
// stored geometry as it was.
const char* const kTargetGeometryKey = "UserInterface/TargetWindow/rect";

// One entry of the type box, at the position of its value.
struct UtilityTypeEntry {
    // Kept untranslated, because the table is built before tr() can be relied on; the macro only
    // marks the text for extraction and tr() translates it on use. The context in the macro must
    // stay the class's full name or the lookup finds nothing.
    const char* text;
    const char* icon;
    QColor color;
    // Stem of the proposed names, to which a number is added. It differs from the label where that
    // holds a space or a slash: "Fuel/Oil" gives FuelOil1, "Traffic control" gives Traffic1.
    const char* nameWord;
};

// Row, item data and the number cast to TargetPipe::UtilityType are one and the same, so the order
// is fixed by that enumeration: value 1 is row 1, Water, blue. Inserting or sorting rows would
// give targets another type; a new type goes in at the row of its value.
const UtilityTypeEntry kUtilityTypes[] = {
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Other"), ":/Icons/target_unknow.png", QColor(0, 255, 0), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Other")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Water"), ":/Icons/target_water.png", QColor(0, 0, 255), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Water")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Telecom"), ":/Icons/target_telecom.png", QColor(255, 117, 255), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Telecom")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Gas"), ":/Icons/target_gas.png", QColor(221, 221, 0), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Gas")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Traffic control"), ":/Icons/target_traffic_control.png", QColor(252, 137, 54), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Traffic")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Electric"), ":/Icons/target_high-low_voltage.png", QColor(255, 0, 0), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Electric")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Sewer"), ":/Icons/target_sewer.png", QColor(184, 0, 0), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Sewer")},
    {QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "Fuel/Oil"), ":/Icons/target_fuel_oil.png", QColor(0, 0, 0), QT_TRANSLATE_NOOP("Scandor::CreateTargetDialog", "FuelOil")},
};
// Follows the table's length. The range checks use it to send a utility type without a row here
// back to row 0 instead of reading past the table.
constexpr int kUtilityTypeCount = int(sizeof(kUtilityTypes) / sizeof(kUtilityTypes[0]));

// value in `from` shown in `to`.
double convertTargetLength(double value, const CoreRT::Distance& from, const CoreRT::Distance& to)
{
    // Goes through the base unit, so any pair of lengths works: 2.54 cm become 1 in. It holds for
    // units that differ by a factor only, as lengths do.
    return from.asBaseUnits(value) / to.asBaseUnits(1.0);
}

// Two two-way times that differ only by the rounding of a depth rescaled to
// another velocity count as one: only an edit moves the point.
bool sameTargetDelay(double a, double b)
{
    // The tolerance is relative, so it does not depend on the size of the times: 100 and
    // 100.00000005 count as one, 100 and 100.001 do not. With both at zero the test reads 0 <= 0
    // and holds.
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

// Null when no Application exists; the constructor then stays with metres for distance and depth.
// The pointer refers to the application's own settings and must not be deleted.
CoreRT::LocaleSettings* targetLocale()
{
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    return application ? &application->localeSettings() : nullptr;
}

}  // namespace

// The order matters: the widgets must exist before anything is filled in, the units must be known
// before suffixes and ranges are set, and the delay must be read before initRanges, which derives
// the expected depth's limits from it.
CreateTargetDialog::CreateTargetDialog(CoreRT::Project* project_, QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      velocity(CoreRT::Hyperbola::DefaultVelocity),
      currentVelocity(CoreRT::Hyperbola::DefaultVelocity),
      project(project_),
      distanceUnit(CoreRT::Distance::meters()),
      depthUnit(CoreRT::Distance::meters())
{
    // Slots are connected by the end of this call, so every later change to a widget can run one
    // of them unless its signals are blocked.
    buildForm();
    fillUtilityTypes();

    for (const auto& entry : CoreRT::TargetManager::targets())
        comboBoxName->addItem(QString::fromStdWString(entry.second->name()), QVariant(uint(entry.first)));

    // The callers open the dialog only after a point was picked; an empty
    // list still gets a dialog that cannot change anything.
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    // Without markers a default one at the default velocity fills the fields; the OK handler tests
    // the list again and rejects.
    const CoreRT::Marker marker = markers.empty() ? CoreRT::Marker(velocity) : markers.back();
    if (project && project->data())
        currentVelocity = project->data()->propagationVelocity();
    // velocity is the one being fitted and starts from the marker's own. currentVelocity stays the
    // project's for the dialog's whole life: the picture's depth axis is read at it and the reset
    // button returns to it.
    velocity = marker.propagationVelocity();
    delay = marker.delay();
    position = marker.tCoord();

    if (const CoreRT::LocaleSettings* locale = targetLocale()) {
        distanceUnit = locale->distanceUnits();
        depthUnit = locale->depthUnits();
    }
    const QString distanceSuffix = QStringLiteral(" ") + QString::fromStdString(distanceUnit.symbol());
    const QString depthSuffix = QStringLiteral(" ") + QString::fromStdString(depthUnit.symbol());
    const double shownPosition = convertTargetLength(position, CoreRT::Distance::meters(), distanceUnit);
    doubleSpinBoxPosition->setSuffix(distanceSuffix);
    // The box is held at the marker's position until setScan supplies the swath's real limits.
    doubleSpinBoxPosition->setRange(shownPosition, shownPosition);
    doubleSpinBoxDepth->setSuffix(depthSuffix);
    doubleSpinBoxExpectedDepth->setSuffix(depthSuffix);
    showCoordinates(marker.x(), marker.y());

    const QString velocitySuffix = imperialVelocity() ? QStringLiteral(" in/ns") : QStringLiteral(" cm/ns");
    doubleSpinBoxPropVel->setSuffix(velocitySuffix);
    labelCurrentPropVelValue->setText(QString::number(velocityInUnit(currentVelocity.asM_S()), 'f', 1) + velocitySuffix);

    labelSwathValue->setText(QString::number(marker.swath()));
    if (marker.channel() == 1)
        labelChannelValue->setText(tr("Shallow"));
    else if (marker.channel() == 2)
        labelChannelValue->setText(tr("Deep"));
    else
        labelChannelValue->setText(QString::number(marker.channel()));

    // With nothing stored the byte array is empty, restoreGeometry refuses it and the size set in
    // buildForm stays.
    restoreGeometry(QSettings().value(kTargetGeometryKey).toByteArray());

    // Must come before refreshFields: a spin box clamps what it is given, and its default range
    // ends at 99.99.
    initRanges();
    if (typeColors.isEmpty())
        for (const UtilityTypeEntry& entry : kUtilityTypes)
            typeColors << entry.color;

    // Choice of the target shown first: the marker's own target if it has one, else the one used
    // last, else the first in the name box. A marker picked again on target 7 therefore opens on
    // 7, whatever was used before.
    if (marker.target())
        lastTargetId = int32_t(marker.target()->id());
    if (lastTargetId < 0)
        lastTargetId = comboBoxName->currentData().toInt();
    // An id the manager does not know leaves the fields as they are.
    showTarget(uint32_t(lastTargetId));

    refreshFields();
    keepValuesWhole();
}

// Called from the constructor, from showEvent, and after changes of range or value while the
// dialog is visible. Widths only grow, so a box does not shrink and jump while the velocity is
// dragged.
void CreateTargetDialog::keepValuesWhole()
{
    // The panels are narrow: each box keeps room for its widest value with
    // its unit, so that no "cm/ns", "m" or "in" is ever cut. Once laid out,
    // the room is measured on the box as styled (the program's style sheet
    // puts a button at each end, which the size hint leaves out).
    for (QDoubleSpinBox* box : {doubleSpinBoxPosition, doubleSpinBoxDepth, doubleSpinBoxPropVel,
                                doubleSpinBoxExpectedDepth, doubleSpinBoxDielectricConstant}) {
        // Before the dialog is shown only this hint counts, since the widths of the box and its
        // line edit mean nothing until a layout has run.
        int needed = box->sizeHint().width();
        const QLineEdit* edit = box->findChild<QLineEdit*>();
        if (edit && box->isVisible()) {
            const QFontMetrics metrics = edit->fontMetrics();
            int text = 0;
            // The two limits stand for the widest text. If that takes 60 pixels in a box of 120
            // whose line edit has 80, the box needs 60 + 8 + 40 = 108 pixels.
            for (double value : {box->minimum(), box->maximum()})
                text = std::max(text, metrics.horizontalAdvance(box->prefix() + box->textFromValue(value) + box->suffix()));
            // The line edit's own margins and cursor, then what the box
            // draws around it.
            needed = std::max(needed, text + 8 + box->width() - edit->width());
        }
        box->setMinimumWidth(std::max(box->minimumWidth(), needed));
    }
}

// At this point the boxes are laid out and visible, so the styled width can be measured; the
// constructor's call could use size hints only.
void CreateTargetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    keepValuesWhole();
}

CreateTargetDialog::~CreateTargetDialog() = default;

// Object names are part of the logic here: the slots named on_<object>_<signal> are found by them
// at the end. Values set before that point reach no slot. Layouts and group boxes take over the
// widgets first created with the dialog as parent, so Qt deletes them all with the dialog.
void CreateTargetDialog::buildForm()
{
    setObjectName(QStringLiteral("TargetWindow"));
    resize(667, 550);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // The boxes inherit this locale and show a decimal point on every system, which matches the
    // labels, whose numbers come from QString::number.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(tr("Place Target"));

    QFont groupFont;
    groupFont.setPointSize(10);
    QFont fieldFont;
    fieldFont.setPointSize(12);
    QFont valueFont = fieldFont;
    valueFont.setBold(true);
    QFont buttonFont;
    buttonFont.setPointSize(14);

    const auto makeLabel = [&](const char* name, const QString& text, bool value) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(value ? valueFont : fieldFont);
        if (value)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    const auto makeSpinBox = [&](const char* name, const QString& suffix, double step) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(fieldFont);
        box->setSuffix(suffix);
        box->setSingleStep(step);
        return box;
    };
    const auto fieldSize = [](QWidget* widget, int width) {
        widget->setMinimumSize(width, 48);
        widget->setMaximumHeight(48);
    };

    auto* verticalLayout_4 = new QVBoxLayout(this);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    verticalLayout_4->addWidget(splitter);

    auto* groupBoxProperties = new QGroupBox(tr("Target"), splitter);
    groupBoxProperties->setObjectName(QStringLiteral("groupBoxProperties"));
    groupBoxProperties->setFont(groupFont);
    auto* verticalLayout = new QVBoxLayout(groupBoxProperties);
    auto* gridLayout_2 = new QGridLayout;
    verticalLayout->addLayout(gridLayout_2);

    comboBoxUtilityType = new QComboBox(this);
    comboBoxUtilityType->setObjectName(QStringLiteral("comboBoxUtilityType"));
    comboBoxUtilityType->setFont(fieldFont);
    comboBoxUtilityType->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fieldSize(comboBoxUtilityType, 180);
    comboBoxUtilityType->setIconSize(QSize(42, 42));
    comboBoxUtilityType->setLayoutDirection(Qt::LeftToRight);
    gridLayout_2->addWidget(makeLabel("labelUtilityType", tr("Type"), false), 0, 0);
    gridLayout_2->addWidget(comboBoxUtilityType, 0, 1);

    comboBoxName = new QComboBox(this);
    comboBoxName->setObjectName(QStringLiteral("comboBoxName"));
    comboBoxName->setFont(fieldFont);
    comboBoxName->setEditable(true);
    comboBoxName->setDuplicatesEnabled(false);
    comboBoxName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fieldSize(comboBoxName, 175);
    // Typed text names a new target; it never becomes an entry.
    comboBoxName->setInsertPolicy(QComboBox::NoInsert);
    gridLayout_2->addWidget(makeLabel("labelName", tr("Name"), false), 1, 0);
    gridLayout_2->addWidget(comboBoxName, 1, 1);

    colorButton = new ColorButtonWidget(this);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fieldSize(colorButton, 175);
    colorButton->setColor(QColor(0, 255, 0));
    gridLayout_2->addWidget(makeLabel("label", tr("Color"), false), 2, 0);
    gridLayout_2->addWidget(colorButton, 2, 1);

    lineEditComment = new QLineEdit(this);
    lineEditComment->setObjectName(QStringLiteral("lineEditComment"));
    lineEditComment->setFont(fieldFont);
    fieldSize(lineEditComment, 175);
    gridLayout_2->addWidget(makeLabel("labelComment", tr("Notes"), false), 3, 0);
    gridLayout_2->addWidget(lineEditComment, 3, 1);

    auto* groupBoxInfo = new QGroupBox(tr("Details"), groupBoxProperties);
    groupBoxInfo->setObjectName(QStringLiteral("groupBoxInfo"));
    groupBoxInfo->setFont(groupFont);
    groupBoxInfo->setFlat(true);
    auto* formLayout = new QFormLayout(groupBoxInfo);
    doubleSpinBoxPosition = makeSpinBox("doubleSpinBoxPosition", QStringLiteral(" m"), 0.01);
    doubleSpinBoxPosition->setMinimum(0.0);
    doubleSpinBoxDepth = makeSpinBox("doubleSpinBoxDepth", QStringLiteral(" m"), 0.01);
    doubleSpinBoxDepth->setMinimum(0.0);
    labelSwathValue = makeLabel("labelSwathValue", QStringLiteral("0"), true);
    labelChannelValue = makeLabel("labelChannelValue", QStringLiteral("0"), true);
    formLayout->addRow(makeLabel("labelPosition", tr("Position"), false), doubleSpinBoxPosition);
    formLayout->addRow(makeLabel("labelDepth", tr("Depth"), false), doubleSpinBoxDepth);
    formLayout->addRow(makeLabel("labelSwath", tr("Swath"), false), labelSwathValue);
    formLayout->addRow(makeLabel("labelChannel", tr("Channel"), false), labelChannelValue);
    verticalLayout->addWidget(groupBoxInfo);

    auto* groupBoxCoordinates = new QGroupBox(QStringLiteral("Coordinates"), groupBoxProperties);
    groupBoxCoordinates->setObjectName(QStringLiteral("groupBoxCoordinates"));
    groupBoxCoordinates->setFont(groupFont);
    groupBoxCoordinates->setFlat(true);
    auto* gridLayout_3 = new QGridLayout(groupBoxCoordinates);
    labelXValue = makeLabel("labelXValue", QStringLiteral("888888.78m"), true);
    labelYValue = makeLabel("labelYValue", QStringLiteral("8888888,89m"), true);
    gridLayout_3->addWidget(makeLabel("labelX", tr("X"), false), 0, 0);
    gridLayout_3->addWidget(labelXValue, 0, 1);
    gridLayout_3->addWidget(makeLabel("labelY", tr("Y"), false), 1, 0);
    gridLayout_3->addWidget(labelYValue, 1, 1);
    verticalLayout->addWidget(groupBoxCoordinates);
    verticalLayout->addStretch();

    groupBoxAdvancedSetting = new QGroupBox(tr("Propagation Velocity"), splitter);
    groupBoxAdvancedSetting->setObjectName(QStringLiteral("groupBoxAdvancedSetting"));
    groupBoxAdvancedSetting->setFont(groupFont);
    auto* verticalLayout_3 = new QVBoxLayout(groupBoxAdvancedSetting);
    auto* horizontalLayout_3 = new QHBoxLayout;
    labelCurrentPropVelValue = makeLabel("labelCurrentPropVelValue", QStringLiteral("10.0cm/ns"), true);
    horizontalLayout_3->addWidget(makeLabel("labelCurrentPropVel", tr("Current propagation velocity"), false));
    horizontalLayout_3->addWidget(labelCurrentPropVelValue);
    verticalLayout_3->addLayout(horizontalLayout_3);

    auto* horizontalLayout = new QHBoxLayout;
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    labelBScanPreview = new QLabel;
    labelBScanPreview->setObjectName(QStringLiteral("labelBScanPreview"));
    labelBScanPreview->setGeometry(0, 0, 392, 268);
    labelBScanPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Zooming relies on this: scaleImage only resizes the label and Qt stretches the picture to
    // fit, so no new picture is drawn for a zoom step. The scroll area must not resize its widget
    // by itself, or the zoom would be lost.
    labelBScanPreview->setScaledContents(true);
    scrollArea->setWidget(labelBScanPreview);
    horizontalLayout->addWidget(scrollArea);
    auto* verticalLayout_2 = new QVBoxLayout;
    const auto makeToolButton = [&](const char* name, const QString& tip, const char* icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setFixedSize(48, 48);
        button->setIconSize(QSize(32, 32));
        verticalLayout_2->addWidget(button);
        return button;
    };
    toolButtonNormalSize = makeToolButton("toolButtonNormalSize", tr("Set normal size"), ":/Icons/1338371411_onebit_02.png");
    toolButtonZoomIn = makeToolButton("toolButtonZoomIn", tr("Zoom In"), ":/Icons/zoom_plus.png");
    toolButtonZoomOut = makeToolButton("toolButtonZoomOut", tr("Zoom Out"), ":/Icons/zoom_minus.png");
    verticalLayout_2->addStretch();
    horizontalLayout->addLayout(verticalLayout_2);
    verticalLayout_3->addLayout(horizontalLayout);

    horizontalSliderPropVel = new QSlider(Qt::Horizontal, this);
    horizontalSliderPropVel->setObjectName(QStringLiteral("horizontalSliderPropVel"));
    horizontalSliderPropVel->setMinimumHeight(24);
    // Only a start value within the slider's default range of 0 to 99; initRanges replaces the
    // range with whole metres per second.
    horizontalSliderPropVel->setValue(50);
    horizontalSliderPropVel->setTickPosition(QSlider::NoTicks);
    verticalLayout_3->addWidget(horizontalSliderPropVel);

    auto* frameSetting = new QFrame(this);
    frameSetting->setObjectName(QStringLiteral("frameSetting"));
    frameSetting->setFrameShape(QFrame::StyledPanel);
    frameSetting->setFrameShadow(QFrame::Raised);
    auto* gridLayout = new QGridLayout(frameSetting);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    doubleSpinBoxPropVel = makeSpinBox("doubleSpinBoxPropVel", QStringLiteral(" cm/ns"), 0.1);
    doubleSpinBoxPropVel->setDecimals(1);
    doubleSpinBoxExpectedDepth = makeSpinBox("doubleSpinBoxExpectedDepth", QStringLiteral(" m"), 0.01);
    doubleSpinBoxDielectricConstant = makeSpinBox("doubleSpinBoxDielectricConstant", QString(), 0.1);
    gridLayout->addWidget(makeLabel("labelPropVel", tr("Propagation velocity"), false), 0, 0);
    gridLayout->addWidget(doubleSpinBoxPropVel, 0, 1);
    gridLayout->addWidget(makeLabel("labelExpDepth", tr("Expected depth"), false), 1, 0);
    gridLayout->addWidget(doubleSpinBoxExpectedDepth, 1, 1);
    gridLayout->addWidget(makeLabel("labelDielectricConst", tr("Dielectric constant"), false), 2, 0);
    gridLayout->addWidget(doubleSpinBoxDielectricConstant, 2, 1);
    pushButtonReset = new QPushButton(this);
    pushButtonReset->setObjectName(QStringLiteral("pushButtonReset"));
    pushButtonReset->setToolTip(tr("Restore initial parameters"));
    pushButtonReset->setIcon(QIcon(QStringLiteral(":/Icons/1392242752_view-refresh.png")));
    pushButtonReset->setIconSize(QSize(48, 48));
    // Push buttons in a dialog are candidates for the Enter key by default. Without this line,
    // Enter in a field could undo the fitted velocity.
    pushButtonReset->setAutoDefault(false);
    pushButtonReset->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    pushButtonReset->setMaximumWidth(48);
    gridLayout->addWidget(pushButtonReset, 0, 2, 3, 1);
    verticalLayout_3->addWidget(frameSetting);

    auto* frameButtons = new QFrame(this);
    frameButtons->setObjectName(QStringLiteral("frameButtons"));
    frameButtons->setFixedHeight(48);
    auto* horizontalLayout_2 = new QHBoxLayout(frameButtons);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    pushButtonOk = new QPushButton(tr("Ok"), frameButtons);
    pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    pushButtonCancel = new QPushButton(tr("Cancel"), frameButtons);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    for (QPushButton* button : {pushButtonOk, pushButtonCancel}) {
        button->setFont(buttonFont);
        button->setMaximumSize(80, 48);
    }
    horizontalLayout_2->addStretch();
    horizontalLayout_2->addWidget(pushButtonOk);
    horizontalLayout_2->addWidget(pushButtonCancel);
    horizontalLayout_2->addStretch();
    verticalLayout_4->addWidget(frameButtons);

    // Each call places its second widget right after its first, so the pairs must stay in this
    // sequence to form one chain.
    setTabOrder(comboBoxName, scrollArea);
    setTabOrder(scrollArea, toolButtonZoomIn);
    setTabOrder(toolButtonZoomIn, toolButtonZoomOut);
    setTabOrder(toolButtonZoomOut, horizontalSliderPropVel);
    setTabOrder(horizontalSliderPropVel, doubleSpinBoxPropVel);
    setTabOrder(doubleSpinBoxPropVel, doubleSpinBoxExpectedDepth);
    setTabOrder(doubleSpinBoxExpectedDepth, doubleSpinBoxDielectricConstant);
    setTabOrder(doubleSpinBoxDielectricConstant, pushButtonReset);
    setTabOrder(pushButtonReset, pushButtonOk);
    setTabOrder(pushButtonOk, pushButtonCancel);

    // Must remain the last step: it searches the existing children by object name. A widget
    // created later, or renamed without its slot, would not be connected.
    QMetaObject::connectSlotsByName(this);
}

// The value is stored as item data because the OK handler and the name proposal read currentData()
// rather than the row.
void CreateTargetDialog::fillUtilityTypes()
{
    for (int value = 0; value < kUtilityTypeCount; ++value)
        comboBoxUtilityType->addItem(QIcon(QString::fromLatin1(kUtilityTypes[value].icon)), tr(kUtilityTypes[value].text),
                                     QVariant(value));
}

// The depth unit decides, not the distance unit: a velocity is read together with depths, so
// inches per nanosecond go with imperial depths even if positions are shown in metres.
bool CreateTargetDialog::imperialVelocity() const
{
    return depthUnit.system() == CoreRT::Unit::Imperial;
}

// 1 cm/ns is 1e7 m/s, so 1e8 m/s shows as 10 cm/ns, or as about 3.94 in/ns with imperial depths.
double CreateTargetDialog::velocityInUnit(double metresPerSecond) const
{
    const double cmPerNs = metresPerSecond / 1e7;
    return imperialVelocity() ? convertTargetLength(cmPerNs, CoreRT::Distance::centimeters(), CoreRT::Distance::inches())
                              : cmPerNs;
}

double CreateTargetDialog::velocityFromUnit(double value) const
{
    const double cmPerNs = imperialVelocity()
                               ? convertTargetLength(value, CoreRT::Distance::inches(), CoreRT::Distance::centimeters())
                               : value;
    return cmPerNs * 1e7;
}

// The symbol follows without a space: 12.346 m reads 12.35m. The value is converted before it is
// rounded, so feet keep two decimals of their own.
QString CreateTargetDialog::formatCoordinate(double metres) const
{
    return QString::number(convertTargetLength(metres, CoreRT::Distance::meters(), distanceUnit), 'f', 2)
           + QString::fromStdString(distanceUnit.symbol());
}

void CreateTargetDialog::showCoordinates(double x, double y)
{
    labelXValue->setText(formatCoordinate(x));
    labelYValue->setText(formatCoordinate(y));
}

// Signals are blocked around each range because setRange clamps the present value. The velocity
// box starts at 0; clamped up to the minimum it would call its slot, and the marker's velocity
// would be replaced by the slowest one.
void CreateTargetDialog::initRanges()
{
    const CoreRT::PropagationVelocity slowest(CoreRT::PropagationVelocity::kMinimum);
    const CoreRT::PropagationVelocity fastest(CoreRT::PropagationVelocity::kMaximum);
    {
        const QSignalBlocker blocker(doubleSpinBoxPropVel);
        doubleSpinBoxPropVel->setRange(velocityInUnit(slowest.asM_S()), velocityInUnit(fastest.asM_S()));
        doubleSpinBoxPropVel->setSingleStep(0.1);
    }
    {
        const QSignalBlocker blocker(horizontalSliderPropVel);
        // The slider counts whole metres per second, so 10 cm/ns is position 100000000 and a tick
        // interval of 1000000 is 0.1 cm/ns, the step of the velocity box.
        horizontalSliderPropVel->setRange(int(slowest.asM_S()), int(fastest.asM_S()));
        horizontalSliderPropVel->setTickInterval(1000000);
    }
    {
        const QSignalBlocker blocker(doubleSpinBoxDielectricConstant);
        // The limits are swapped on purpose: the dielectric constant falls as the velocity rises,
        // so the fastest velocity gives the minimum.
        doubleSpinBoxDielectricConstant->setRange(fastest.asDielectricConstant(), slowest.asDielectricConstant());
        doubleSpinBoxDielectricConstant->setSingleStep(0.01);
    }
    {
        const QSignalBlocker blocker(doubleSpinBoxExpectedDepth);
        // The delay is fixed while a velocity is fitted, so the depths that can be expected run
        // from the slowest to the fastest velocity at that one delay.
        doubleSpinBoxExpectedDepth->setRange(
            convertTargetLength(slowest.asDepth(delay), CoreRT::Distance::meters(), depthUnit),
            convertTargetLength(fastest.asDepth(delay), CoreRT::Distance::meters(), depthUnit));
        doubleSpinBoxExpectedDepth->setSingleStep(0.01);
    }
}

// Every change of position, delay or velocity ends here. All six inputs are silenced first: each
// would otherwise answer with its slot, store its rounded value and start the next round.
void CreateTargetDialog::refreshFields()
{
    const QSignalBlocker positionBlocker(doubleSpinBoxPosition);
    const QSignalBlocker depthBlocker(doubleSpinBoxDepth);
    const QSignalBlocker velocityBlocker(doubleSpinBoxPropVel);
    const QSignalBlocker expectedBlocker(doubleSpinBoxExpectedDepth);
    const QSignalBlocker dielectricBlocker(doubleSpinBoxDielectricConstant);
    const QSignalBlocker sliderBlocker(horizontalSliderPropVel);
    const CoreRT::Distance metres = CoreRT::Distance::meters();

    // The range depends on the delay, which the depth box can change, so it is renewed before the
    // value is set; otherwise the value would be clamped to the old limits.
    doubleSpinBoxExpectedDepth->setRange(
        convertTargetLength(CoreRT::PropagationVelocity(CoreRT::PropagationVelocity::kMinimum).asDepth(delay), metres, depthUnit),
        convertTargetLength(CoreRT::PropagationVelocity(CoreRT::PropagationVelocity::kMaximum).asDepth(delay), metres, depthUnit));
    // The box rounds to one decimal, the member does not: a slider position of 103456789 shows
    // 10.3 cm/ns and velocity keeps the full value.
    doubleSpinBoxPropVel->setValue(velocityInUnit(velocity.asM_S()));
    doubleSpinBoxPosition->setValue(convertTargetLength(position, metres, distanceUnit));
    // The depth the target gets on OK: at the velocity being fitted. The
    // bottom of the scan lies at its two-way time at that velocity too.
    if (overlay.depthExtent > 0.0)
        doubleSpinBoxDepth->setRange(
            0.0, convertTargetLength(velocity.asDepth(currentVelocity.asTime(overlay.depthExtent)), metres, depthUnit));
    // Take a scan 5 m deep at the project's 10 cm/ns while 8 cm/ns is being fitted: the range
    // above ends at 4 m, and a point picked at 2.5 m shows as 2 m. The range has to be set first,
    // as the value is clamped to it.
    doubleSpinBoxDepth->setValue(convertTargetLength(velocity.asDepth(delay), metres, depthUnit));
    doubleSpinBoxDielectricConstant->setValue(velocity.asDielectricConstant());
    doubleSpinBoxExpectedDepth->setValue(convertTargetLength(velocity.asDepth(delay), metres, depthUnit));
    horizontalSliderPropVel->setValue(int(velocity.asM_S()));
    // Drawing is left to the timer, so a drag of the slider that calls this many times costs at
    // most one redraw per timer tick.
    previewStale = true;
    // The depth's range follows the velocity: its widest value too.
    if (isVisible())
        keepValuesWhole();
}

// Fills colour, type, comment and name from a stored target; the marker's position, delay and
// velocity are not touched. The name is set as text only, so the box's current index may belong to
// another target: look targets up by text, as the OK handler does.
void CreateTargetDialog::showTarget(uint32_t id)
{
    CoreRT::Target* shown = CoreRT::TargetManager::target(id);
    if (!shown)
        return;
    const uint8_t* rgb = shown->color();
    colorButton->setColor(QColor(rgb[0], rgb[1], rgb[2], 255));
    {
        // Showing a target proposes no name: the type box stays silent.
        const QSignalBlocker typeBlocker(comboBoxUtilityType);
        // Row 0 stands for targets that are no pipes and for pipes whose utility type has no row
        // in the table.
        int type = 0;
        if (auto* pipe = dynamic_cast<CoreRT::TargetPipe*>(shown)) {
            const int value = int(pipe->utilityType());
            if (value >= 1 && value < kUtilityTypeCount)
                type = value;
        }
        comboBoxUtilityType->setCurrentIndex(type);
        lineEditComment->setText(QString::fromStdWString(shown->comment()));
        // Unblocked, the new text would reach on_comboBoxName_editTextChanged, which clears the
        // comment set just above and looks the target up again.
        const QSignalBlocker nameBlocker(comboBoxName);
        comboBoxName->setEditText(QString::fromStdWString(shown->name()));
    }
    update();
}

// The index is -1 when nothing is selected, and there is then no item data to read.
void CreateTargetDialog::on_comboBoxName_currentIndexChanged(int index)
{
    if (index >= 0)
        showTarget(comboBoxName->itemData(index).toUInt());
}

// The comment is cleared first so that a new name does not inherit the notes of the target shown
// before. The match ignores case: typing water1 shows the target Water1 and puts its own spelling
// in the box. Without a match, type and colour stay as chosen.
void CreateTargetDialog::on_comboBoxName_editTextChanged(const QString& text)
{
    lineEditComment->clear();
    const int index = comboBoxName->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        showTarget(comboBoxName->itemData(index).toUInt());
}

// Runs on a choice by the user only: activated is not sent for setCurrentIndex, so showing a
// target never proposes a name. The proposal may discard a comment already typed, because each
// candidate passes through the name box's text slot.
void CreateTargetDialog::on_comboBoxUtilityType_activated(int index)
{
    if (index < 0)
        return;
    if (index < typeColors.size())
        colorButton->setColor(typeColors[index]);

    const int value = comboBoxUtilityType->currentData().toInt();
    const QString word = tr(kUtilityTypes[value >= 1 && value < kUtilityTypeCount ? value : 0].nameWord);

    // Counting goes on from the highest index among pipes of the same type. If the highest for
    // Water is 3, the first candidate is Water4; if some target is already called that, the loop
    // below moves on to Water5. createTarget stores the final index with the new pipe, so the next
    // proposal continues from it.
    nameIndex = 0;
    for (const auto& entry : CoreRT::TargetManager::targets()) {
        auto* pipe = dynamic_cast<CoreRT::TargetPipe*>(entry.second);
        if (pipe && pipe->type() == CoreRT::Target::PipeTarget && int(pipe->utilityType()) == value
            && pipe->currentNameIndex() > nameIndex)
            nameIndex = pipe->currentNameIndex();
    }
    QString candidate;
    do {
        ++nameIndex;
        candidate = word + QString::number(nameIndex);
        comboBoxName->setEditText(candidate);
    } while (comboBoxName->findText(candidate, Qt::MatchFixedString) >= 0);
    // A taken candidate showed its target, type and colour included; the
    // proposal is for a new target of the chosen type.
    {
        const QSignalBlocker blocker(comboBoxUtilityType);
        comboBoxUtilityType->setCurrentIndex(index);
    }
    if (index < typeColors.size())
        colorButton->setColor(typeColors[index]);
    update();
}

// Follows a change of position or delay; a change of velocity leaves the apex where it is. Only
// the dialog's own state and labels change, the marker itself waits for OK.
void CreateTargetDialog::moveApex()
{
    if (!project)
        return;
    // The apex is placed at the project's velocity, not the fitted one, because the picture's
    // depth axis is scaled by it. The point thus stays on its echo while the curve's shape follows
    // the fitted velocity.
    hyperbola.setTop(position, currentVelocity.asDepth(delay), currentVelocity);
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    double x = 0.0;
    double y = 0.0;
    // The converter may be missing, and it may have no answer for this position. The sideways
    // coordinate comes from the marker, since the dialog moves the point along the scan only.
    const CoreRT::CoordinateConverter* converter = project->coordinateConverter();
    if (!markers.empty() && converter && converter->getUTMCoords(position, markers.back().lCoord(), x, y))
        showCoordinates(x, y);
    else {
        // No coordinates for this position (yet): say so rather than show
        // the old point's.
        labelXValue->setText(QStringLiteral("-"));
        labelYValue->setText(QStringLiteral("-"));
    }
    previewStale = true;
}

// Position is kept in metres whatever unit is shown. The apex moves first, then the fields are
// rewritten.
void CreateTargetDialog::on_doubleSpinBoxPosition_valueChanged(double v)
{
    position = convertTargetLength(v, distanceUnit, CoreRT::Distance::meters());
    moveApex();
    refreshFields();
}

// The depth is read at the fitted velocity and kept as time: 2 m at 10 cm/ns is a two-way time of
// 40 ns. If the velocity then goes to 8 cm/ns, the 40 ns stay and the box shows 1.6 m.
void CreateTargetDialog::on_doubleSpinBoxDepth_valueChanged(double v)
{
    delay = velocity.asTime(convertTargetLength(v, depthUnit, CoreRT::Distance::meters()));
    moveApex();
    refreshFields();
}

void CreateTargetDialog::on_doubleSpinBoxPropVel_valueChanged(double v)
{
    velocity.set(velocityFromUnit(v));
    refreshFields();
}

// The slider already counts in metres per second, so no unit conversion applies here, unlike in
// the velocity box.
void CreateTargetDialog::on_horizontalSliderPropVel_valueChanged(int v)
{
    velocity.set(double(v));
    refreshFields();
}

// Counterpart of the depth box: there the velocity is fixed and the time follows, here the time is
// fixed and the velocity follows. With a delay of 40 ns an expected depth of 1.6 m gives 8 cm/ns.
void CreateTargetDialog::on_doubleSpinBoxExpectedDepth_valueChanged(double v)
{
    velocity.setByDepthAndTime(convertTargetLength(v, depthUnit, CoreRT::Distance::meters()), delay);
    refreshFields();
}

// Velocity falls with the square root of the constant: 9 gives about 10 cm/ns, 16 about 7.5 cm/ns.
void CreateTargetDialog::on_doubleSpinBoxDielectricConstant_valueChanged(double v)
{
    velocity.setByDielectricConstant(v);
    refreshFields();
}

// Returns to the project's velocity, which can differ from the marker's own that the dialog opened
// with. An edited position or delay is kept.
void CreateTargetDialog::on_pushButtonReset_clicked()
{
    velocity = currentVelocity;
    refreshFields();
}

// Builds the pipe from the fields as they stand. An earlier result is deleted first, so a second
// call does not leak it. The pointer stays in newTarget after OK, and the dialog's destructor does
// not delete it.
void CreateTargetDialog::createTarget()
{
    delete newTarget;
    auto* pipe = new CoreRT::TargetPipe;
    newTarget = pipe;
    pipe->setName(comboBoxName->currentText().toStdWString());
    pipe->setComment(lineEditComment->text().toStdWString());
    const QColor color = colorButton->color();
    pipe->setColor(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
    // The OK handler must have updated the last marker before this line, or the target would get
    // the point as it was picked instead of as it was edited.
    pipe->addMarkers(CoreRT::MarkerManager::markers());
    pipe->setUtilityType(CoreRT::TargetPipe::UtilityType(comboBoxUtilityType->currentData().toInt()));
    pipe->setCurrentNameIndex(nameIndex);
}

// The steps depend on each other: velocity into the marker, then a moved point with its
// coordinates, then the target that receives the markers. A failure of the coordinates ends the
// dialog before any target is created or changed.
void CreateTargetDialog::on_pushButtonOk_clicked()
{
    std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    if (markers.empty()) {
        reject();
        return;
    }
    const QString name = comboBoxName->currentText();
    // Looked up by text and regardless of case, because the current index need not belong to the
    // name shown. A name that is found adds the markers to that target, any other name makes a new
    // one.
    const int index = comboBoxName->findText(name, Qt::MatchFixedString);

    // A reference into the manager's list: the changes below act on the stored marker, not on a
    // copy.
    CoreRT::Marker& marker = markers.back();
    marker.update(velocity);
    // Without an edit the coordinates the marker already has are kept and no converter is needed.
    // The delay is compared with a tolerance because update() can alter its last digits; the
    // position does not pass through such a conversion.
    if (marker.tCoord() != position || !sameTargetDelay(marker.delay(), delay)) {
        // The marker carries the fitted velocity since update(), so the depth written here agrees
        // with the depth shown in the dialog.
        marker.setCoords(position, marker.lCoord(), marker.propagationVelocity().asDepth(delay));
        double x = 0.0;
        double y = 0.0;
        const CoreRT::CoordinateConverter* converter = project ? project->coordinateConverter() : nullptr;
        if (!converter || !converter->getUTMCoords(marker.tCoord(), marker.lCoord(), x, y)) {
            QMessageBox::critical(this, tr("Add marker failed"),
                                  tr("Insufficient data to compute geographical marker coordinates.") + QStringLiteral("\n")
                                      + tr("Please acquire more data and retry."),
                                  QMessageBox::Ok);
            reject();
            return;
        }
        marker.setUTMCoords(x, y);
    }

    // A name whose id the manager no longer knows gives null here and is treated like a new name.
    CoreRT::Target* existing = index >= 0 ? CoreRT::TargetManager::target(comboBoxName->itemData(index).toUInt()) : nullptr;
    if (!existing) {
        createTarget();
        lastTargetId = int32_t(newTarget->id());
    } else {
        // An existing target takes over colour and comment from the dialog, but not the type: a
        // type chosen for a known name is not stored.
        const QColor color = colorButton->color();
        existing->setColor(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
        existing->addMarkers(markers);
        existing->setComment(lineEditComment->text().toStdWString());
        lastTargetId = int32_t(existing->id());
    }
    QSettings().setValue(kTargetGeometryKey, saveGeometry());
    accept();
}

void CreateTargetDialog::on_pushButtonCancel_clicked()
{
    delete newTarget;
    newTarget = nullptr;
    reject();
}

// To be called after construction, with a scan or with null. Null still sets the position limits
// but leaves the preview without a picture. Without markers nothing happens and the preview timer
// does not start.
void CreateTargetDialog::setScan(CoreRT::BScanGL* scan)
{
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    if (markers.empty())
        return;
    const CoreRT::Marker& marker = markers.back();
    hyperbola.setTop(marker.tCoord(), marker.depth(), marker.propagationVelocity());

    const CoreRT::ProjectData* data = project ? project->data() : nullptr;
    const double minPosition = data ? data->minPosition() : 0.0;
    float maxX = float(minPosition);
    const CoreRT::CoordinateConverter* converter = project ? project->coordinateConverter() : nullptr;
    // The end of the marker's own swath (the engine answers by swath), and
    // never short of the marker itself.
    if (!converter || !converter->getMaxX(marker.swath(), maxX))
        maxX = float(minPosition);
    // The swath's end may be unknown or lie before the point. With an end at 12 m and a marker at
    // 12.4 m the limit is 12.4 m, so the position box does not push the marker back.
    overlay.channelMaxPosition = std::max(double(maxX), marker.tCoord());
    overlay.projectMaxPosition = data ? data->maxPosition() : overlay.channelMaxPosition;
    {
        // Blocked because a value clamped by the new range would count as an edit and move the
        // point.
        const QSignalBlocker blocker(doubleSpinBoxPosition);
        doubleSpinBoxPosition->setRange(convertTargetLength(minPosition, CoreRT::Distance::meters(), distanceUnit),
                                        convertTargetLength(overlay.channelMaxPosition, CoreRT::Distance::meters(), distanceUnit));
        doubleSpinBoxPosition->setSingleStep(0.01);
    }
    overlay.depthExtent = scan ? scan->sweepZSize() : 0.0;
    {
        const QSignalBlocker blocker(doubleSpinBoxDepth);
        doubleSpinBoxDepth->setRange(0.0, convertTargetLength(overlay.depthExtent, CoreRT::Distance::meters(), depthUnit));
    }
    refreshFields();
    keepValuesWhole();

    if (scan) {
        const int w = scan->width();
        const int h = scan->height();
        // The dialog takes over the array and frees it at the end of this block. QImage only wraps
        // the memory, at four bytes per pixel, so the array has to live until the pixmap is made.
        // A scan without width or height is not asked for pixels.
        const std::unique_ptr<unsigned char[]> pixels(w > 0 && h > 0 ? scan->rgbData(-1, -1) : nullptr);
        if (pixels) {
            // The texture's rows run upwards; the picture's from the top.
            scanPixmap = QPixmap::fromImage(QImage(pixels.get(), w, h, w * 4, QImage::Format_RGB32).mirrored());
            labelBScanPreview->setPixmap(scanPixmap);
        }
        overlay.color = HyperbolaOverlay::colorForMap(int(scan->colorMap().name()));
        const int sweeps = scan->data() ? scan->data()->secondSize() : 0;
        const double length = scan->sweepXSize() * sweeps;
        // Picture width over scanned length: 800 pixels for 1000 sweeps of 0.02 m are 800 / 20 =
        // 40 pixels per metre. -1 marks an unknown scale, also avoiding a division by zero;
        // centreOnApex tests for it.
        overlay.pixelsPerMetreX = length > 0.0 ? w / length : -1.0;
        overlay.pixelsPerMetreZ = scan->sweepZSize() > 0.0 ? h / scan->sweepZSize() : -1.0;
    }
    overlay.originX = minPosition;
    overlay.originZ = 0.0;
    // Three zoom-in steps, about 1.95 times the picture's size, so three presses of zoom-out lead
    // back to normal size.
    zoomFactor = 1.25 * 1.25 * 1.25;
    recentre = true;

    // A second call for another scan keeps the running timer; a new one would redraw at double
    // pace. The dialog owns it.
    if (!previewTimer) {
        previewTimer = new QTimer(this);
        connect(previewTimer, &QTimer::timeout, this, &CreateTargetDialog::updatePreview);
        previewTimer->start(100);
    }
}

// Runs at each timer tick and returns at once when the velocity panel is hidden or nothing
// changed. Changes made while it is hidden stay marked and are drawn once it appears.
void CreateTargetDialog::updatePreview()
{
    if (!groupBoxAdvancedSetting->isVisible() || !previewStale)
        return;
    // Drawing starts from the stored scan picture, not from what the label shows, so earlier
    // curves do not pile up.
    labelBScanPreview->setPixmap(overlay.draw(scanPixmap, hyperbola, velocity));
    // A factor of 1 leaves zoom and scroll bars alone but gives the label its zoomed size, which
    // centreOnApex needs for its calculation.
    scaleImage(1.0);
    if (recentre)
        centreOnApex();
    previewStale = false;
    recentre = false;
}

void CreateTargetDialog::scaleImage(double factor)
{
    zoomFactor *= factor;
    const QSize picture = scanPixmap.size();
    labelBScanPreview->resize(int(std::lround(picture.width() * zoomFactor)), int(std::lround(picture.height() * zoomFactor)));
    // Keeps the middle of the view in place. With a bar at 100, a page of 200 and a factor of 1.25
    // the result is 125 + 25 = 150: the middle moves from 200 to 250, exactly 1.25 times.
    for (QScrollBar* bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()})
        bar->setValue(int(bar->value() * factor + (factor - 1.0) * bar->pageStep() / 2.0));
    // The limit is tested after a step, so the last step may pass it: from about 7.45 the button
    // still works and leads to about 9.31, where it is disabled.
    toolButtonZoomIn->setEnabled(zoomFactor < 8.0);
    toolButtonZoomOut->setEnabled(zoomFactor > 1.0);
}

// Turns metres into a share of the picture, then into label pixels, less half the view. An apex 5
// m into a 20 m picture on a label 1600 wide lies at 400; in an area 400 wide the bar goes to 200.
// Near an edge the scroll bar clamps the value.
void CreateTargetDialog::centreOnApex()
{
    const QSize picture = scanPixmap.size();
    if (picture.isEmpty() || !(overlay.pixelsPerMetreX > 0.0) || !(overlay.pixelsPerMetreZ > 0.0))
        return;
    const glm::dvec3 top = hyperbola.getTop();
    const QSize label = labelBScanPreview->size();
    const double pictureWidthMetres = picture.width() / overlay.pixelsPerMetreX;
    const double pictureDepthMetres = picture.height() / overlay.pixelsPerMetreZ;
    scrollArea->horizontalScrollBar()->setValue(
        int((top.x - overlay.originX) / pictureWidthMetres * label.width() - scrollArea->width() / 2));
    scrollArea->verticalScrollBar()->setValue(
        int((top.y - overlay.originZ) / pictureDepthMetres * label.height() - scrollArea->height() / 2));
}

void CreateTargetDialog::on_toolButtonZoomIn_clicked()
{
    scaleImage(1.25);
    // scaleImage has kept the middle of the view; centring on the apex follows with the next
    // redraw, as updatePreview does nothing while the picture is up to date.
    recentre = true;
}

void CreateTargetDialog::on_toolButtonZoomOut_clicked()
{
    // 0.8 is the inverse of 1.25, so a step out undoes a step in.
    scaleImage(0.8);
    recentre = true;
}

void CreateTargetDialog::on_toolButtonNormalSize_clicked()
{
    // The label takes the size of its picture, one pixel to one pixel. Since scaleImage is
    // bypassed, the factor and the state of both zoom buttons are set by hand to match.
    labelBScanPreview->adjustSize();
    zoomFactor = 1.0;
    recentre = true;
    toolButtonZoomIn->setEnabled(true);
    toolButtonZoomOut->setEnabled(false);
}

}  // namespace Scandor
