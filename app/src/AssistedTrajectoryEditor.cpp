#include "AssistedTrajectoryEditor.h"

#include "ui_AssistedTrajectoryEditor.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>

#include <QMessageBox>

namespace Scandor {

namespace {

// The displacements (metres) of the last OK, for the program run.
double lastInlineDisplacement = 0.0;
double lastLateralDisplacement = 0.0;

}  // namespace

AssistedTrajectoryEditor::AssistedTrajectoryEditor(CoreRT::AssistedTrajectory* trajectory, bool forNextSwath,
                                                   QWidget* parent)
    : QDialog(parent), _form(std::make_unique<Ui::AssistedTrajectoryEditor>()), _trajectory(trajectory),
      _forNextSwath(forNextSwath)
{
    _form->setupUi(this);
    QString symbol = QStringLiteral("m");
    if (CoreRT::Application* application = CoreRT::Application::_sharedThis) {
        const CoreRT::Distance unit = application->localeSettings().distanceUnits();
        if (unit.asBaseUnits(1.0) > 0.0) {
            _unitFactor = unit.asBaseUnits(1.0);
            symbol = QString::fromStdString(unit.symbol());
        }
    }
    // Grid offsets may lie on either side of the reference line.
    for (QDoubleSpinBox* box : {_form->doubleSpinBoxTValue, _form->doubleSpinBoxLValue,
                                _form->doubleSpinBoxOffsetInline, _form->doubleSpinBoxOffsetLateral}) {
        box->setRange(fromMetres(-10000.0), fromMetres(10000.0));
        box->setSuffix(QLatin1Char(' ') + symbol);
    }
    _form->pushButtonRestore->setEnabled(!_forNextSwath);
    _opening = readParameters(false);
    showParameters(_opening);
    _form->doubleSpinBoxOffsetInline->setValue(0.0);
    _form->doubleSpinBoxOffsetLateral->setValue(0.0);
    _ready = true;
    recompute();
}

AssistedTrajectoryEditor::~AssistedTrajectoryEditor() = default;

void AssistedTrajectoryEditor::setTrack(bool isT, unsigned int index)
{
    _hasOriginalLine = true;
    _originalIsT = isT;
    _originalIndex = index;
}

double AssistedTrajectoryEditor::toMetres(double shown) const { return shown * _unitFactor; }
double AssistedTrajectoryEditor::fromMetres(double metres) const { return metres / _unitFactor; }

AssistedTrajectoryEditor::Parameters AssistedTrajectoryEditor::readParameters(bool original) const
{
    Parameters parameters;
    if (!_trajectory)
        return parameters;
    bool modified = false;
    bool isT = false;
    // -1 (no recorded swath placed yet) still gives the next swath's values.
    parameters.swath = _trajectory->getCurrentSwathParameters(original, isT, parameters.backward, parameters.origin,
                                                              modified);
    parameters.transversal = isT;
    return parameters;
}

void AssistedTrajectoryEditor::showParameters(const Parameters& parameters)
{
    const bool ready = _ready;
    _ready = false;
    _form->radioButtonTransversal->setChecked(parameters.transversal);
    _form->radioButtonLongitudinal->setChecked(!parameters.transversal);
    _form->radioButtonBackward->setChecked(parameters.backward);
    _form->radioButtonForward->setChecked(!parameters.backward);
    _form->doubleSpinBoxTValue->setValue(fromMetres(parameters.origin.x));
    _form->doubleSpinBoxLValue->setValue(fromMetres(parameters.origin.y));
    _ready = ready;
}

// The in-line displacement runs along the grid line, the lateral one
// across it.
void AssistedTrajectoryEditor::recompute()
{
    if (!_ready)
        return;
    _transversal = _form->radioButtonTransversal->isChecked();
    _backward = _form->radioButtonBackward->isChecked();
    const double inLine = toMetres(_form->doubleSpinBoxOffsetInline->value()) * (_backward ? -1.0 : 1.0);
    const double lateral = toMetres(_form->doubleSpinBoxOffsetLateral->value());
    const double t = toMetres(_form->doubleSpinBoxTValue->value());
    const double l = toMetres(_form->doubleSpinBoxLValue->value());
    _origin = _transversal ? glm::dvec3(t + inLine, l + lateral, 0.0) : glm::dvec3(t + lateral, l + inLine, 0.0);
}

void AssistedTrajectoryEditor::on_pushButtonOk_clicked()
{
    recompute();
    if (_trajectory) {
        if (_forNextSwath) {
            if (_transversal != _opening.transversal)
                _trajectory->selectReferenceTrajectory(_transversal);
            _trajectory->setParameters(_origin, _backward);
        } else {
            if (QMessageBox::question(this, tr("Confirm"),
                                      tr("Swath [%1] trajectory and related markers will be modified.\n"
                                         "Are you sure to proceed?")
                                          .arg(_opening.swath),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                return;
            _trajectory->setParametersToCurrentSwath(_origin, _backward);
        }
    }
    lastInlineDisplacement = toMetres(_form->doubleSpinBoxOffsetInline->value());
    lastLateralDisplacement = toMetres(_form->doubleSpinBoxOffsetLateral->value());
    accept();
}

void AssistedTrajectoryEditor::on_pushButtonCancel_clicked()
{
    if (_trajectory && _forNextSwath)
        _trajectory->selectReferenceTrajectory(_opening.transversal);
    showParameters(_opening);
    reject();
}

void AssistedTrajectoryEditor::on_pushButtonRestore_clicked()
{
    if (_forNextSwath || !_trajectory)
        return;
    if (_hasOriginalLine)
        _trajectory->setCurrentTrajectory(_originalIsT, _originalIndex);
    _trajectory->restoreOriginalParametersToCurrentSwath();
    showParameters(readParameters(true));
    recompute();
}

void AssistedTrajectoryEditor::on_pushButtonReloadLastDisplacements_clicked()
{
    _form->doubleSpinBoxOffsetInline->setValue(fromMetres(lastInlineDisplacement));
    _form->doubleSpinBoxOffsetLateral->setValue(fromMetres(lastLateralDisplacement));
}

void AssistedTrajectoryEditor::on_doubleSpinBoxOffsetLateral_valueChanged(double) { recompute(); }
void AssistedTrajectoryEditor::on_doubleSpinBoxOffsetInline_valueChanged(double) { recompute(); }
void AssistedTrajectoryEditor::on_doubleSpinBoxTValue_valueChanged(double) { recompute(); }
void AssistedTrajectoryEditor::on_doubleSpinBoxLValue_valueChanged(double) { recompute(); }
void AssistedTrajectoryEditor::on_radioButtonBackward_toggled(bool) { recompute(); }
void AssistedTrajectoryEditor::on_radioButtonForward_toggled(bool) { recompute(); }
void AssistedTrajectoryEditor::on_radioButtonLongitudinal_toggled(bool) { recompute(); }
void AssistedTrajectoryEditor::on_radioButtonTransversal_toggled(bool) { recompute(); }
void AssistedTrajectoryEditor::on_toolButtonLeft_clicked() { _form->doubleSpinBoxOffsetLateral->stepDown(); }
void AssistedTrajectoryEditor::on_toolButtonRight_clicked() { _form->doubleSpinBoxOffsetLateral->stepUp(); }
void AssistedTrajectoryEditor::on_toolButtonFront_clicked() { _form->doubleSpinBoxOffsetInline->stepUp(); }
void AssistedTrajectoryEditor::on_toolButtonRear_clicked() { _form->doubleSpinBoxOffsetInline->stepDown(); }

}  // namespace Scandor
