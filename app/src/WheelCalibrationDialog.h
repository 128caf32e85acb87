#pragma once
// The odometer calibration: START makes the acquisition engine count the
// odometer steps while the operator walks the cart along a straight path,
// STOP ends the count, and the distance typed in (in the display distance
// unit) divided by the counted steps gives metres per step, shown at once
// and again whenever the distance changes.
//
// exec(): Accepted after Ok, Rejected after Cancel or a close while no count
// runs; a close while counting is refused. calibratedStep() is -1 until a
// distance has been evaluated, and -1 again when no step was counted; the
// caller uses it only when it is above 0.
//
// GUI thread only; the engine counts on its own and is polled every 100 ms.

#include <QDialog>
#include <QString>

#include <memory>

class QCloseEvent;
class QTimer;

namespace Ui {
class WheelCalibrationDialog;
}

namespace CoreRT {
class Project;
}

namespace Scandor {

class WheelCalibrationDialog : public QDialog {
    Q_OBJECT
public:
    // project: the acquisition project whose engine counts; any other
    // project leaves START, STOP and the distance without effect.
    WheelCalibrationDialog(QWidget* parent, CoreRT::Project* project);
    ~WheelCalibrationDialog() override;

    // Metres per odometer step from the last evaluation; -1 before any.
    float calibratedStep() const { return _calibratedStep; }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onRefresh();
    void on_toolButtonStartStop_clicked(bool checked);
    void on_doubleSpinBoxDistance_valueChanged(double v);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    void startCounting();
    void stopCounting();
    // The step in the display unit, 5 decimals, a blank and the symbol.
    static QString stepText(double metres);

    std::unique_ptr<Ui::WheelCalibrationDialog> _ui;
    CoreRT::Project* _project;
    float _calibratedStep = -1.0f;
    QTimer* _refreshTimer;
};

}  // namespace Scandor
