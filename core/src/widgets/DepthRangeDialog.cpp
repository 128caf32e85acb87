#include <CoreRT/DepthRangeDialog.h>

#include "application/DisplayUnits.h"
#include "ui_DepthRangeDialog.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace CoreRT {

namespace {

double toDisplay(double metres) { return convertUnits(metres, Distance::meters(), displayDepthUnits()); }

double toMetres(double shown) { return convertUnits(shown, displayDepthUnits(), Distance::meters()); }

}  // namespace

DepthRangeDialog::DepthRangeDialog(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f), _ui(std::make_unique<Ui::DepthRangeDialog>())
{
    _ui->setupUi(this);
}

DepthRangeDialog::~DepthRangeDialog() = default;

// Every text of the dialog is translated in the form's context.

void DepthRangeDialog::setMainLabel(const QString& label)
{
    const QString title = label + QLatin1Char(' ') + QCoreApplication::translate("DepthRangeDialog", "range");
    setWindowTitle(title);
    _ui->groupBoxDepthRange->setTitle(title);
    _ui->labelDepthMin->setText(label + QLatin1Char(' ') + QCoreApplication::translate("DepthRangeDialog", "min"));
    _ui->labelDepthMax->setText(label + QLatin1Char(' ') + QCoreApplication::translate("DepthRangeDialog", "max"));
}

void DepthRangeDialog::setRange(double min, double max)
{
    const double shownMin = toDisplay(min);
    const double shownMax = toDisplay(max);
    _ui->doubleSpinBoxMin->setRange(shownMin, shownMax);
    _ui->doubleSpinBoxMax->setRange(shownMin, shownMax);
    _ui->labelValidRange->setText(QCoreApplication::translate("DepthRangeDialog", "Valid range is [%1..%2] %3")
                                      .arg(QString::number(shownMin, 'f', 2), QString::number(shownMax, 'f', 2),
                                           QString::fromStdString(displayDepthUnits().name())));
}

void DepthRangeDialog::setMinValue(double value) { _ui->doubleSpinBoxMin->setValue(toDisplay(value)); }

void DepthRangeDialog::setMaxValue(double value) { _ui->doubleSpinBoxMax->setValue(toDisplay(value)); }

double DepthRangeDialog::getMinValue() const { return toMetres(_ui->doubleSpinBoxMin->value()); }

double DepthRangeDialog::getMaxValue() const { return toMetres(_ui->doubleSpinBoxMax->value()); }

bool DepthRangeDialog::validate() const { return getMaxValue() >= getMinValue(); }

void DepthRangeDialog::on_pushButtonOk_clicked()
{
    if (validate()) {
        accept();
        return;
    }
    QMessageBox::critical(this, QCoreApplication::translate("DepthRangeDialog", "Error"),
                          QCoreApplication::translate("DepthRangeDialog", "Invalid range!"), QMessageBox::Ok);
}

}  // namespace CoreRT
