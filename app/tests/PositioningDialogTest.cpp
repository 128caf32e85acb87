// The positioning settings dialog over a receiver played on a
// pseudo-terminal: what opening applies, the live status and log, and what
// Cancel (and Escape) restore. Offscreen.
#include "PositioningTestSupport.h"

#include "GPSAdvancedSettings.h"

#include <CoreRT/ProjectSettings.h>
#include <TestSupport/Nmea.h>
#include <TestSupport/PseudoTerminal.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ScandorTest;
using AppSteward::PositioningSystem;
using Scandor::GPSAdvancedSettings;
using TestSupport::ggaSentence;
using TestSupport::withChecksum;

namespace {

QString text(const QWidget& dialog, const char* name) { return namedChild<QLabel>(dialog, name)->text(); }
// The levels met in these tests are 0 for black, 1 for good and 4 for red.
int led(const QWidget& dialog, const char* name) { return ledLevel(namedChild<QLabel>(dialog, name)); }

// Polls every 20 ms with the event loop turning, since the dialog updates itself from that loop
// and a plain sleep would hold it up. The condition is tested once more after the last wait, so a
// change in the final 20 ms still counts.
bool waitUntil(const std::function<bool()>& condition, int ms = 3000)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (condition())
            return true;
        QTest::qWait(20);
    }
    return condition();
}

class PositioningDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(receiver.ok());
        ASSERT_TRUE(otherReceiver.ok());
        // The dialog selects a saved port from the manager's list. A pseudo-terminal is added to
        // it by hand; a saved port missing from the list would leave the selection empty and the
        // port closed.
        serialManager()->addPortName(receiver.path());
        serialManager()->addPortName(otherReceiver.path());
        serialManager()->setTimeout(3000);
        // Starts without a filter, so that "GGA" in force after opening must have been put there
        // by the dialog.
        serialManager()->setFilter("");
        setProject(PositioningSystem::GPS, "GGA", receiver.path(), 9600);
    }
    void TearDown() override { serialManager()->disconnectSerialPort(); }

    // Writes the state a dialog will find when it opens. A new positioning system is made with
    // each call, which lets the tests notice a replacement by comparing addresses.
    void setProject(int type, const std::string& filter, const std::string& port, int baudRate)
    {
        project.settings()->setSerialPortSettings(port, baudRate, false);
        project.settings()->setSerialStringFilter(filter);
        project.setPositioningSystem(PositioningSystem::createByType(type));
    }

    // As the settings window opens it: built, then handed the project's
    // serial settings.
    std::unique_ptr<GPSAdvancedSettings> open(bool readOnly = false)
    {
        auto dialog = std::make_unique<GPSAdvancedSettings>(nullptr, &project, readOnly);
        dialog->setSerialParameters(Scandor::serialParametersOf(*project.settings()));
        return dialog;
    }

    // Two receivers, so that a test can change to another port that opens as well. Being declared
    // before the project, they outlive it.
    TestSupport::PseudoTerminal receiver;
    TestSupport::PseudoTerminal otherReceiver;
    BareProject project;
};

}  // namespace

