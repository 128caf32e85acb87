// The settings window's positioning buttons: the dialog button opens the
// positioning settings dialog over a receiver played on a pseudo-terminal,
// and the check button runs the receiver software check of this computer.
// Offscreen.
#include "PositioningTestSupport.h"

#include "GPSAdvancedSettings.h"
#include "PelionConnectCheck.h"
#include "SettingsWindow.h"

#include <CoreRT/ProjectSettings.h>
#include <TestSupport/PseudoTerminal.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace ScandorTest;
using AppSteward::PositioningSystem;

namespace {

// Hands the next modal widget of that type to `answer`, which must close it;
// the looking ends with `owner` at the latest.
template <typename T>
void answerNextModal(QObject* owner, const std::function<void(T*)>& answer)
{
    // A modal's exec() blocks its caller, so the answer has to come from the event loop that the
    // modal itself runs; a timer keeps ticking there. As a child of `owner`, the timer is deleted
    // with it if no matching modal ever shows up.
    auto* poll = new QTimer(owner);
    // `answer` is captured by value because this function returns long before the timer fires.
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        // Null also when a modal of another type is active, such as the settings window itself
        // under exec(); polling then goes on until the wanted one is on top.
        if (!modal)
            return;
        // Stopped before `answer` runs, so that a nested event loop in there cannot tick again and
        // answer the same modal twice. deleteLater() because the timer is still emitting its
        // signal.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start(10);
}

// A missing key gives an empty string, which is what the cases with nothing stored compare
// against.
QString storedPositioning(const char* key)
{
    return QSettings().value(QStringLiteral("Settings/Acquisition/") + QLatin1String(key)).toString();
}

// Removing a group's name drops the keys below it as well.
void clearStoredPositioning() { QSettings().remove(QStringLiteral("Settings/Acquisition")); }

}  // namespace

TEST(SettingsWindowPositioning, TheDialogButtonOpensThePositioningDialog)
{
    const struct {
        const char* name;
        bool dialogOk;
        bool windowOk;
        const char* storedBaud;   // at once after the dialog, and at the end
        int projectBaud;          // of the project's settings at the end
    } cases[] = {
        {"dialog Ok, window OK", true, true, "9600", 9600},
        {"dialog Ok, window Cancel: stored already, the project back", true, false, "9600", 4800},
        {"dialog Cancel, window OK", false, true, "", 4800},
    };
    TestSupport::PseudoTerminal receiver;
    ASSERT_TRUE(receiver.ok());
    serialManager()->addPortName(receiver.path());
    // The three cases share one pseudo-terminal, so the port path stays the same and only the baud
    // rate tells the outcomes apart.
    for (const auto& c : cases) {
        // Without this, the 9600 stored by one case would still be there for the next.
        clearStoredPositioning();
        BareProject project;
        project.setPositioningSystem(PositioningSystem::createByType(PositioningSystem::GPS));
        CoreRT::ProjectSettings* settings = CoreRT::ProjectSettings::defaultSettings();
        settings->setSerialPortSettings(receiver.path(), 4800, false);
        project.setProjectSettings(settings);
        project.setName(L"Survey_P");  // OK takes no nameless survey
        Scandor::SettingsWindow window(nullptr, &project, false);

        bool dialogSeen = false;
        // Fires once window.exec() below runs its event loop. Capturing locals by reference holds
        // because exec() returns within the same loop pass.
        QTimer::singleShot(0, &window, [&] {
            // Must be armed before the click: click() returns only after the dialog has been
            // closed.
            answerNextModal<Scandor::GPSAdvancedSettings>(&window, [&](Scandor::GPSAdvancedSettings* dialog) {
                dialogSeen = true;
                EXPECT_EQ(dialog->objectName(), "DialogPositioningSettings") << c.name;
                EXPECT_EQ(dialog->parentWidget(), &window) << c.name;
                EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name << ": the wait cursor is gone";
                // Handed the working settings' port.
                EXPECT_EQ(namedChild<QComboBox>(*dialog, "comboBoxCOMNames")->currentText().toStdString(),
                          receiver.path())
                    << c.name;
                auto* baud = namedChild<QComboBox>(*dialog, "comboBoxBaudRates");
                EXPECT_EQ(baud->currentText(), "4800") << c.name;
                // findText() gives -1 for a rate not in the list, which would clear the selection
                // and fail the next check.
                baud->setCurrentIndex(baud->findText(QStringLiteral("9600")));
                EXPECT_EQ(serialManager()->getPortParameters().baudRate, 9600) << c.name << ": applied at once";
                namedChild<QPushButton>(*dialog, c.dialogOk ? "pushButtonOk" : "pushButtonCancel")->click();
            });
            namedChild<QPushButton>(window, "pushButtonGPSAdvanced")->click();
            EXPECT_TRUE(dialogSeen) << c.name;
            // Dialog Cancel takes back the rate that was applied at once: 4800, then 9600, then
            // 4800 again.
            EXPECT_EQ(serialManager()->getPortParameters().baudRate, c.dialogOk ? 9600 : 4800) << c.name;
            EXPECT_EQ(storedPositioning("SerialBaudRate"), c.storedBaud) << c.name;
            if (c.dialogOk) {
                EXPECT_EQ(storedPositioning("SerialPort").toStdString(), receiver.path()) << c.name;
            }
            // Closes the window and so ends the exec() below; without it the test would hang.
            namedChild<QPushButton>(window, c.windowOk ? "pushButtonOk" : "pushButtonDiscard")->click();
        });
        window.exec();

        EXPECT_EQ(project.settings()->serialBaudRate(), c.projectBaud) << c.name;
        EXPECT_EQ(project.settings()->serialPort(), receiver.path()) << c.name;
        // Window OK stores the project's rate, so the third case goes from nothing stored after
        // the dialog to "4800" here. Window Cancel leaves the dialog's "9600" stored while the
        // project keeps 4800.
        EXPECT_EQ(storedPositioning("SerialBaudRate"), c.windowOk ? QString::number(c.projectBaud) : c.storedBaud)
            << c.name;
        EXPECT_EQ(project.positioningType(), PositioningSystem::GPS) << c.name;
    }
    serialManager()->disconnectSerialPort();
    clearStoredPositioning();
}

