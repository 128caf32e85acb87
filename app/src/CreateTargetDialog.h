#pragma once
// The modal target dialog of the acquisition window, in the least form the
// window needs: the operator names the target of the collected markers
// (the shared list of CoreRT::MarkerManager, which must not be empty) and
// chooses the propagation velocity. OK with a new name builds a pipe
// holding copies of the markers and hands it over through target(); OK with
// the name of an existing target adds the markers to that target (with the
// colour and notes of the form) and target() stays null. The dialog never
// deletes the target it hands over. GUI thread only.

#include <CoreRT/PropagationVelocity.h>

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace CoreRT {
class Project;
class Scan;
class Target;
}

namespace Scandor {

class CreateTargetDialog : public QDialog {
    Q_OBJECT
public:
    CreateTargetDialog(CoreRT::Project* project, QWidget* parent);
    ~CreateTargetDialog() override;

    // The scan of the B-scan the last marker was taken on (may be null).
    void setScan(CoreRT::Scan* scan);
    CoreRT::PropagationVelocity propagationVelocity() const;
    CoreRT::Target* target() const { return _newTarget; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    CoreRT::Project* _project;
    CoreRT::Scan* _scan = nullptr;
    CoreRT::Target* _newTarget = nullptr;
    QComboBox* _name;
    QLineEdit* _comment;
    QDoubleSpinBox* _velocity;
};

}  // namespace Scandor
