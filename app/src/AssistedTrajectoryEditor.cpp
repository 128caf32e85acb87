#include "AssistedTrajectoryEditor.h"

#include "Edition.h"

#include "ui_AssistedTrajectoryEditor.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>

#include <AppSteward/GridLine.h>

#include <QMessageBox>
#include <QPixmap>

#include <limits>

namespace Scandor {

namespace {

// The displacements (metres) confirmed by the last "Ok" of this run.
double lastLateralDisplacement = 0.0;
double lastInlineDisplacement = 0.0;

}  // namespace

AssistedTrajectoryEditor::AssistedTrajectoryEditor(CoreRT::AssistedTrajectory* trajectory, int mode,
                                                   QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      _form(std::make_unique<Ui::AssistedTrajectoryEditor>()), trajectory(trajectory), mode(mode)
{
    _form->setupUi(this);
    ready = false;

    if (trajectory)
        trajectory->refreshSelection(true);

    QString symbol = QStringLiteral("m");
    if (CoreRT::Application* application = CoreRT::Application::_sharedThis) {
        const CoreRT::Distance unit = application->localeSettings().distanceUnits();
        if (unit.asBaseUnits(1.0) > 0.0) {
            _unitFactor = unit.asBaseUnits(1.0);
            symbol = QString::fromStdString(unit.symbol());
        }
    }
    const double infinity = std::numeric_limits<double>::infinity();
    for (QDoubleSpinBox* box : {_form->doubleSpinBoxTValue, _form->doubleSpinBoxLValue,
                                _form->doubleSpinBoxOffsetInline, _form->doubleSpinBoxOffsetLateral}) {
        box->setRange(-infinity, infinity);
        box->setSuffix(QLatin1Char(' ') + symbol);
    }

    _form->radioButtonTransversal->setEnabled(false);
    _form->radioButtonLongitudinal->setEnabled(false);
    _form->pushButtonRestore->setEnabled(false);

    if (const AppSteward::GridLine* line = currentLine()) {
        originalIsT = initialIsT = line->isT();
        originalIndex = initialIndex = line->index();
    }
    initialBackward = false;
    restorable = false;
    initialOrigin = glm::dvec3(0.0, 0.0, 0.0);
    bool modified = false;

    if (mode == RecordedSwath) {
        _form->radioButtonTransversal->setEnabled(true);
        _form->radioButtonLongitudinal->setEnabled(true);
        if (trajectory)
            trajectory->getCurrentSwathParameters(false, initialIsT, initialBackward, initialOrigin, modified);
    }

    showParameters(initialIsT, initialBackward, initialOrigin, modified);
    // The coordinate boxes leave the form's sample values here: that is no
    // edit, and must not offer "Reset" for a swath as recorded.
    opening = true;
    applyDisplacements();
    opening = false;
    setEditionImage();
    restorable = modified;
}

AssistedTrajectoryEditor::~AssistedTrajectoryEditor() = default;

void AssistedTrajectoryEditor::setTrack(bool isT, unsigned int index)
{
    originalIsT = isT;
    originalIndex = index;
}

const AppSteward::GridLine* AssistedTrajectoryEditor::currentLine() const
{
    return trajectory ? trajectory->currentTrajectory() : nullptr;
}

bool AssistedTrajectoryEditor::currentIsT() const
{
    const AppSteward::GridLine* line = currentLine();
    return line ? line->isT() : _form->radioButtonTransversal->isChecked();
}

glm::dvec3 AssistedTrajectoryEditor::currentOrigin() const
{
    const AppSteward::GridLine* line = currentLine();
    return line ? glm::dvec3(line->origin().x, line->origin().y, 0.0) : glm::dvec3(0.0, 0.0, 0.0);
}

double AssistedTrajectoryEditor::currentLength() const
{
    const AppSteward::GridLine* line = currentLine();
    return line ? line->length() : 0.0;
}

double AssistedTrajectoryEditor::toMetres(double shown) const { return shown * _unitFactor; }

double AssistedTrajectoryEditor::fromMetres(double metres) const { return metres / _unitFactor; }

// Transversal lines run along y: the in-line displacement is dy, the lateral
// one dx; longitudinal lines run along x, with their left side at +y. Going
// backward both are measured from the line's far end, facing the other way.
void AssistedTrajectoryEditor::showParameters(bool isT, bool backward, const glm::dvec3& origin, bool restore)
{
    ready = false;
    double lateral = isT ? origin.x : -origin.y;
    double inLine = isT ? origin.y : origin.x;
    if (backward) {
        lateral = -lateral;
        inLine = currentLength() - inLine;
    }
    _form->doubleSpinBoxOffsetLateral->setValue(fromMetres(lateral));
    _form->doubleSpinBoxOffsetInline->setValue(fromMetres(inLine));
    if (restore)
        _form->pushButtonRestore->setEnabled(true);
    _form->radioButtonTransversal->setChecked(isT);
    _form->radioButtonLongitudinal->setChecked(!isT);
    _form->radioButtonBackward->setChecked(backward);
    _form->radioButtonForward->setChecked(!backward);
    ready = true;
}

void AssistedTrajectoryEditor::displacementsToOffset(double& dx, double& dy, bool backward) const
{
    double lateral = _form->doubleSpinBoxOffsetLateral->value();
    double inLine = _form->doubleSpinBoxOffsetInline->value();
    if (backward) {
        lateral = -lateral;
        inLine = fromMetres(currentLength()) - inLine;
    }
    lateral = toMetres(lateral);
    inLine = toMetres(inLine);
    if (currentIsT()) {
        dx = lateral;
        dy = inLine;
    } else {
        dx = inLine;
        dy = -lateral;
    }
}

// The coordinate boxes' own handlers run from here as they change and hand
// the same start on; the last call carries the final values.
void AssistedTrajectoryEditor::applyDisplacements()
{
    if (!ready)
        return;
    const bool backward = _form->radioButtonBackward->isChecked();
    double dx = 0.0;
    double dy = 0.0;
    displacementsToOffset(dx, dy, backward);
    const glm::dvec3 origin = currentOrigin();
    _form->doubleSpinBoxTValue->setValue(fromMetres(origin.x + dx));
    _form->doubleSpinBoxLValue->setValue(fromMetres(origin.y + dy));
    if (trajectory)
        trajectory->setParameters(glm::dvec3(dx, dy, 0.0), backward);
}

void AssistedTrajectoryEditor::setEditionImage()
{
    if (currentEdition() == Edition::Pellmar)
        _form->labelImage->setPixmap(QPixmap(QStringLiteral(":/Pellmar/7210FX Top View.png")));
}

void AssistedTrajectoryEditor::onCoordinateChanged()
{
    if (!ready || opening)
        return;
    restorable = mode == RecordedSwath;
    const glm::dvec3 origin = currentOrigin();
    const double dx = toMetres(_form->doubleSpinBoxTValue->value()) - origin.x;
    const double dy = toMetres(_form->doubleSpinBoxLValue->value()) - origin.y;
    const bool backward = _form->radioButtonBackward->isChecked();
    showParameters(currentIsT(), backward, glm::dvec3(dx, dy, 0.0), restorable);
    if (trajectory)
        trajectory->setParameters(glm::dvec3(dx, dy, 0.0), backward);
}

void AssistedTrajectoryEditor::onDirectionToggled()
{
    if (!ready)
        return;
    restorable = mode == RecordedSwath;
    applyDisplacements();
}

// Switching the kind of line restarts on its first line at zero offset,
// going forward.
void AssistedTrajectoryEditor::onKindToggled(bool isT)
{
    if (!ready)
        return;
    restorable = mode == RecordedSwath;
    if (trajectory)
        trajectory->selectReferenceTrajectory(isT);
    showParameters(currentLine() ? currentIsT() : isT, false, glm::dvec3(0.0, 0.0, 0.0), restorable);
    applyDisplacements();
}

void AssistedTrajectoryEditor::on_doubleSpinBoxOffsetLateral_valueChanged(double) { applyDisplacements(); }

void AssistedTrajectoryEditor::on_doubleSpinBoxOffsetInline_valueChanged(double) { applyDisplacements(); }

void AssistedTrajectoryEditor::on_doubleSpinBoxTValue_valueChanged(double) { onCoordinateChanged(); }

void AssistedTrajectoryEditor::on_doubleSpinBoxLValue_valueChanged(double) { onCoordinateChanged(); }

void AssistedTrajectoryEditor::on_radioButtonBackward_toggled(bool) { onDirectionToggled(); }

void AssistedTrajectoryEditor::on_radioButtonForward_toggled(bool) { onDirectionToggled(); }

void AssistedTrajectoryEditor::on_radioButtonTransversal_toggled(bool checked)
{
    if (checked)
        onKindToggled(true);
}

void AssistedTrajectoryEditor::on_radioButtonLongitudinal_toggled(bool checked)
{
    if (checked)
        onKindToggled(false);
}

void AssistedTrajectoryEditor::on_toolButtonLeft_clicked() { _form->doubleSpinBoxOffsetLateral->stepDown(); }

void AssistedTrajectoryEditor::on_toolButtonRight_clicked() { _form->doubleSpinBoxOffsetLateral->stepUp(); }

void AssistedTrajectoryEditor::on_toolButtonFront_clicked() { _form->doubleSpinBoxOffsetInline->stepUp(); }

void AssistedTrajectoryEditor::on_toolButtonRear_clicked() { _form->doubleSpinBoxOffsetInline->stepDown(); }

void AssistedTrajectoryEditor::on_pushButtonReloadLastDisplacements_clicked()
{
    _form->doubleSpinBoxOffsetLateral->setValue(fromMetres(lastLateralDisplacement));
    _form->doubleSpinBoxOffsetInline->setValue(fromMetres(lastInlineDisplacement));
    ready = true;
    applyDisplacements();
}

void AssistedTrajectoryEditor::on_pushButtonRestore_clicked()
{
    if (mode != RecordedSwath || !trajectory)
        return;
    trajectory->setCurrentTrajectory(originalIsT, originalIndex);
    bool isT = false;
    bool backward = false;
    glm::dvec3 origin(0.0, 0.0, 0.0);
    trajectory->getCurrentSwathParameters(true, isT, backward, origin, restorable);
    showParameters(isT, backward, origin, restorable);
    applyDisplacements();
    trajectory->getCurrentSwathParameters(true, isT, backward, origin, restorable);
    if (restorable)
        _form->pushButtonRestore->setEnabled(true);
}

void AssistedTrajectoryEditor::on_pushButtonOk_clicked()
{
    const bool backward = _form->radioButtonBackward->isChecked();
    double dx = 0.0;
    double dy = 0.0;
    displacementsToOffset(dx, dy, backward);
    if (mode == RecordedSwath) {
        bool isT = false;
        bool swathBackward = false;
        bool modified = false;
        glm::dvec3 origin(0.0, 0.0, 0.0);
        const int swath =
            trajectory ? trajectory->getCurrentSwathParameters(false, isT, swathBackward, origin, modified) : -1;
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("Swath [%1] trajectory and related markers will be modified.\nAre you sure to proceed?")
                            .arg(swath),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::Yes);
        if (box.exec() != QMessageBox::Yes)
            return;
        if (trajectory)
            trajectory->setParametersToCurrentSwath(glm::dvec3(dx, dy, 0.0), backward);
    } else if (trajectory) {
        trajectory->setParameters(glm::dvec3(dx, dy, 0.0), backward);
    }
    lastInlineDisplacement = toMetres(_form->doubleSpinBoxOffsetInline->value());
    lastLateralDisplacement = toMetres(_form->doubleSpinBoxOffsetLateral->value());
    accept();
}

void AssistedTrajectoryEditor::on_pushButtonCancel_clicked()
{
    if (trajectory)
        trajectory->setCurrentTrajectory(initialIsT, initialIndex);
    showParameters(initialIsT, initialBackward, initialOrigin, restorable);
    applyDisplacements();
    reject();
}

}  // namespace Scandor
