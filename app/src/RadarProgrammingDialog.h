#pragma once
// The radar programming dialog between the creation of a survey and its
// acquisition. It checks the network link, lets the base program the radar
// in its worker, shows the engine's progress, messages and status beside a
// blinking LED, and sorts the outcome: Accepted when the radar is programmed
// (with a calibration warning only if the operator chose "Continue"),
// Rejected otherwise. The callers read only the result of exec().
//
// Leaving while the radar is programmed (close button, Escape) aborts and
// waits for the worker first: the callers destroy the dialog, and some the
// project, right after exec() returns.

#include <CoreRT/RadarProgrammingDialog.h>

#include <QPixmap>

#include <map>

class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace Scandor {

class RadarProgrammingDialog : public CoreRT::RadarProgrammingDialog {
    Q_OBJECT
public:
    RadarProgrammingDialog(CoreRT::ProjectAcquisition* project, QWidget* parent);

    void done(int result) override;

public slots:
    void start() override;
    void stop() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onProgressChanged(int value);
    void onTextChanged(const QString& text);
    void onStatusChanged(int s);
    void onBlink();
    void on_toolButtonAbort_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    void buildForm();
    void showWarning(const QString& title, const QString& details);
    void showError(const QString& title, const QString& details);
    // A line that names where the radar's units were asked, for the
    // connection failures; empty without units.
    QString unitsAsked() const;

    QFrame* frameDetails = nullptr;
    QLabel* labelStatusIcon = nullptr;
    QProgressBar* progressBar = nullptr;
    QToolButton* toolButtonAbort = nullptr;
    QPlainTextEdit* plainTextEditMessage = nullptr;
    QPushButton* pushButtonOk = nullptr;
    QPushButton* pushButtonCancel = nullptr;

    QTimer* blinkTimer = nullptr;
    std::map<int, QPixmap> statusIcons;
    bool networkConnected = false;
    // Which of the two blink pictures shows next.
    bool blinkYellow = false;
    // Once the dialog has ended, a worker's late end shows nothing more and
    // cannot change the result.
    bool ended = false;
};

}  // namespace Scandor
