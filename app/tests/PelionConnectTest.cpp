// The check of Pelion Connect, the GNSS receiver's software, on a fake
// installation of the test's own: settings files, a process folder and the
// program's XML settings in a temporary folder, and a receiver played on a
// pseudo-terminal. Each failing step gives its message box.
#include "PositioningTestSupport.h"

#include "PelionConnectCheck.h"
#include "PositioningSwitch.h"

#include <CoreRT/ProjectSettings.h>
#include <TestSupport/Nmea.h>
#include <TestSupport/PseudoTerminal.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ScandorTest;
using AppSteward::PositioningSystem;
using Scandor::PelionConnectCheck;
using Scandor::PelionConnectPlaces;

namespace {

// Replaces the file's whole content and creates missing parent folders. A fatal assertion here
// leaves this helper alone and not the calling test. The file is closed, and so flushed, when it
// goes out of scope, which means a check started afterwards reads the full content.
void writeFile(const QString& path, const QByteArray& content)
{
    // The table test removes whole folders between its cases, so the parent may be gone even if an
    // earlier case had it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// The output ports file: an inactive port, then the active ones in order,
// each "name:baud" (an empty baud leaves the element out).
QByteArray nmeaPorts(const QStringList& active)
{
    // The inactive COM9 comes first and has a proper baud rate, so a reader that overlooked the
    // Active element would pick it and fail the tests.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NMEALoggingPorts><NMEAOutputPorts>\n"
                     "  <Item><Active>False</Active><DisplayName>COM9</DisplayName>"
                     "<Settings><BaudRate>115200</BaudRate></Settings></Item>\n";
    for (const QString& port : active) {
        // "COM5:4800" splits into a name and a rate. "COM7:" splits into "COM7" and an empty part,
        // so its Settings element has no BaudRate. A pseudo-terminal's path followed by ":9600"
        // works the same way, as long as the path has no colon.
        const QStringList parts = port.split(QLatin1Char(':'));
        xml += "  <Item><Active>True</Active><DisplayName>" + parts[0].toUtf8() + "</DisplayName><Settings>";
        if (parts.size() > 1 && !parts[1].isEmpty())
            xml += "<BaudRate>" + parts[1].toUtf8() + "</BaudRate>";
        xml += "</Settings></Item>\n";
    }
    return xml + "</NMEAOutputPorts></NMEALoggingPorts>\n";
}

// Writes two elements of the same name. The 0.1 under Logging is a decoy: a check that read it
// instead of the one under Output would find an acceptable interval where the tests expect a
// refusal. The interval is passed as text so that a case can put in something that is not a
// number.
QByteArray gnssSettings(const char* interval)
{
    return QByteArray("<GNSSSettings><Output><GGAInterval>") + interval +
           "</GGAInterval></Output><Logging><GGAInterval>0.1</GGAInterval></Logging></GNSSSettings>\n";
}

// Public: the table's preparations work on it.
class PelionConnect : public ::testing::Test {
public:
    // Prepares a computer on which the software is neither installed nor running: paths are set,
    // but of the files they lead to there is just one unrelated process. Each test adds what its
    // case needs.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(receiver.ok());
        // The order of this list counts: install() addresses the files by index, and the first
        // file takes precedence over the second.
        places.installationFiles << folder.filePath("etc/Corvane/Pelion.conf")
                                 << folder.filePath("home/Corvane/Pelion.conf");
        places.processName = QStringLiteral("Pelion Connect.exe");
        places.procFolder = folder.filePath("proc");
        places.nmeaPortsFile = folder.filePath("Settings/NMEALoggingPorts.xml");
        places.gnssSettingsFile = folder.filePath("Settings/GNSSSettings.xml");
        QDir().mkpath(places.procFolder);
        // The arguments in a cmdline file are separated by NUL bytes, so the length is given
        // explicitly; without it the array would end at the first NUL. The 17 bytes are 13 for the
        // path, one NUL, 2 for "-l" and one NUL.
        writeFile(folder.filePath("proc/17/cmdline"), QByteArray("/usr/bin/bash\0-l\0", 17));
        // These start values differ from what the port files of the tests contain, so an adopted
        // port can be told from one left alone. The true is the log flag, which adoption must
        // leave as it is.
        settings.setSerialPortSettings("ttyS0", 9600, true);
        serialManager()->setTimeout(3000);
    }
    // The serial manager is shared by the tests of the process; a port left open would leak into
    // the next one.
    void TearDown() override { serialManager()->disconnectSerialPort(); }

    // Writes the installation folder into the settings file with the given index in
    // installationFiles. Calling it for index 1 alone leaves the first file missing, which is a
    // different case from a first file with an empty entry.
    void install(int file, const char* installDir)
    {
        QSettings ini(places.installationFiles[file], QSettings::IniFormat);
        ini.setValue(QStringLiteral("Pelion Connect/InstallDir"), QString::fromLatin1(installDir));
        // Forces the value onto the disk, where the check reads it.
        ini.sync();
    }
    // A process of the software as Wine shows it: a Windows path as argv[0].
    void run() { writeFile(folder.filePath("proc/4242/cmdline"), QByteArray("C:\\Program Files\\Corvane\\Pelion Connect.exe\0", 46)); }

    QTemporaryDir folder;
    TestSupport::PseudoTerminal receiver;
    PelionConnectPlaces places;
    CoreRT::ProjectSettings settings;
};

}  // namespace

