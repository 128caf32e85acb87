#pragma once
// The positioning settings dialog: the positioning source of a survey (a GPS
// receiver, or with the "test" flag a total station), the serial port it is
// wired to and the NMEA sentence type taken from it, with the live reception
// state and the raw port log (updateGUI, every 100 ms).
//
// Editable (readOnly false, before a survey starts): every choice is applied
// at once. The port is reopened through the serial library, the project's
// positioning system is replaced by a new one of the chosen type, and the
// sentence filter goes to the project's settings and to the serial library.
// Opening alone already applies: the project gets a new system of its type
// (a GPS receiver when it had none), and setSerialParameters, which the
// opener calls once before exec(), reopens the port. Cancel, Escape and the
// title bar's close button put port, positioning type and filter back as
// they were handed over; Ok keeps what was applied. The dialog writes no
// settings key: after Accepted the opener stores the port in use.
//
// Read-only (during or after a survey): the choices show the project's
// state but are locked, Cancel is hidden and nothing is applied; the live
// status and the log still run.
//
// Selecting an item runs its handler exactly once: directly when the item is
// already the current one, otherwise through the change signal.
//
// The project is not owned and must outlive the dialog. GUI thread only.

#include "SerialParameters.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPixmap>

#include <memory>
#include <string>

class QComboBox;
class QTimer;

namespace Ui {
class DialogPositioningSettings;
}

namespace CoreRT {
class Project;
}

namespace Scandor {

class GPSAdvancedSettings : public QDialog {
    Q_OBJECT
public:
    GPSAdvancedSettings(QWidget* parent, CoreRT::Project* project, bool readOnly);
    ~GPSAdvancedSettings() override;

    // Shows the serial configuration and applies it: stop bits, data bits,
    // parity and flow control are locked, a port that is not present falls
    // back to "COM1" at 9600 baud, a value that is not among the choices
    // leaves its box without a current item.
    void setSerialParameters(const SerialParameters& parameters);

public slots:
    void updateGUI();
    void onSerialParametersChanged(int index);
    void onPositioningSystemChanged(int index);
    void onSerialStringParameterChanged(int index);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    void fillChoices();
    void setStringFilter(const std::string& filter);
    void selectPositioningType(int type);
    void selectDefaultSerialParameters();
    void resetReadings();
    // The handler of the box runs once, whether or not the index changes.
    void select(QComboBox* box, int index);
    // What Cancel undoes, once per dialog.
    void restoreInitialState();

    std::unique_ptr<Ui::DialogPositioningSettings> ui;
    bool readOnly;
    QTimer* refreshTimer = nullptr;
    QMap<int, QPixmap> ledIcons;
    QList<QPixmap> barIcons;
    SerialParameters initialSerialParameters;
    SerialParameters currentSerialParameters;
    std::string currentStringFilter;
    int initialPositioningType = 0;
    std::string initialStringFilter;
    CoreRT::Project* project;
    bool restored = false;
};

}  // namespace Scandor
