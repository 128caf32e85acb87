#pragma once
// The check that Pelion Connect, the software of a Corvane GNSS receiver,
// can serve as the survey's positioning receiver: it is installed, it is
// running, it has an active NMEA output port, its GGA interval is at most
// one second, and data arrives on that port. On the way the port and baud
// rate of its output are taken into the working project settings, where
// they stay even when a later step fails.
//
// On this platform the receiver software leaves:
//   installation  a group "Pelion Connect" with the folder "InstallDir" in
//                 the settings file of the organisation "Corvane" and the
//                 application "Pelion": first the system-wide one, then,
//                 only when that has no such group, the user's
//   process       a process whose program (argv[0], or the executable's
//                 link in /proc) is named "Pelion Connect.exe"
//   settings      "NMEALoggingPorts.xml" and "GNSSSettings.xml" in its
//                 settings folder, read with XQuery
// PelionConnectPlaces says where; tests point it at a fake installation.
//
// run() is the settings window's check button: the steps in order, the
// first failing one ending in its message box (texts translated in the
// context "Scandor::SettingsWindow"), with the wait cursor shown until the
// box. The port test opens the port through the serial library, which
// stays open, and keeps the event loop turning (without user input) for
// one and a half GGA intervals. GUI thread only.

#include <CoreRT/ProjectSettings.h>

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace Scandor {

struct PelionConnectPlaces {
    // Settings files (INI) looked at in order for the installation.
    QStringList installationFiles;
    QString processName;   // "Pelion Connect.exe"
    QString procFolder;    // "/proc"
    QString nmeaPortsFile;    // ".../NMEALoggingPorts.xml"
    QString gnssSettingsFile; // ".../GNSSSettings.xml"

    // The places on this computer.
    static PelionConnectPlaces system();
};

class PelionConnectCheck {
public:
    // What the check ends with: the message box to show.
    struct Outcome {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
    };

    // The settings are the settings window's working copy, not owned.
    explicit PelionConnectCheck(CoreRT::ProjectSettings& workingSettings,
                                const PelionConnectPlaces& places = PelionConnectPlaces::system());

    // The whole check with its message box (parent: the settings window).
    void run(QWidget* parent);
    // The steps without the cursor and the box.
    Outcome check();

    // The steps one by one; each leaves its result in the members below.
    void checkPelionInstalled();
    void checkPelionRunning();
    void readPelionOutputPort();
    void readGgaInterval();
    void testPelionPort();

    // The milliseconds testPelionPort waits: one and a half GGA intervals.
    static int portWaitMilliseconds(double ggaInterval);

    bool portDataReceived = false;
    bool pelionInstalled = false;
    bool pelionRunning = false;
    QString pelionPort;         // empty when no active output port was found
    double ggaInterval = 0.0;   // seconds; 0 when missing or above one second

private:
    CoreRT::ProjectSettings& workingSettings;
    PelionConnectPlaces places;
};

}  // namespace Scandor