// The cases follow the order of the check's steps: installed, running, output port, GGA interval,
// data on the port. Each preparation makes the earlier steps pass, so the message seen belongs to
// the step under test.
TEST_F(PelionConnect, EachFailingStepGivesItsMessage)
{
    const QString port = QString::fromStdString(receiver.path());
    struct Case {
        const char* name;
        // The fixture is passed in as an argument, so a preparation that needs nothing else can do
        // without captures.
        std::function<void(PelionConnect&)> prepare;
        QMessageBox::Icon icon;
        const char* title;
        const char* text;
    };
    const char* notInstalled = "Pelion Connect is not installed in your computer.";
    const char* notRunning = "Pelion Connect is not running. Please launch Pelion Connect and try again.";
    const char* noPort = "Unable to connect Pelion Connect COM port";
    const char* badInterval = "Select a proper value for the GGA output within Pelion Connect Settings. Intervals "
                              "greater than 1 second are not suitable.";
    const char* noData = "No GPS data. Check the GPS antenna connection and try again.";
    // Satisfies the first two steps; the later preparations capture it by reference and call it
    // before adding their own files.
    auto installedAndRunning = [](PelionConnect& t) {
        t.install(0, "/opt/Corvane/Pelion Connect");
        t.run();
    };
    const Case cases[] = {
        {"no settings files", [](PelionConnect&) {}, QMessageBox::Critical, "Pelion Connect Error", notInstalled},
        {"an empty folder in the first file hides a proper second one",
         [](PelionConnect& t) {
             t.install(0, "");
             t.install(1, "/opt/Corvane/Pelion Connect");
             t.run();
         },
         QMessageBox::Critical, "Pelion Connect Error", notInstalled},
        {"the second file alone: installed, not running",
         [](PelionConnect& t) { t.install(1, "/opt/Corvane/Pelion Connect"); }, QMessageBox::Critical,
         "Pelion Connect Error", notRunning},
        {"no output ports file", installedAndRunning, QMessageBox::Warning, "Pelion Connect Wrong COM Settings",
         noPort},
        {"no active output port",
         [&](PelionConnect& t) {
             installedAndRunning(t);
             writeFile(t.places.nmeaPortsFile, nmeaPorts({}));
         },
         QMessageBox::Warning, "Pelion Connect Wrong COM Settings", noPort},
        {"a GGA interval above one second",
         [&](PelionConnect& t) {
             // Two ports with rates are given so that the port step passes and the 1.5 s interval
             // is what stops the check.
             installedAndRunning(t);
             writeFile(t.places.nmeaPortsFile, nmeaPorts({"COM5:4800", "COM6:9600"}));
             writeFile(t.places.gnssSettingsFile, gnssSettings("1.5"));
         },
         QMessageBox::Warning, "Pelion Connect Wrong NMEA Settings", badInterval},
        {"no GNSS settings file",
         [&](PelionConnect& t) {
             // The settings file is left out: an unreadable interval ends in the same message as
             // one that is too long.
             installedAndRunning(t);
             writeFile(t.places.nmeaPortsFile, nmeaPorts({"COM5:4800"}));
         },
         QMessageBox::Warning, "Pelion Connect Wrong NMEA Settings", badInterval},
        {"a GGA interval that is not a number",
         [&](PelionConnect& t) {
             installedAndRunning(t);
             writeFile(t.places.nmeaPortsFile, nmeaPorts({"COM5:4800"}));
             writeFile(t.places.gnssSettingsFile, gnssSettings("fast"));
         },
         QMessageBox::Warning, "Pelion Connect Wrong NMEA Settings", badInterval},
        {"a silent port",
         [&](PelionConnect& t) {
             installedAndRunning(t);
             // The port is a real pseudo-terminal and can be opened, but nobody writes to it. With
             // an interval of 0.2 s the wait for data is 300 ms, which keeps the case quick.
             writeFile(t.places.nmeaPortsFile, nmeaPorts({port + ":9600"}));
             writeFile(t.places.gnssSettingsFile, gnssSettings("0.2"));
         },
         QMessageBox::Warning, "Pelion Connect", noData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes every case back to the bare computer of SetUp(). The unrelated process 17 stays,
        // and the serial settings are written anew because an earlier case may have had its port
        // adopted.
        QDir(folder.filePath("etc")).removeRecursively();
        QDir(folder.filePath("home")).removeRecursively();
        QDir(folder.filePath("Settings")).removeRecursively();
        QFile::remove(folder.filePath("proc/4242/cmdline"));
        settings.setSerialPortSettings("ttyS0", 9600, true);
        c.prepare(*this);

        // A new object for each case, so that no port or interval found earlier is carried over.
        PelionConnectCheck check(settings, places);
        // check() hands its result back without showing anything; run(), used further down, is the
        // way that ends in a message box.
        const PelionConnectCheck::Outcome outcome = check.check();
        EXPECT_EQ(outcome.icon, c.icon);
        EXPECT_EQ(outcome.title.toStdString(), c.title);
        EXPECT_EQ(outcome.text.toStdString(), c.text);
    }
}

TEST_F(PelionConnect, TheFirstActivePortIsAdoptedEvenWhenALaterStepFails)
{
    install(0, "/opt/Corvane/Pelion Connect");
    run();
    writeFile(places.nmeaPortsFile, nmeaPorts({"COM5:4800", "COM6:9600"}));
    // The interval is refused after the port step has done its work, which separates the adoption
    // of the port from the success of the whole check.
    writeFile(places.gnssSettingsFile, gnssSettings("1.5"));
    PelionConnectCheck check(settings, places);
    // The outcome is not looked at here; what counts is what the call leaves in the check and in
    // the settings.
    check.check();
    EXPECT_EQ(check.pelionPort, "COM5");
    EXPECT_EQ(settings.serialPort(), "COM5");
    EXPECT_EQ(settings.serialBaudRate(), 4800);
    EXPECT_TRUE(settings.serialLogEnabled()) << "the log flag is the settings' own";
    // A refused interval is not kept: 1.5 was read, yet the member is 0.
    EXPECT_EQ(check.ggaInterval, 0.0);

    // An active port without a baud rate: the name, the settings untouched.
    writeFile(places.nmeaPortsFile, nmeaPorts({"COM7:"}));
    // Runs the single step again on the same object. The port name is replaced by COM7, whereas
    // the settings stay at COM5 since there is no rate to go with the new name.
    check.readPelionOutputPort();
    EXPECT_EQ(check.pelionPort, "COM7");
    EXPECT_EQ(settings.serialPort(), "COM5");

    // A file name that would end the query's string literal stays a name.
    places.nmeaPortsFile = folder.filePath("Settings/it's.xml");
    writeFile(places.nmeaPortsFile, nmeaPorts({"COM8:19200"}));
    PelionConnectCheck quoted(settings, places);
    quoted.readPelionOutputPort();
    EXPECT_EQ(quoted.pelionPort, "COM8");
}

TEST_F(PelionConnect, DataOnThePortPassesTheCheck)
{
    install(0, "/opt/Corvane/Pelion Connect");
    run();
    const QString port = QString::fromStdString(receiver.path());
    writeFile(places.nmeaPortsFile, nmeaPorts({port + ":9600"}));
    // Exactly one second is the longest interval that passes; the message in the table speaks of
    // intervals greater than that.
    writeFile(places.gnssSettingsFile, gnssSettings("1.0"));

    // The receiver sends while the check waits with the event loop turning.
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout,
                     [&] { receiver.writeLine(TestSupport::ggaSentence(45.5, 9.25)); });
    // At one sentence every 100 ms about 15 of them fall into the wait of 1500 ms.
    sender.start(100);

    // The box, with the wait cursor gone by the time it shows.
    bool cursorShownAtBox = true;
    QString boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    // A std::function rather than a plain lambda, because it has to name itself to be scheduled
    // again. It looks every 20 ms until the box is up. The references it captures stay valid,
    // since run() does not return before the box is closed.
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, look);
            return;
        }
        cursorShownAtBox = QApplication::overrideCursor() != nullptr;
        boxText = box->text();
        boxIcon = box->icon();
        // Ends the box's event loop, which lets run() return to the test.
        box->accept();
    };
    // Has to be scheduled before run(), which blocks until somebody answers the box.
    QTimer::singleShot(0, look);
    PelionConnectCheck check(settings, places);
    QElapsedTimer clock;
    clock.start();
    check.run(nullptr);
    EXPECT_GE(clock.elapsed(), 1500) << "one and a half GGA intervals";
    EXPECT_FALSE(cursorShownAtBox);
    EXPECT_EQ(boxIcon, QMessageBox::Information);
    EXPECT_EQ(boxText, "Pelion Connect is properly configured!\n\nCurrent settings are:\n  COM Port:\t" + port +
                           "\n  GGA Interval:\t1s");
    EXPECT_TRUE(check.portDataReceived);
    // A passed check leaves the connection open for its caller to use; TearDown() closes it here.
    EXPECT_TRUE(serialManager()->isPortConnected()) << "the port stays open";
    EXPECT_EQ(serialManager()->getPortParameters().portName, receiver.path());
}

