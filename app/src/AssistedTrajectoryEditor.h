#pragma once
// The starting-point editor of an assisted swath ("Starting Point Editor"):
// the start of a swath on its grid line, shown as the displacements from
// the line's origin along it ("In line") and across it ("Lateral") and as
// the absolute start point (T and L coordinates), with the sense of travel.
//
// Every change goes to the trajectory at once (the drawing follows); "Ok"
// makes it final, "Cancel" puts back the line and parameters found at
// opening. The window's close button and Escape end it Rejected and keep
// what was applied live. Two modes:
// - 1, the next swath of a running acquisition: the kind of line is fixed,
//   the editor opens at zero offset going forward (and applies that);
// - 0, a recorded swath in review: it opens on the swath's parameters, the
//   kind may change, "Reset" restores the swath as recorded, and "Ok" asks
//   first, since the swath's trajectory and its markers change.
// The displacements confirmed by the last "Ok" are kept for the program's
// run ("Use last"). Values are metres inside and shown in the locale's
// distance unit. The trajectory is not owned; without it, or without a
// current grid line, the editor works on a line of length 0 at the origin
// and changes nothing. GUI thread only.

#include <QDialog>

#include <glm/vec3.hpp>

#include <memory>

namespace Ui {
class AssistedTrajectoryEditor;
}

namespace AppSteward {
class GridLine;
}

namespace CoreRT {
class AssistedTrajectory;
}

namespace Scandor {

class AssistedTrajectoryEditor : public QDialog {
    Q_OBJECT
public:
    enum Mode { RecordedSwath = 0, NextSwath = 1 };

    AssistedTrajectoryEditor(CoreRT::AssistedTrajectory* trajectory, int mode, QWidget* parent);
    ~AssistedTrajectoryEditor() override;

    // The line the recorded swath originally belongs to, for "Reset".
    void setTrack(bool isT, unsigned int index);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_doubleSpinBoxOffsetLateral_valueChanged(double value);
    void on_doubleSpinBoxOffsetInline_valueChanged(double value);
    void on_doubleSpinBoxTValue_valueChanged(double value);
    void on_doubleSpinBoxLValue_valueChanged(double value);
    void on_radioButtonBackward_toggled(bool checked);
    void on_radioButtonForward_toggled(bool checked);
    void on_radioButtonLongitudinal_toggled(bool checked);
    void on_radioButtonTransversal_toggled(bool checked);
    void on_toolButtonLeft_clicked();
    void on_toolButtonRight_clicked();
    void on_toolButtonFront_clicked();
    void on_toolButtonRear_clicked();
    void on_pushButtonRestore_clicked();
    void on_pushButtonReloadLastDisplacements_clicked();

private:
    void showParameters(bool isT, bool backward, const glm::dvec3& origin, bool restore);
    void applyDisplacements();
    void displacementsToOffset(double& dx, double& dy, bool backward) const;
    void setEditionImage();

    // The current grid line's kind, origin (grid frame) and length, in
    // metres; a line of length 0 at the origin without one.
    const AppSteward::GridLine* currentLine() const;
    bool currentIsT() const;
    glm::dvec3 currentOrigin() const;
    double currentLength() const;
    void onCoordinateChanged();
    void onDirectionToggled();
    void onKindToggled(bool isT);
    double toMetres(double shown) const;
    double fromMetres(double metres) const;

    std::unique_ptr<Ui::AssistedTrajectoryEditor> _form;
    CoreRT::AssistedTrajectory* trajectory;
    int mode;
    bool ready = false;
    // While the constructor applies the opening parameters.
    bool opening = false;
    bool originalIsT = false;
    unsigned int originalIndex = 0;
    bool initialIsT = false;
    unsigned int initialIndex = 0;
    bool initialBackward = false;
    glm::dvec3 initialOrigin{0.0, 0.0, 0.0};
    bool restorable = false;
    // Metres per display unit.
    double _unitFactor = 1.0;
};

}  // namespace Scandor
