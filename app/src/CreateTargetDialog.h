#pragma once
// The modal dialog "Place Target": turns the markers just collected
// (CoreRT::MarkerManager::markers(), at least one) into a new pipe target or
// adds them to an existing one, lets the operator move the last marker and
// fit the propagation velocity to the diffraction hyperbola shown over the
// marker's B-scan.
//
// Calling order: construct with the project, setScan with the B-scan of the
// last marker's channel, exec(). When accepted the caller makes
// propagationVelocity() the project's velocity, hands target() (null when
// the markers went to an existing target) to TargetManager::addTarget and
// clears the collected markers; when rejected it only clears them.
//
// Lengths are held in metres and two-way times in seconds; the boxes show
// positions in the locale's distance unit and depths in its depth unit.
// lastTargetId (-1 at program start) carries the target used last from one
// dialog to the next. GUI thread only.

#include "HyperbolaOverlay.h"

#include <CoreRT/Distance.h>
#include <CoreRT/Hyperbola.h>
#include <CoreRT/Marker.h>
#include <CoreRT/PropagationVelocity.h>

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPixmap>

#include <cstdint>

class ColorButtonWidget;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QShowEvent;
class QSlider;
class QTimer;
class QToolButton;

namespace CoreRT {
class BScanGL;
class Project;
class Target;
}  // namespace CoreRT

namespace Scandor {

class CreateTargetDialog : public QDialog {
    Q_OBJECT
public:
    static int32_t lastTargetId;

    CreateTargetDialog(CoreRT::Project* project, QWidget* parent);
    ~CreateTargetDialog() override;

    // The B-scan of the last marker's channel; once, before exec().
    void setScan(CoreRT::BScanGL* scan);

    CoreRT::PropagationVelocity propagationVelocity() const { return velocity; }
    // The target built on OK; the caller takes it.
    CoreRT::Target* target() const { return newTarget; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonReset_clicked();
    void on_pushButtonCancel_clicked();
    void on_comboBoxName_currentIndexChanged(int index);
    void on_comboBoxName_editTextChanged(const QString& text);
    void on_comboBoxUtilityType_activated(int index);
    void on_toolButtonZoomIn_clicked();
    void on_toolButtonZoomOut_clicked();
    void on_toolButtonNormalSize_clicked();
    void on_doubleSpinBoxPropVel_valueChanged(double v);
    void on_doubleSpinBoxDielectricConstant_valueChanged(double v);
    void on_doubleSpinBoxExpectedDepth_valueChanged(double v);
    void on_horizontalSliderPropVel_valueChanged(int v);
    void on_doubleSpinBoxDepth_valueChanged(double v);
    void on_doubleSpinBoxPosition_valueChanged(double v);
    void updatePreview();

private:
    void buildForm();
    void fillUtilityTypes();
    void initRanges();
    void refreshFields();
    // Widens the value boxes to their widest value with its unit.
    void keepValuesWhole();
    void showTarget(uint32_t id);
    void moveApex();
    void showCoordinates(double x, double y);
    void createTarget();
    void scaleImage(double factor);
    void centreOnApex();
    bool imperialVelocity() const;
    // cm/ns or in/ns for m/s, and back.
    double velocityInUnit(double metresPerSecond) const;
    double velocityFromUnit(double value) const;
    QString formatCoordinate(double metres) const;

    // The form.
    QComboBox* comboBoxUtilityType;
    QComboBox* comboBoxName;
    ColorButtonWidget* colorButton;
    QLineEdit* lineEditComment;
    QDoubleSpinBox* doubleSpinBoxPosition;
    QDoubleSpinBox* doubleSpinBoxDepth;
    QLabel* labelSwathValue;
    QLabel* labelChannelValue;
    QLabel* labelXValue;
    QLabel* labelYValue;
    QGroupBox* groupBoxAdvancedSetting;
    QLabel* labelCurrentPropVelValue;
    QScrollArea* scrollArea;
    QLabel* labelBScanPreview;
    QToolButton* toolButtonNormalSize;
    QToolButton* toolButtonZoomIn;
    QToolButton* toolButtonZoomOut;
    QSlider* horizontalSliderPropVel;
    QDoubleSpinBox* doubleSpinBoxPropVel;
    QDoubleSpinBox* doubleSpinBoxExpectedDepth;
    QDoubleSpinBox* doubleSpinBoxDielectricConstant;
    QPushButton* pushButtonReset;
    QPushButton* pushButtonOk;
    QPushButton* pushButtonCancel;

    CoreRT::PropagationVelocity velocity;
    CoreRT::PropagationVelocity currentVelocity;
    CoreRT::Hyperbola hyperbola;
    CoreRT::Target* newTarget = nullptr;
    double position = 0.0;
    double delay = 0.0;
    CoreRT::Project* project;
    QList<QColor> typeColors;
    CoreRT::Distance distanceUnit;
    CoreRT::Distance depthUnit;

    QPixmap scanPixmap;
    HyperbolaOverlay overlay;
    double zoomFactor = 1.0;
    bool previewStale = false;
    bool recentre = false;
    QTimer* previewTimer = nullptr;
    uint32_t nameIndex = 0;
};

}  // namespace Scandor
