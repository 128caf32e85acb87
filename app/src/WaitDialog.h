#pragma once
// The borderless please-wait window: a looping spinner beside one line of
// text, above every other window, blocking the program's input while a job
// runs in another thread. The caller sets the text, runs exec() and ends it
// with close(). GUI thread only.
//
// It is a splash window: Qt delivers the queued events when one is shown
// outside the application's own loop (QApplication::exec() not running, as
// at quit or in a test), inside show() and so inside exec() before its loop
// starts. A close queued from a job that already ended is then taken there
// and the loop waits for nothing: show() it first, then run exec() only
// while the job still runs.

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
