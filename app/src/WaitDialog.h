#pragma once
// The borderless please-wait window: a looping spinner beside one line of
// text, above every other window, blocking the program's input while a job
// runs in another thread. The caller sets the text, runs exec() and ends it
// with close(). GUI thread only.

#include <QDialog>

class QLabel;
class QMovie;

namespace Scandor {

class WaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitDialog(QWidget* parent);

    void setMessage(const QString& text);

private:
    QLabel* labelProgress;
    QLabel* labelMessage;
    QMovie* spinner;
};

}  // namespace Scandor