TEST(SettingsWindowPositioning, TheCheckButtonRunsTheReceiverSoftwareCheck)
{
    const QString systemFile = Scandor::PelionConnectPlaces::system().installationFiles.value(0);
    const QString userFile = Scandor::PelionConnectPlaces::system().installationFiles.value(1);
    // The test writes only the user's file, so an existing system file would decide the result of
    // the "not installed" case.
    if (QFile::exists(systemFile))
        GTEST_SKIP() << "this computer has an installation of the receiver software: " << systemFile.toStdString();
    const struct {
        const char* name;
        const char* installDir;  // in the user's file; none when null
        const char* text;
    } cases[] = {
        {"not installed", nullptr, "Pelion Connect is not installed in your computer."},
        {"installed, not running", "/opt/Pelion Connect",
         "Pelion Connect is not running. Please launch Pelion Connect and try again."},
    };
    for (const auto& c : cases) {
        // The first case needs the file absent, even if an earlier run left one behind.
        QFile::remove(userFile);
        if (c.installDir) {
            // The inner scope matters: QSettings writes pending changes at the latest in its
            // destructor, so the file is complete before the check reads it.
            QSettings ini(userFile, QSettings::IniFormat);
            ini.setValue(QStringLiteral("Pelion Connect/InstallDir"), QString::fromLatin1(c.installDir));
        }
        BareProject project;
        project.setPositioningSystem(PositioningSystem::createByType(PositioningSystem::GPS));
        project.setProjectSettings(CoreRT::ProjectSettings::defaultSettings());
        Scandor::SettingsWindow window(nullptr, &project, false);
        auto* check = namedChild<QToolButton>(window, "toolButtonPelionCheck");
        // Fatal, since click() on a disabled button does nothing and no message box would come.
        ASSERT_TRUE(check->isEnabled()) << c.name << ": positioning is on";

        QString seen;
        QTimer::singleShot(0, &window, [&] {
            answerNextModal<QMessageBox>(&window, [&](QMessageBox* box) {
                EXPECT_EQ(box->parentWidget(), &window) << c.name;
                EXPECT_EQ(box->icon(), QMessageBox::Critical) << c.name;
                EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name << ": the wait cursor is gone";
                // Title and text are joined for a single comparison. If no box appears, `seen`
                // stays empty and the comparison after exec() fails.
                seen = box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            });
            check->click();
            namedChild<QPushButton>(window, "pushButtonDiscard")->click();
        });
        window.exec();
        EXPECT_EQ(seen, QStringLiteral("Pelion Connect Error|") + QLatin1String(c.text)) << c.name;
    }
    // The second case leaves its file behind, which later tests would take for an installation.
    QFile::remove(userFile);
    serialManager()->disconnectSerialPort();
}