TEST_F(PositioningDialog, LedsLogAndFixFollowTheReceiver)
{
    std::unique_ptr<GPSAdvancedSettings> dialog = open();
    // Opening alone connects the port and applies filter and type; no button has been clicked at
    // this point.
    EXPECT_TRUE(serialManager()->isPortConnected());
    EXPECT_EQ(serialManager()->getPortParameters().portName, receiver.path());
    EXPECT_EQ(serialManager()->filter(), "GGA");
    EXPECT_EQ(project.positioningType(), PositioningSystem::GPS);

    // An RTK fix with 9 satellites and an HDOP of 0.8.
    const std::string fix = ggaSentence(45.5, 9.25, 4, 9, 0.8);
    ASSERT_TRUE(receiver.writeLine(fix));
    ASSERT_TRUE(waitUntil([&] { return text(*dialog, "labelFixTypeValue") == "RTK fixed"; }));
    EXPECT_EQ(led(*dialog, "labelFixTypeIcon"), 1);
    EXPECT_EQ(led(*dialog, "labelHDOPIcon"), 1);
    EXPECT_EQ(text(*dialog, "labelHDOPValue"), "0.80");
    EXPECT_EQ(text(*dialog, "labelSatellitesCountValue"), "9");
    // Nine satellites fill all four bars of the icon.
    EXPECT_EQ(barsShown(namedChild<QLabel>(*dialog, "labelSatellitesCountIcon")), 4);
    EXPECT_EQ(text(*dialog, "labelPositionStatusText"), "Position valid");
    EXPECT_EQ(led(*dialog, "labelPositionStatusIcon"), 1);
    EXPECT_EQ(namedChild<QPlainTextEdit>(*dialog, "plainTextEditLog")->toPlainText().toStdString(), fix)
        << "the line without its line end";

    // Lines came on the last tick that had any; the next one has none.
    ASSERT_TRUE(receiver.writeLine("noise"));
    ASSERT_TRUE(waitUntil([&] { return namedChild<QPlainTextEdit>(*dialog, "plainTextEditLog")->blockCount() == 2; }));
    // Called directly, right after the tick that logged the line, so that this update finds
    // nothing new to read.
    dialog->updateGUI();
    EXPECT_EQ(led(*dialog, "labelSerialStatusIcon"), 0) << "receiving, nothing new: black, not red";

    struct Case {
        const char* name;
        std::string sentence;
        const char* message;
    };
    // Both sentences carry a right checksum, so they are refused for their content: one has no
    // position in it, the other an impossible latitude.
    const Case refused[] = {
        {"no position (quality 0, empty fields)", withChecksum("GPGGA,101501.00,,,,,0,00,,,M,,M,,"),
         "Invalid positioning data"},
        {"a latitude of 91 degrees", withChecksum("GPGGA,101502.00,9100.0000,N,00915.0000,E,4,09,0.8,120.0,M,48.0,M,,"),
         "Invalid string"},
    };
    for (const Case& c : refused) {
        // Each case starts from a good fix again. Otherwise the dashes and black leds expected
        // below could be left over from the case before.
        ASSERT_TRUE(receiver.writeLine(fix));
        ASSERT_TRUE(waitUntil([&] { return text(*dialog, "labelPositionStatusText") == "Position valid"; })) << c.name;
        ASSERT_TRUE(receiver.writeLine(c.sentence));
        ASSERT_TRUE(waitUntil([&] { return text(*dialog, "labelPositionStatusText") == c.message; })) << c.name;
        EXPECT_EQ(led(*dialog, "labelPositionStatusIcon"), 4) << c.name;
        // A refused sentence turns the position status red, whereas the details drawn from it go
        // black and back to "--": they are unknown, not bad.
        EXPECT_EQ(led(*dialog, "labelFixTypeIcon"), 0) << c.name;
        EXPECT_EQ(led(*dialog, "labelHDOPIcon"), 0) << c.name;
        EXPECT_EQ(barsShown(namedChild<QLabel>(*dialog, "labelSatellitesCountIcon")), 0) << c.name;
        EXPECT_EQ(text(*dialog, "labelFixTypeValue"), "--") << c.name;
        EXPECT_EQ(text(*dialog, "labelHDOPValue"), "--") << c.name;
        EXPECT_EQ(text(*dialog, "labelSatellitesCountValue"), "--") << c.name;
    }
}