TEST(PelionConnectSteps, PortWaitIsOneAndAHalfIntervals)
{
    // The interval is in seconds and the wait in whole milliseconds: 0.2 s times 1.5 is 0.3 s, so
    // 300.
    const struct {
        double interval;
        int wait;
    } cases[] = {{1.0, 1500}, {0.2, 300}, {0.5, 750}, {0.1, 150}};
    for (const auto& c : cases)
        EXPECT_EQ(PelionConnectCheck::portWaitMilliseconds(c.interval), c.wait) << c.interval;
}

// The process check on the computer's own process list: a copy of a
// harmless program named like the receiver's software.
TEST(PelionConnectSteps, ARunningProgramOfThatNameIsFound)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath("Pelion Connect.exe");
    // The copy keeps the behaviour of sleep but runs under the file name the check looks for.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    CoreRT::ProjectSettings settings;
    // No places are passed, so the check uses its default ones and looks at the real process list.
    PelionConnectCheck check(settings);
    check.checkPelionRunning();
    // A precondition: if such a program were running already, finding one after the start would
    // prove nothing.
    ASSERT_FALSE(check.pelionRunning) << "another program of that name is running";

    QProcess process;
    // Sleeps for 30 s, far longer than the check takes, and is killed as soon as it has been
    // found.
    process.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    check.checkPelionRunning();
    EXPECT_TRUE(check.pelionRunning);
    process.kill();
    // kill() just sends the signal. Waiting makes sure the process has ended before the list is
    // read for the last time.
    process.waitForFinished();
    check.checkPelionRunning();
    EXPECT_FALSE(check.pelionRunning);
}

