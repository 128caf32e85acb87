#pragma once
// The radar programming dialog of a new survey: it starts programming the
// project's radar as soon as it is shown and follows the engine's progress,
// messages and status. A successful programming accepts the dialog; a failed
// one shows the reason and leaves the dialog open until the operator closes
// it (rejected). Closing it while the radar is programmed cancels.

#include <CoreRT/RadarProgrammingDialog.h>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Scandor {

class RadarProgrammingDialog : public CoreRT::RadarProgrammingDialog {
    Q_OBJECT
public:
    RadarProgrammingDialog(CoreRT::ProjectAcquisition* project, QWidget* parent);

public slots:
    void start() override;
    void stop() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* _text;
    QProgressBar* _progress;
    QPushButton* _close;
    bool _started = false;
};

}  // namespace Scandor
