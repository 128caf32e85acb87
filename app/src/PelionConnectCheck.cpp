#include "PelionConnectCheck.h"

#include "WaitCursor.h"

#include <SerialCommunication/SerialDeviceManager.h>

#include <QAbstractMessageHandler>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QXmlQuery>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Scandor {

namespace {

const char* const kPelionContext = "Scandor::SettingsWindow";
const char* const kPelionGroup = "Pelion Connect";

QString pelionText(const char* text) { return QCoreApplication::translate(kPelionContext, text); }

// Unreadable or missing files are an empty result, not a console message.
class QuietXmlMessages : public QAbstractMessageHandler {
protected:
    void handleMessage(QtMsgType, const QString&, const QUrl&, const QSourceLocation&) override {}
};

// The strings an XQuery gives on one file, bound as a variable so that the
// file's name is never read as part of the query.
QStringList pelionXmlStrings(const QString& query, const QString& file)
{
    QuietXmlMessages messages;
    QXmlQuery xquery;
    xquery.setMessageHandler(&messages);
    xquery.bindVariable(QStringLiteral("file"), QVariant(QUrl::fromLocalFile(file).toString()));
    xquery.setQuery(query);
    QStringList result;
    if (!xquery.isValid() || !xquery.evaluateTo(&result))
        return QStringList();
    return result;
}

// The last part of a program path of either kind of separator.
QString pelionProgramName(const QString& path)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

bool isPelionProcessFolder(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace

PelionConnectPlaces PelionConnectPlaces::system()
{
    PelionConnectPlaces places;
    places.installationFiles
        << QSettings(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Corvane"), QStringLiteral("Pelion"))
               .fileName()
        << QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"), QStringLiteral("Pelion"))
               .fileName();
    places.processName = QStringLiteral("Pelion Connect.exe");
    places.procFolder = QStringLiteral("/proc");
    const QString settingsFolder = QStringLiteral("/var/lib/Corvane/Pelion/Settings/");
    places.nmeaPortsFile = settingsFolder + QStringLiteral("NMEALoggingPorts.xml");
    places.gnssSettingsFile = settingsFolder + QStringLiteral("GNSSSettings.xml");
    return places;
}

PelionConnectCheck::PelionConnectCheck(CoreRT::ProjectSettings& workingSettings, const PelionConnectPlaces& places)
    : workingSettings(workingSettings), places(places)
{
}

void PelionConnectCheck::run(QWidget* parent)
{
    Outcome outcome;
    {
        const WaitCursor cursor;
        outcome = check();
    }
    QMessageBox box(outcome.icon, outcome.title, outcome.text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // the port's name comes from the program's files
    box.exec();
}

PelionConnectCheck::Outcome PelionConnectCheck::check()
{
    checkPelionInstalled();
    if (!pelionInstalled)
        return {QMessageBox::Critical, pelionText("Pelion Connect Error"),
                pelionText("Pelion Connect is not installed in your computer.")};
    checkPelionRunning();
    if (!pelionRunning)
        return {QMessageBox::Critical, pelionText("Pelion Connect Error"),
                pelionText("Pelion Connect is not running. Please launch Pelion Connect and try again.")};
    readPelionOutputPort();
    if (pelionPort.isEmpty())
        return {QMessageBox::Warning, pelionText("Pelion Connect Wrong COM Settings"),
                pelionText("Unable to connect Pelion Connect COM port")};
    readGgaInterval();
    if (!(ggaInterval > 0.0))
        return {QMessageBox::Warning, pelionText("Pelion Connect Wrong NMEA Settings"),
                pelionText("Select a proper value for the GGA output within Pelion Connect Settings. Intervals "
                           "greater than 1 second are not suitable.")};
    testPelionPort();
    if (!portDataReceived)
        return {QMessageBox::Warning, pelionText("Pelion Connect"),
                pelionText("No GPS data. Check the GPS antenna connection and try again.")};
    return {QMessageBox::Information, pelionText("Pelion Connect"),
            pelionText("Pelion Connect is properly configured!\n\nCurrent settings are:\n  COM Port:\t%1\n  GGA "
                       "Interval:\t%2s")
                .arg(pelionPort)
                .arg(QString::number(ggaInterval, 'g', 6))};
}

void PelionConnectCheck::checkPelionInstalled()
{
    pelionInstalled = false;
    const QString group = QString::fromLatin1(kPelionGroup);
    for (const QString& file : places.installationFiles) {
        if (file.isEmpty())
            continue;
        QSettings settings(file, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError || !settings.childGroups().contains(group, Qt::CaseSensitive))
            continue;
        // The first place that knows the program decides, whatever it holds.
        pelionInstalled = !settings.value(group + QStringLiteral("/InstallDir")).toString().isEmpty();
        return;
    }
}

void PelionConnectCheck::checkPelionRunning()
{
    pelionRunning = false;
    const QDir proc(places.procFolder);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isPelionProcessFolder(entry))
            continue;
        QFile commandLine(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (commandLine.open(QIODevice::ReadOnly)) {
            const QByteArray arguments = commandLine.read(4096);
            const QString program = QString::fromLocal8Bit(arguments.left(arguments.indexOf('\0')));
            if (pelionProgramName(program) == places.processName) {
                pelionRunning = true;
                return;
            }
        }
        const QString executable = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
        if (!executable.isEmpty() && pelionProgramName(executable) == places.processName) {
            pelionRunning = true;
            return;
        }
    }
}

void PelionConnectCheck::readPelionOutputPort()
{
    pelionPort.clear();
    const QStringList names = pelionXmlStrings(
        QStringLiteral("doc($file)//NMEAOutputPorts/Item[Active=\"True\"]/DisplayName/string()"), places.nmeaPortsFile);
    if (names.isEmpty())
        return;
    pelionPort = names.first();
    const QStringList rates = pelionXmlStrings(
        QStringLiteral("doc($file)//NMEAOutputPorts/Item[Active=\"True\"]/Settings/BaudRate/string()"),
        places.nmeaPortsFile);
    if (rates.isEmpty())
        return;  // the port test opens the port already in the settings
    const int baudRate = rates.first().toInt();  // 0 when not a number
    workingSettings.setSerialPortSettings(pelionPort.toStdString(), baudRate, workingSettings.serialLogEnabled());
}

void PelionConnectCheck::readGgaInterval()
{
    ggaInterval = 0.0;
    const QStringList intervals =
        pelionXmlStrings(QStringLiteral("doc($file)//GGAInterval/string()"), places.gnssSettingsFile);
    if (intervals.isEmpty())
        return;
    bool isNumber = false;
    const double interval = intervals.first().toDouble(&isNumber);
    if (isNumber && interval <= 1.0)
        ggaInterval = interval;
}

int PelionConnectCheck::portWaitMilliseconds(double interval)
{
    return static_cast<int>(std::lround((0.5 * interval + interval) * 1000.0));
}

void PelionConnectCheck::testPelionPort()
{
    SerialCommunication::SerialDeviceManager* serial = SerialCommunication::SerialDeviceManager::getInstance();
    serial->connectSerialPort(workingSettings.serialPort(), workingSettings.serialBaudRate(), 8, 0, 1, 0, false);

    const int wait = portWaitMilliseconds(ggaInterval);
    std::cout << wait << std::endl;
    // The event loop keeps turning, without user input, for the whole wait.
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Not timed out alone would pass a silent port opened a moment ago: the
    // library's time-out is longer than the wait.
    portDataReceived = !serial->isPortTimedOut() && serial->isDataReceived();
}

}  // namespace Scandor