// The settings window's positioning switch and its led.
TEST(PositioningSwitchTest, OffRemembersTheTypeAndOnRestoresIt)
{
    BareProject project;
    project.setPositioningSystem(PositioningSystem::createByType(PositioningSystem::Internal));
    CoreRT::ProjectSettings settings;
    // No device has this name, so connecting fails and the led has an error to show.
    settings.setSerialPortSettings("/dev/no-such-receiver-7310", 9600, false);
    QLabel led;
    QLabel text;
    Scandor::PositioningSwitch positioning(&project, settings, &led, &text);

    positioning.setPositioning(true);
    EXPECT_EQ(project.positioningType(), PositioningSystem::GPS) << "none before: a GPS receiver";
    EXPECT_TRUE(positioning.isChecking());
    // The state is shown from the event loop some time after switching on, not within
    // setPositioning().
    QTest::qWait(150);
    EXPECT_EQ(ledLevel(&led), 4);
    EXPECT_EQ(text.text(), "Unable to connect to serial port");

    // The type is changed while the switch is on. Switching off must remember this total station,
    // and not the GPS receiver the switch chose itself.
    project.setPositioningSystem(PositioningSystem::createByType(PositioningSystem::TS));
    positioning.setPositioning(false);
    EXPECT_EQ(project.positioningType(), PositioningSystem::Internal);
    EXPECT_FALSE(positioning.isChecking());
    // Switched off, the led shows none of its levels and the text is empty, so the earlier port
    // error does not linger.
    EXPECT_EQ(ledLevel(&led), -1);
    EXPECT_TRUE(text.text().isEmpty());
    positioning.setPositioning(true);
    EXPECT_EQ(project.positioningType(), PositioningSystem::TS);
}

