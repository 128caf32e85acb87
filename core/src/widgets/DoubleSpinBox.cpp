#include <CoreRT/DoubleSpinBox.h>

#include <algorithm>

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

QValidator::State DoubleSpinBox::validate(QString& input, int& pos) const
{
    if (input.length() < pos)
        return QDoubleSpinBox::validate(input, pos);

    QString text = input;
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // A point typed in front of the existing one takes its place.
        if (point + 1 < text.length() && text.at(point + 1) == QLatin1Char('.') && pos == point + 1)
            text.remove(point + 1, 1);
        // Digits beyond the configured decimals are cut, ending at the suffix.
        const int suffixLength = suffix().length();
        const int surplus = text.length() - (suffixLength + point + decimals() + 1);
        if (surplus > 0)
            text.remove(text.length() - suffixLength - surplus, surplus);
    }
    pos = std::min(pos, int(text.length()));
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    input = text;
    return state;
}

double DoubleSpinBox::valueFromText(const QString& text) const { return QDoubleSpinBox::valueFromText(text); }

QString DoubleSpinBox::textFromValue(double value) const { return QDoubleSpinBox::textFromValue(value); }