TEST_F(PositioningDialog, ThePortsFailuresShowInRed)
{
    std::unique_ptr<GPSAdvancedSettings> dialog = open();
    ASSERT_TRUE(receiver.writeLine(ggaSentence(45.5, 9.25)));
    ASSERT_TRUE(waitUntil([&] { return text(*dialog, "labelFixTypeValue") == "RTK fixed"; }));

    // Silent beyond the library's time-out.
    serialManager()->setTimeout(100);
    QTest::qWait(250);
    dialog->updateGUI();
    EXPECT_EQ(text(*dialog, "labelPositionStatusText"), "No data");
    EXPECT_EQ(led(*dialog, "labelSerialStatusIcon"), 4);
    EXPECT_EQ(led(*dialog, "labelPositionStatusIcon"), 4);
    EXPECT_EQ(text(*dialog, "labelFixTypeValue"), "--");
    EXPECT_EQ(led(*dialog, "labelFixTypeIcon"), 0);
    // Put back so that the following steps are judged by their own cause and not by the short
    // time-out.
    serialManager()->setTimeout(3000);

    // Closed: the selected port is named.
    serialManager()->disconnectSerialPort();
    dialog->updateGUI();
    EXPECT_EQ(text(*dialog, "labelPositionStatusText").toStdString(), "Unable to connect to " + receiver.path());
    EXPECT_EQ(led(*dialog, "labelSerialStatusIcon"), 4);
    EXPECT_EQ(led(*dialog, "labelPositionStatusIcon"), 4);

    // A saved port that is not present: the defaults, "COM1" among them,
    // which this computer does not list; the port stays closed.
    dialog.reset();
    project.settings()->setSerialPortSettings("/dev/no-such-receiver-7310", 4800, false);
    dialog = open();
    EXPECT_EQ(namedChild<QComboBox>(*dialog, "comboBoxCOMNames")->currentIndex(), -1);
    // The saved rate of 4800 is dropped together with the missing port: the box shows the default,
    // 9600.
    EXPECT_EQ(namedChild<QComboBox>(*dialog, "comboBoxBaudRates")->currentText(), "9600");
    EXPECT_EQ(namedChild<QComboBox>(*dialog, "comboBoxDataBits")->currentText(), "8");
    EXPECT_FALSE(serialManager()->isPortConnected());
    dialog->updateGUI();
    auto* ports = namedChild<QComboBox>(*dialog, "comboBoxCOMNames");
    // Which message is right depends on whether the box has any entry: with entries but no
    // selection it is the operator's turn, with none there is nothing to select.
    EXPECT_EQ(text(*dialog, "labelPositionStatusText"), ports->count() ? "No serial port selected" : "No serial port found");
    // A machine without any serial port says so.
    ports->clear();
    dialog->updateGUI();
    EXPECT_EQ(text(*dialog, "labelPositionStatusText"), "No serial port found");
}

