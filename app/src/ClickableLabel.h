#pragma once
// A picture label that reports every mouse press, of any button, as
// clicked(); the press goes no further.

#include <QLabel>

class QMouseEvent;

namespace Scandor {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace Scandor
