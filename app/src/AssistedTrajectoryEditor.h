#pragma once
// The starting-point editor of an assisted swath, on the form
// "AssistedTrajectoryEditor": the grid direction (transversal or
// longitudinal line, forward or backward), the starting point on the grid
// and the lateral and in-line displacements of the radar. Run modally.
//
// For the next swath (forNextSwath true) OK re-selects the trajectory with
// the starting point shifted by the displacements; for a recorded swath it
// first asks, then changes that swath. Cancel selects the grid line of the
// opening again and rejects. The displacements given at OK are kept for the
// program run ("Use last"). Values are held in metres and shown in the
// user's distance unit. The trajectory is not owned; null leaves OK with
// nothing to change. GUI thread only.

#include <QDialog>

#include <glm/vec3.hpp>

#include <memory>

namespace Ui {
class AssistedTrajectoryEditor;
}

namespace CoreRT {
class AssistedTrajectory;
}

namespace Scandor {

class AssistedTrajectoryEditor : public QDialog {
    Q_OBJECT
public:
    AssistedTrajectoryEditor(CoreRT::AssistedTrajectory* trajectory, bool forNextSwath, QWidget* parent);
    ~AssistedTrajectoryEditor() override;

    // The starting point with the displacements (grid frame, metres) and
    // the direction flag, as OK would apply them.
    glm::dvec3 origin() const { return _origin; }
    bool isBackward() const { return _backward; }
    bool isTransversal() const { return _transversal; }

    // The recorded swath's line as first recorded: "Reset" makes that line
    // current again before it restores the swath's original parameters.
    void setTrack(bool isT, unsigned int index);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonRestore_clicked();
    void on_pushButtonReloadLastDisplacements_clicked();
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

private:
    struct Parameters {
        bool transversal = false;
        bool backward = false;
        glm::dvec3 origin{0.0, 0.0, 0.0};
        int swath = -1;
    };
    // The trajectory's current swath parameters (original: as recorded).
    Parameters readParameters(bool original) const;
    void showParameters(const Parameters& parameters);
    void recompute();
    double toMetres(double shown) const;
    double fromMetres(double metres) const;

    std::unique_ptr<Ui::AssistedTrajectoryEditor> _form;
    CoreRT::AssistedTrajectory* _trajectory;
    bool _forNextSwath;
    bool _ready = false;
    Parameters _opening;
    glm::dvec3 _origin{0.0, 0.0, 0.0};
    bool _backward = false;
    bool _transversal = false;
    double _unitFactor = 1.0;
    bool _hasOriginalLine = false;
    bool _originalIsT = false;
    unsigned int _originalIndex = 0;
};

}  // namespace Scandor
