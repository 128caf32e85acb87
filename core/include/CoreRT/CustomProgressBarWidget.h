#pragma once
// The speed meter's bar: a QProgressBar that paints a grey background, a
// horizontal green-yellow-red gradient up to its value (the colours change
// at 70 % and 85 %, the speed meter's alarm thresholds), and its text()
// followed by a blank and the symbol of the user's speed unit, white with a
// black outline. The bar's minimum is taken as 0.

#include <CoreRT/CoreExport.h>

#include <QBrush>
#include <QProgressBar>

namespace CoreRT {

class CORE_EXPORT CustomProgressBarWidget : public QProgressBar {
    Q_OBJECT
public:
    explicit CustomProgressBarWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The background brush (from the height at construction) and the size
    // policy.
    void setupUi();

    QBrush _background;
};

}  // namespace CoreRT
