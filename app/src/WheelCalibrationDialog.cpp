/*
 * Runs one calibration as a cycle driven by the start/stop button: startCounting sets the engine
 * counting and starts the refresh timer, onRefresh shows the progress, and stopCounting ends the
 * count and evaluates the distance. The active timer doubles as the mark that a count is running,
 * which closeEvent relies on. Each step that needs the engine casts the project again and returns
 * early if it is not an acquisition project. Distances are converted to metres on input and back
 * to the display unit only for text.
 */
#include "WheelCalibrationDialog.h"

#include "ui_WheelCalibrationDialog.h"

#include "Edition.h"

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/ProjectAcquisition.h>

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace Scandor {

namespace {

// Falls back to metres when there is no application object.
CoreRT::Distance calibrationDistanceUnit()
{
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    return application ? application->localeSettings().distanceUnits() : CoreRT::Distance::meters();
}

}  // namespace

WheelCalibrationDialog::WheelCalibrationDialog(QWidget* parent, CoreRT::Project* project)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      _ui(std::make_unique<Ui::WheelCalibrationDialog>()),
      _project(project)
{
    _ui->setupUi(this);
    _refreshTimer = new QTimer(this);
    connect(_refreshTimer, &QTimer::timeout, this, &WheelCalibrationDialog::onRefresh);
    _refreshTimer->setInterval(100);

    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration =
        project ? project->getRadarConfiguration() : nullptr;
    // Without a configuration the current value is shown as 0.
    const float step = configuration ? configuration->encoder().step() : 0.f;
    {
        // Only the operator's own changes evaluate a distance.
        const QSignalBlocker blocker(_ui->doubleSpinBoxDistance);
        _ui->doubleSpinBoxDistance->setSuffix(QLatin1Char(' ') +
                                              QString::fromStdString(calibrationDistanceUnit().symbol()));
    }
    // There is nothing to evaluate until a count has ended; stopCounting enables the field.
    _ui->doubleSpinBoxDistance->setEnabled(false);
    _ui->labelCurrentValue->setText(stepText(step));
    _ui->progressBar->setValue(0);
    _ui->progressBar->setFormat(QStringLiteral("Ready"));
    _ui->labelMessage->setText(QStringLiteral("Press START to begin calibration"));
}

WheelCalibrationDialog::~WheelCalibrationDialog() = default;

// Dividing by the metres in one display unit converts the step: with a unit of 0.3048 m, 0.01 m
// gives 0.03281.
QString WheelCalibrationDialog::stepText(double metres)
{
    const CoreRT::Distance unit = calibrationDistanceUnit();
    return QString::number(metres / unit.asBaseUnits(1.0), 'f', 5) + QLatin1Char(' ') +
           QString::fromStdString(unit.symbol());
}

void WheelCalibrationDialog::closeEvent(QCloseEvent* event)
{
    // The count must be stopped (and so evaluated) first.
    if (_refreshTimer->isActive()) {
        event->ignore();
        return;
    }
    // reject() makes exec() return Rejected, as Cancel does.
    event->accept();
    reject();
}

// The argument is the button's state after the click: true starts a count, false ends it.
void WheelCalibrationDialog::on_toolButtonStartStop_clicked(bool checked)
{
    if (checked) {
        _ui->toolButtonStartStop->setIcon(QIcon(QStringLiteral(":/Icons/stop.png")));
        startCounting();
    } else {
        _ui->toolButtonStartStop->setIcon(QIcon(QStringLiteral(":/Icons/play.png")));
        stopCounting();
    }
}

void WheelCalibrationDialog::startCounting()
{
    auto* acquisition = dynamic_cast<CoreRT::ProjectAcquisition*>(_project);
    if (!acquisition)
        return;
    // Kept so that a failed start can put the old value back in place of the dashes.
    const QString previous = _ui->labelCurrentValue->text();
    _ui->doubleSpinBoxDistance->setEnabled(false);
    _ui->labelCurrentValue->setText(QStringLiteral("--"));
    _ui->frameButtons->setEnabled(false);
    _ui->progressBar->setFormat(tr("Connecting..."));
    _ui->labelMessage->clear();
    // Lets the disabled controls and the "Connecting..." text be painted before the next call
    // holds the GUI thread. The buttons' frame is disabled beforehand, because this call can also
    // deliver clicks.
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool started = acquisition->startWheelCalibration();
    // Restored before the result is looked at, so the error box below does not appear under the
    // wait cursor.
    QApplication::restoreOverrideCursor();
    if (started) {
        _refreshTimer->start();
        return;
    }
    QMessageBox::critical(
        this, tr("Connection Error"),
        tr("Please ensure the radar is powered on in order to proceed with the encoder calibration"), QMessageBox::Ok);
    _ui->labelCurrentValue->setText(previous);
    _ui->frameButtons->setEnabled(true);
    {
        const QSignalBlocker blocker(_ui->toolButtonStartStop);
        // The failed click left the button checked; unless it is reset, the next click would
        // arrive as a stop instead of a new start.
        _ui->toolButtonStartStop->setChecked(false);
    }
    _ui->progressBar->setFormat(tr("Ready"));
    _ui->labelMessage->setText(tr("Press START to begin calibration"));
    _ui->toolButtonStartStop->setIcon(QIcon(QStringLiteral(":/Icons/play.png")));
}

void WheelCalibrationDialog::onRefresh()
{
    auto* acquisition = dynamic_cast<CoreRT::ProjectAcquisition*>(_project);
    if (!acquisition)
        return;
    const int progress = acquisition->wheelCalibrationProgress();
    // Reaching 100 does not end the count: the timer and the engine go on until the operator
    // presses STOP. An unknown edition leaves the message as startCounting cleared it.
    if (progress < 100) {
        _ui->progressBar->setFormat(tr("Calibrating..."));
        switch (currentEdition()) {
        case Edition::Maker:
            _ui->labelMessage->setText(tr("Push or Pull the Arcada Radar"));
            break;
        case Edition::Pellmar:
            _ui->labelMessage->setText(tr("Push or Pull the 7310FX Radar"));
            break;
        case Edition::Corvane:
            _ui->labelMessage->setText(tr("Push or Pull the KX900 Radar"));
            break;
        case Edition::Unknown:
            break;
        }
    } else {
        _ui->progressBar->setFormat(tr("Done!"));
        _ui->labelMessage->setText(tr("Press STOP to enter walked distance"));
    }
    // Progress can pass 100 while the operator keeps walking; 130 is shown as 100.
    _ui->progressBar->setValue(std::min(progress, 100));
}

void WheelCalibrationDialog::stopCounting()
{
    auto* acquisition = dynamic_cast<CoreRT::ProjectAcquisition*>(_project);
    if (!acquisition)
        return;
    // Stopping the timer first keeps a later refresh from overwriting the texts below, and allows
    // the dialog to be closed again.
    _refreshTimer->stop();
    acquisition->stopWheelCalibration();
    _ui->progressBar->setFormat(tr("Done"));
    _ui->labelMessage->setText(tr("Enter walked distance or start a new calibration"));
    _ui->doubleSpinBoxDistance->setEnabled(true);
    _ui->frameButtons->setEnabled(true);
    // Called directly because the field's value has not changed and so sends no signal. It comes
    // last since it may replace the texts just set with the "No movement" ones.
    on_doubleSpinBoxDistance_valueChanged(_ui->doubleSpinBoxDistance->value());
}

void WheelCalibrationDialog::on_doubleSpinBoxDistance_valueChanged(double v)
{
    auto* acquisition = dynamic_cast<CoreRT::ProjectAcquisition*>(_project);
    if (!acquisition)
        return;
    // With metres as the unit, 10 typed after 2000 counted steps gives 0.005 metres per step,
    // shown as 0.00500. A negative result means that no step was counted.
    const float metres = static_cast<float>(calibrationDistanceUnit().asBaseUnits(v));
    _calibratedStep = acquisition->computeWheelStep(metres);
    // No counted step (the wheel never turned): there is no resolution to
    // show or keep, and the operator is told why.
    const bool moved = _calibratedStep >= 0.f;
    _ui->labelCurrentValue->setText(moved ? stepText(_calibratedStep) : QStringLiteral("--"));
    _ui->pushButtonOk->setEnabled(moved);
    if (!moved) {
        _ui->progressBar->setFormat(tr("No movement"));
        _ui->labelMessage->setText(tr("No wheel movement was detected: move the radar along the path and start a "
                                      "new calibration"));
    }
}

void WheelCalibrationDialog::on_pushButtonOk_clicked() { accept(); }

// The last evaluated step stays stored after a cancel, so the caller must check the result of
// exec() before using it.
void WheelCalibrationDialog::on_pushButtonCancel_clicked() { reject(); }

}  // namespace Scandor
