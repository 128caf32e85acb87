#pragma once
// A QDoubleSpinBox whose typing is forgiving: a '.' typed directly in front
// of the existing decimal point replaces it, and digits typed beyond the
// configured number of decimals are cut off instead of refused. The decimal
// separator handled is always '.'.

#include <CoreRT/CoreExport.h>

#include <QDoubleSpinBox>

class CORE_EXPORT DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

    // Mends `input` as above (it is written back), then validates it as the
    // base does.
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
};