TEST(PositioningSwitchTest, TheLedFollowsTheReceiver)
{
    TestSupport::PseudoTerminal receiver;
    ASSERT_TRUE(receiver.ok());
    BareProject project;
    project.setPositioningSystem(PositioningSystem::createByType(PositioningSystem::GPS));
    CoreRT::ProjectSettings settings;
    settings.setSerialPortSettings(receiver.path(), 9600, false);
    // The filter is set by hand, as no settings dialog is there to apply the project's one.
    serialManager()->setFilter("GGA");
    QLabel led;
    QLabel text;
    Scandor::PositioningSwitch positioning(&project, settings, &led, &text);
    positioning.setPositioning(true);
    ASSERT_TRUE(serialManager()->isPortConnected());

    // Quality 4 in a GGA sentence is an RTK fix and gives level 1; quality 1 is a plain GPS fix
    // and gives level 2. Latitude is written as degrees and minutes, so 9100.0000 means 91 degrees
    // 0 minutes: well formed with a right checksum, but beyond the pole.
    const struct {
        const char* name;
        std::string sentence;
        int led;
        const char* text;
    } cases[] = {
        {"an RTK fix", TestSupport::ggaSentence(45.5, 9.25, 4, 9, 0.8), 1, "Position valid"},
        {"a GPS fix", TestSupport::ggaSentence(45.5, 9.25, 1, 9, 0.8), 2, "Position degraded"},
        {"no position", TestSupport::withChecksum("GPGGA,101501.00,,,,,0,00,,,M,,M,,"), 4, "Invalid positioning data"},
        {"a latitude of 91 degrees",
         TestSupport::withChecksum("GPGGA,101502.00,9100.0000,N,00915.0000,E,4,09,0.8,120.0,M,48.0,M,,"), 4,
         "Invalid positioning string"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(receiver.writeLine(c.sentence));
        // Leaves as soon as the text appears and gives up after 3 s, in which case the comparison
        // below reports the text that was there. Neighbouring cases have different texts, so what
        // the previous one left cannot end the wait.
        for (int waited = 0; waited < 3000 && text.text() != c.text; waited += 20)
            QTest::qWait(20);
        EXPECT_EQ(text.text().toStdString(), c.text) << c.name;
        EXPECT_EQ(ledLevel(&led), c.led) << c.name;
    }
    // The port is closed while the pseudo-terminal behind it still exists.
    serialManager()->disconnectSerialPort();
}
