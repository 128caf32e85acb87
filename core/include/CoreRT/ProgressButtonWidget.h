#pragma once
// A fill-level indicator (swath length, project size): a vertical bar in a
// grey frame that grows from the bottom, green below the warning limit,
// yellow up to the failure limit, red above. Reaching the warning limit
// (default 60 %) sounds the warning alarm, reaching the failure limit
// (default 80 %) the failure alarm; both limits count as reached when equal.
// The message is the whole percent followed by " %". The icon is drawn
// afresh when the widget paints.

#include <CoreRT/StatusButtonWidget.h>

#include <QBrush>

namespace CoreRT {

class CORE_EXPORT ProgressButtonWidget : public StatusButtonWidget {
    Q_OBJECT
public:
    explicit ProgressButtonWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void setWarningLimit(float percent) { _warningLimit = percent; }
    void setFailureLimit(float percent) { _failureLimit = percent; }
    float warningLimit() const { return _warningLimit; }
    float failureLimit() const { return _failureLimit; }

    // Percent, 0..100.
    float progress() const { return _progress; }

public slots:
    // Clamps to 0..100, stores, sets the alarm and the message.
    void updateProgress(float progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float _progress = 0.0f;
    float _warningLimit = 60.0f;
    float _failureLimit = 80.0f;
    QBrush _background;
    // What the icon shown was drawn from, so that painting does not set an
    // equal icon again (which would ask for another paint).
    QString _drawnKey;
};

}  // namespace CoreRT