TEST_F(PositioningDialog, OpeningSelectsAndAppliesTheProjectsState)
{
    // One row holds the state before opening and what is expected after opening and after Cancel.
    // Index -1 means that the type box has no current item, since the type in force is not among
    // the offered ones.
    struct Case {
        const char* name;
        int type;
        std::string filter;
        bool readOnly;
        int typeIndex;            // current item of the type box
        int typeAfterOpening;     // the project's positioning type
        const char* shownFilter;  // current text of the sentence box
        bool filterBoxEnabled;
        int typeAfterCancel;
        int typeIndexAfterCancel;
    };
    // Without the test flag the type box offers GPS alone. A project without positioning is
    // therefore switched to GPS, while a total station cannot be selected and falls back to
    // Internal. In both rows Cancel ends at Internal with no current item.
    const Case cases[] = {
        {"no positioning: a GPS receiver at once", PositioningSystem::Internal, "", false, 0,
         PositioningSystem::GPS, "GGA", false, PositioningSystem::Internal, -1},
        {"a total station without the test flag", PositioningSystem::TS, "PGNV", false, -1,
         PositioningSystem::Internal, "PGNV", false, PositioningSystem::Internal, -1},
        {"a saved PGNV stays in force under GPS", PositioningSystem::GPS, "PGNV", false, 0,
         PositioningSystem::GPS, "PGNV", false, PositioningSystem::GPS, 0},
        {"read-only: nothing applied", PositioningSystem::Internal, "GGA", true, 0, PositioningSystem::Internal,
         "GGA", false, PositioningSystem::Internal, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serialManager()->disconnectSerialPort();
        // A value no dialog would set. If it is still there after a read-only opening, the filter
        // was not touched.
        serialManager()->setFilter("none yet");
        setProject(c.type, c.filter, receiver.path(), 9600);
        // Kept for comparing addresses; it is not dereferenced after the dialog has opened, since
        // the project has another system by then.
        const PositioningSystem* before = project.getPositioningSystem();

        std::unique_ptr<GPSAdvancedSettings> dialog = open(c.readOnly);
        auto* typeBox = namedChild<QComboBox>(*dialog, "comboBoxPositioningType");
        auto* filterBox = namedChild<QComboBox>(*dialog, "comboBoxNMEAStringType");
        EXPECT_EQ(typeBox->count(), 1) << "no total station without the test flag";
        EXPECT_EQ(typeBox->currentIndex(), c.typeIndex);
        EXPECT_EQ(project.positioningType(), c.typeAfterOpening);
        EXPECT_EQ(filterBox->currentText().toStdString(), c.shownFilter);
        EXPECT_EQ(filterBox->isEnabled(), c.filterBoxEnabled);
        if (c.readOnly) {
            EXPECT_EQ(project.getPositioningSystem(), before);
            EXPECT_EQ(serialManager()->filter(), "none yet");
            EXPECT_FALSE(serialManager()->isPortConnected());
            EXPECT_FALSE(namedChild<QWidget>(*dialog, "tabComSettings")->isEnabled());
            EXPECT_FALSE(typeBox->isEnabled());
            // isHidden() asks whether the button itself was hidden. The dialog is not shown in
            // this test, so isVisible() would be false for any of its buttons and would prove
            // nothing.
            EXPECT_TRUE(namedChild<QPushButton>(*dialog, "pushButtonCancel")->isHidden());
            namedChild<QPushButton>(*dialog, "pushButtonOk")->click();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            // Even OK applies nothing in read-only mode: the project still has the very same
            // object.
            EXPECT_EQ(project.getPositioningSystem(), before);
            continue;
        }
        EXPECT_NE(project.getPositioningSystem(), before) << "opening replaces the system";
        EXPECT_TRUE(serialManager()->isPortConnected());
        EXPECT_EQ(serialManager()->filter(), project.settings()->positioningStringFilter());

        namedChild<QPushButton>(*dialog, "pushButtonCancel")->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(project.positioningType(), c.typeAfterCancel);
        EXPECT_EQ(typeBox->currentIndex(), c.typeIndexAfterCancel);
        // The dialog writes the filter back in its effective form: the first row starts from an
        // empty one and ends with "GGA", the second keeps "PGNV".
        EXPECT_EQ(project.settings()->positioningStringFilter(), c.filter.empty() ? "GGA" : c.filter)
            << "an empty saved filter counts as GGA";
    }
}

// With the test flag the total station is offered. The operator changes
// port, baud rate and type, then leaves by Cancel or
// Escape: each change was applied at once, and leaving puts back what the
// dialog was opened with.
TEST_F(PositioningDialog, CancelAndEscapeRestorePortTypeAndFilter)
{
    // Must exist before the dialog is opened, as the type box is filled then; it stays in force to
    // the end of the test, the part with OK included.
    const TestFlagOn flag;
    const char* const ways[] = {"Cancel", "Escape"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // The second round needs the full starting state again, because the project is shared by
        // both ways of leaving.
        setProject(PositioningSystem::TS, "PGNV", receiver.path(), 9600);
        std::unique_ptr<GPSAdvancedSettings> dialog = open();
        dialog->show();
        auto* ports = namedChild<QComboBox>(*dialog, "comboBoxCOMNames");
        auto* rates = namedChild<QComboBox>(*dialog, "comboBoxBaudRates");
        auto* types = namedChild<QComboBox>(*dialog, "comboBoxPositioningType");
        auto* filters = namedChild<QComboBox>(*dialog, "comboBoxNMEAStringType");
        EXPECT_EQ(types->currentText(), "Total Station");
        EXPECT_EQ(filters->currentText(), "PGNV") << "under a total station the saved filter";
        EXPECT_TRUE(filters->isEnabled());
        EXPECT_EQ(serialManager()->filter(), "PGNV");

        ASSERT_TRUE(receiver.writeLine("before the change"));
        // Something has to be in the log first, or the check that a new port clears it would pass
        // without any clearing.
        ASSERT_TRUE(waitUntil([&] { return !namedChild<QPlainTextEdit>(*dialog, "plainTextEditLog")->document()->isEmpty(); }));
        // The entries are found by their data and not by their visible text: the port's path, the
        // rate as a number, the type's constant.
        ports->setCurrentIndex(ports->findData(QString::fromStdString(otherReceiver.path())));
        EXPECT_TRUE(namedChild<QPlainTextEdit>(*dialog, "plainTextEditLog")->document()->isEmpty())
            << "a new port clears the log";
        rates->setCurrentIndex(rates->findData(4800));
        types->setCurrentIndex(types->findData(PositioningSystem::GPS));
        EXPECT_EQ(serialManager()->getPortParameters().portName, otherReceiver.path());
        EXPECT_EQ(serialManager()->getPortParameters().baudRate, 4800);
        EXPECT_TRUE(serialManager()->isPortConnected());
        EXPECT_EQ(project.positioningType(), PositioningSystem::GPS);
        // Changing to GPS replaces the PGNV that was allowed under the total station and locks the
        // box. The new filter goes to the project's settings as well as to the serial manager, so
        // leaving has to restore both.
        EXPECT_EQ(filters->currentText(), "GGA") << "GPS takes GGA only";
        EXPECT_FALSE(filters->isEnabled());
        EXPECT_EQ(project.settings()->positioningStringFilter(), "GGA");
        EXPECT_EQ(serialManager()->filter(), "GGA");

        // Remembers the system made by the change, so that the check below can tell a restored one
        // from it.
        const PositioningSystem* changed = project.getPositioningSystem();
        if (std::string(way) == "Cancel")
            namedChild<QPushButton>(*dialog, "pushButtonCancel")->click();
        else
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(serialManager()->getPortParameters().portName, receiver.path());
        EXPECT_EQ(serialManager()->getPortParameters().baudRate, 9600);
        EXPECT_TRUE(serialManager()->isPortConnected());
        EXPECT_EQ(project.positioningType(), PositioningSystem::TS);
        // Leaving makes the project use another object of the earlier type instead of keeping the
        // GPS one.
        EXPECT_NE(project.getPositioningSystem(), changed);
        EXPECT_EQ(project.settings()->positioningStringFilter(), "PGNV");
        EXPECT_EQ(serialManager()->filter(), "PGNV");
    }

    // Ok keeps what was applied.
    setProject(PositioningSystem::TS, "PGNV", receiver.path(), 9600);
    std::unique_ptr<GPSAdvancedSettings> dialog = open();
    // The sentence box is enabled under a total station, so the operator can change the filter
    // without changing the type.
    namedChild<QComboBox>(*dialog, "comboBoxNMEAStringType")->setCurrentText("GGA");
    namedChild<QPushButton>(*dialog, "pushButtonOk")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The same change that Cancel would have undone is still in the settings and in the manager,
    // and the type remains the total station.
    EXPECT_EQ(project.settings()->positioningStringFilter(), "GGA");
    EXPECT_EQ(serialManager()->filter(), "GGA");
    EXPECT_EQ(project.positioningType(), PositioningSystem::TS);
}
