#pragma once
// A small modal dialog in which the user types a minimum and a maximum
// depth. Depths enter and leave in metres and are shown in the depth unit of
// the application's locale settings (two decimals); values outside the
// range given cannot be typed, and OK with a maximum below the minimum is
// refused with an error message, the dialog staying open. Equal values are
// accepted.
//
// Typical use: on the stack, setRange, setMinValue, setMaxValue,
// setMainLabel, exec(), and on Accepted getMinValue and getMaxValue.
// Texts are translated in the context "DepthRangeDialog". GUI thread only.

#include <CoreRT/CoreExport.h>

#include <QDialog>

#include <memory>

namespace Ui {
class DepthRangeDialog;
}

namespace CoreRT {

class CORE_EXPORT DepthRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DepthRangeDialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~DepthRangeDialog() override;

    // Window and group titles label + " range", field labels label + " min"
    // and label + " max".
    void setMainLabel(const QString& label);
    // Metres; the limits of both fields, also shown as the valid range.
    void setRange(double min, double max);
    // Metres.
    void setMinValue(double value);
    void setMaxValue(double value);
    double getMinValue() const;
    double getMaxValue() const;

    // getMaxValue() >= getMinValue().
    bool validate() const;

private slots:
    void on_pushButtonOk_clicked();

private:
    std::unique_ptr<Ui::DepthRangeDialog> _ui;
};

}  // namespace CoreRT
