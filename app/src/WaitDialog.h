#pragma once
// The modal please-wait dialog shown while the acquisition window ends a
// swath: a message and a busy bar. close() ends it. GUI thread only.

#include <QDialog>

class QLabel;

namespace Scandor {

class WaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitDialog(QWidget* parent);

    void setText(const QString& text);
    QString text() const;

private:
    QLabel* _label;
};

}  // namespace Scandor
