/*
 * Sends the chosen positioning source, serial port and sentence filter straight to the project and
 * the serial library, and polls both to show the reception. The combo boxes are filled before
 * their handlers are connected; after that, a choice made by code and one made by the user end in
 * the same three handlers, which apply it unless readOnly is set. Changing the source can also
 * move the sentence filter, so code that sets both sets the source first. The initial values are
 * kept beside the current ones, and restoreInitialState plays them back through the same handlers,
 * at most once.
 */
#include "GPSAdvancedSettings.h"

#include "ui_GPSAdvancedSettings.h"

#include <AppSteward/PositionTag.h>
#include <AppSteward/PositioningSystem.h>
#include <CoreRT/Application.h>
#include <CoreRT/ApplicationFlag.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectSettings.h>
#include <SerialCommunication/SerialDeviceManager.h>
#include <SerialCommunication/SerialPort.h>

#include <QTimer>

namespace Scandor {

namespace {

const int kTestFlagType = 2;  // "test": the total station is offered
const int kRefreshPeriodMs = 100;

// Without an application object the flag counts as inactive, and fillChoices then offers GPS
// alone.
bool isTestFlagActive()
{
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    return application && application->flag(kTestFlagType)->isActive();
}

// The index of the item with exactly this text, 0 when there is none.
int indexOfFilterText(const QComboBox* box, const std::string& text)
{
    const int index = box->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A -1 would leave the box without an item. Index 0 is GGA, the first type fillChoices adds,
    // so an empty or unlisted filter falls back to it, while "PGNV" gives 1.
    return index < 0 ? 0 : index;
}

}  // namespace

GPSAdvancedSettings::GPSAdvancedSettings(QWidget* parent, CoreRT::Project* project, bool readOnly)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::DialogPositioningSettings>()),
      readOnly(readOnly),
      project(project)
{
    ui->setupUi(this);
    ui->tabWidget->setCurrentIndex(0);

    // The keys are the level numbers that updateGUI takes from the positioning system, used
    // without translation. On a key that is not filled here, such as 3, operator[] would insert
    // and show an empty pixmap.
    ledIcons[1] = QPixmap(QStringLiteral(":/Icons/led_green.png"));
    ledIcons[2] = QPixmap(QStringLiteral(":/Icons/led_yellow.png"));
    ledIcons[4] = QPixmap(QStringLiteral(":/Icons/led_red.png"));
    ledIcons[0] = QPixmap(QStringLiteral(":/Icons/led_black.png"));
    // The position in the list is the bar count, so the pictures have to be appended in ascending
    // order.
    for (int bars = 0; bars <= 4; ++bars)
        barIcons.append(QPixmap(QStringLiteral(":/Icons/bars%1.png").arg(bars)));

    // Has to come before the selections below, because they look up their items with findData and
    // findText.
    fillChoices();
    ui->tabWidget->setCurrentIndex(0);

    const AppSteward::PositioningSystem* system = project ? project->getPositioningSystem() : nullptr;
    // Noted before anything is selected: in an editable dialog the first selection already
    // replaces the project's system. A missing system counts as Internal.
    initialPositioningType = system ? system->type() : AppSteward::PositioningSystem::Internal;
    // Copied before the type is selected, because that selection writes a filter of its own to the
    // settings. For a GPS receiver with PGNV saved, a later read would find GGA.
    const std::string savedFilter = project && project->settings() ? project->settings()->positioningStringFilter()
                                                                   : std::string();
    currentStringFilter = savedFilter;
    // Internal has no item in the box, so GPS is shown in its place. initialPositioningType still
    // holds Internal, which is what an undo goes back to.
    selectPositioningType(initialPositioningType != AppSteward::PositioningSystem::Internal
                              ? initialPositioningType
                              : static_cast<int>(AppSteward::PositioningSystem::GPS));
    // Has to follow the type. With GPS and a saved PGNV, the type handler first selects GGA and
    // this call then selects PGNV again.
    setStringFilter(savedFilter);

    // Escape and the title bar's close button undo like Cancel: a closed
    // dialog must not leave half-applied choices behind.
    connect(this, &QDialog::rejected, this, [this] { restoreInitialState(); });

    // The dialog is the timer's parent, so the ticks end with it. The first refresh comes one
    // period after construction, not at once.
    refreshTimer = new QTimer(this);
    connect(refreshTimer, &QTimer::timeout, this, &GPSAdvancedSettings::updateGUI);
    refreshTimer->start(kRefreshPeriodMs);
}

GPSAdvancedSettings::~GPSAdvancedSettings() = default;

// Gives each item the value that findData searches for and the handlers read back as its data. The
// sentence type is the exception: its handler reads the visible text.
void GPSAdvancedSettings::fillChoices()
{
    for (const std::string& name : SerialCommunication::SerialDeviceManager::getCOMPortNames(80)) {
        const QString text = QString::fromStdString(name);
        ui->comboBoxCOMNames->addItem(text, text);
    }
    for (int rate : SerialCommunication::SerialPort::supportedBaudRates())
        ui->comboBoxBaudRates->addItem(QString::number(rate), rate);
    // The data is a code, not the number of bits: 1.5 stop bits are stored as 2 and two stop bits
    // as 3. SerialParameters carries the same codes, as parity and flow control do with theirs.
    ui->comboBoxBitStop->addItem(QStringLiteral("1"), 1);
    ui->comboBoxBitStop->addItem(QStringLiteral("1.5"), 2);
    ui->comboBoxBitStop->addItem(QStringLiteral("2"), 3);
    ui->comboBoxDataBits->addItem(QStringLiteral("7"), 7);
    ui->comboBoxDataBits->addItem(QStringLiteral("8"), 8);
    ui->comboBoxFlowControl->addItem(tr("None"), 0);
    ui->comboBoxFlowControl->addItem(tr("HW"), 1);
    ui->comboBoxFlowControl->addItem(tr("SW"), 2);
    ui->comboBoxParity->addItem(tr("None"), 0);
    ui->comboBoxParity->addItem(tr("Odd"), 1);
    ui->comboBoxParity->addItem(tr("Even"), 2);
    ui->comboBoxParity->addItem(tr("Mark"), 3);
    ui->comboBoxParity->addItem(tr("Space"), 4);
    ui->comboBoxPositioningType->addItem(tr("GPS"), static_cast<int>(AppSteward::PositioningSystem::GPS));
    // Without the flag a total station has no item, so findData gives -1 for that type.
    if (isTestFlagActive())
        ui->comboBoxPositioningType->addItem(tr("Total Station"), static_cast<int>(AppSteward::PositioningSystem::TS));
    ui->comboBoxNMEAStringType->addItem(QStringLiteral("GGA"), 0);
    ui->comboBoxNMEAStringType->addItem(QStringLiteral("PGNV"), 1);

    // Connected only now, so that filling runs no handler.
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // The six boxes can share one handler because it reads all of them again and ignores which one
    // changed.
    for (QComboBox* box : {ui->comboBoxBaudRates, ui->comboBoxBitStop, ui->comboBoxDataBits, ui->comboBoxFlowControl,
                           ui->comboBoxParity, ui->comboBoxCOMNames})
        connect(box, changed, this, &GPSAdvancedSettings::onSerialParametersChanged);
    connect(ui->comboBoxPositioningType, changed, this, &GPSAdvancedSettings::onPositioningSystemChanged);
    connect(ui->comboBoxNMEAStringType, changed, this, &GPSAdvancedSettings::onSerialStringParameterChanged);

    // Locks the widgets only; the handlers test readOnly themselves before they apply anything,
    // and onPositioningSystemChanged uses it to keep frameNMEA disabled.
    if (readOnly) {
        ui->tabComSettings->setEnabled(false);
        ui->labelPositioningType->setEnabled(false);
        ui->comboBoxPositioningType->setEnabled(false);
        ui->frameNMEA->setEnabled(false);
        ui->pushButtonCancel->hide();
    }
}

// A combo box signals only a real change of index. Choosing the current item again would run
// nothing, so in that case the handler is called directly.
void GPSAdvancedSettings::select(QComboBox* box, int index)
{
    if (box->currentIndex() != index) {
        box->setCurrentIndex(index);  // the change signal runs the handler
        return;
    }
    if (box == ui->comboBoxPositioningType)
        onPositioningSystemChanged(index);
    else if (box == ui->comboBoxNMEAStringType)
        onSerialStringParameterChanged(index);
    else
        onSerialParametersChanged(index);
}

void GPSAdvancedSettings::setSerialParameters(const SerialParameters& parameters)
{
    // Nothing in this class enables these four boxes again, so they only display what was handed
    // over.
    ui->comboBoxBitStop->setEnabled(false);
    ui->comboBoxDataBits->setEnabled(false);
    ui->comboBoxParity->setEnabled(false);
    ui->comboBoxFlowControl->setEnabled(false);

    // Stored before the port is checked, so an undo starts from the configuration as handed over,
    // even if its port is absent and the defaults are shown instead.
    initialSerialParameters = parameters;
    if (!SerialCommunication::SerialPort::exists(parameters.port)) {
        selectDefaultSerialParameters();
        return;
    }
    // Each box that really changes already runs onSerialParametersChanged with a mix of new and
    // old values. If port and baud rate differ, there are two such runs before the closing call
    // passes the complete set.
    ui->comboBoxCOMNames->setCurrentIndex(ui->comboBoxCOMNames->findData(QString::fromStdString(parameters.port)));
    ui->comboBoxBaudRates->setCurrentIndex(ui->comboBoxBaudRates->findData(parameters.baudRate));
    ui->comboBoxBitStop->setCurrentIndex(ui->comboBoxBitStop->findData(parameters.stopBits));
    ui->comboBoxDataBits->setCurrentIndex(ui->comboBoxDataBits->findData(parameters.dataBits));
    ui->comboBoxParity->setCurrentIndex(ui->comboBoxParity->findData(parameters.parity));
    ui->comboBoxFlowControl->setCurrentIndex(ui->comboBoxFlowControl->findData(parameters.flowControl));
    // The port opens with the complete selection even when nothing changed.
    onSerialParametersChanged(0);
}

// Relies on the change signals alone. The last box to change hands over the full default set,
// since the boxes after it already show their defaults. Where COM1 is not listed, the port box
// ends up without an item and the port name is empty.
void GPSAdvancedSettings::selectDefaultSerialParameters()
{
    ui->comboBoxCOMNames->setCurrentIndex(ui->comboBoxCOMNames->findData(QStringLiteral("COM1")));
    ui->comboBoxBaudRates->setCurrentIndex(ui->comboBoxBaudRates->findData(9600));
    ui->comboBoxBitStop->setCurrentIndex(ui->comboBoxBitStop->findData(1));
    ui->comboBoxDataBits->setCurrentIndex(ui->comboBoxDataBits->findData(8));
    ui->comboBoxParity->setCurrentIndex(ui->comboBoxParity->findData(0));
    ui->comboBoxFlowControl->setCurrentIndex(ui->comboBoxFlowControl->findData(0));
}

void GPSAdvancedSettings::onSerialParametersChanged(int)
{
    // A box without a current item yields an empty name or 0 here. The values are recorded in
    // read-only mode too, because updateGUI names the port in its messages.
    currentSerialParameters.port = ui->comboBoxCOMNames->currentData().toString().toStdString();
    currentSerialParameters.baudRate = ui->comboBoxBaudRates->currentData().toInt();
    currentSerialParameters.stopBits = ui->comboBoxBitStop->currentData().toInt();
    currentSerialParameters.dataBits = ui->comboBoxDataBits->currentData().toInt();
    currentSerialParameters.flowControl = ui->comboBoxFlowControl->currentData().toInt();
    currentSerialParameters.parity = ui->comboBoxParity->currentData().toInt();
    if (!readOnly) {
        // Flow control is always none, whatever the box shows.
        SerialCommunication::SerialDeviceManager::getInstance()->connectSerialPort(
            currentSerialParameters.port, currentSerialParameters.baudRate, currentSerialParameters.dataBits,
            currentSerialParameters.parity, currentSerialParameters.stopBits, 0, false);
    }
    // The log starts anew, so it holds only lines appended after this selection.
    ui->plainTextEditLog->clear();
}

// Blanks the readings and disables their widgets first, then enables what the chosen type can
// deliver. The sentence filter is set before the project gets its new system.
void GPSAdvancedSettings::onPositioningSystemChanged(int index)
{
    resetReadings();
    ui->labelPositionStatusText->clear();
    ui->labelPositionStatusIcon->setPixmap(ledIcons[0]);

    QWidget* const readings[] = {ui->labelFixTypeIcon,         ui->labelFixType,         ui->labelFixTypeValue,
                                 ui->labelHDOPIcon,            ui->labelHDOP,            ui->labelHDOPValue,
                                 ui->labelSatellitesCountIcon, ui->labelSatellitesCount, ui->labelSatellitesCountValue};
    ui->frameNMEA->setEnabled(false);
    for (QWidget* widget : readings)
        widget->setEnabled(false);

    // Without a current item the type becomes 0, which matches neither branch unless it is one of
    // their values, and createByType still receives it.
    const int type = index < 0 ? 0 : ui->comboBoxPositioningType->itemData(index).toInt();
    if (type == AppSteward::PositioningSystem::GPS) {
        ui->frameNMEA->setEnabled(!readOnly);
        // A GPS receiver is always started on GGA, and the box is locked so that the user cannot
        // move it away.
        select(ui->comboBoxNMEAStringType, indexOfFilterText(ui->comboBoxNMEAStringType, "GGA"));
        ui->comboBoxNMEAStringType->setEnabled(false);
        for (QWidget* widget : readings)
            widget->setEnabled(true);
    } else if (type == AppSteward::PositioningSystem::TS) {
        ui->frameNMEA->setEnabled(!readOnly);
        // A total station starts from the filter handed over and leaves the choice open. While the
        // constructor selects the type, initialStringFilter is still empty, which gives GGA until
        // setStringFilter runs.
        select(ui->comboBoxNMEAStringType, indexOfFilterText(ui->comboBoxNMEAStringType, initialStringFilter));
        ui->comboBoxNMEAStringType->setEnabled(true);
    }

    // Runs on each call, so selecting the same type again also creates a new system. updateGUI
    // asks the project for its system on each tick and so follows the replacement.
    if (!readOnly && project)
        project->setPositioningSystem(AppSteward::PositioningSystem::createByType(type));
}

void GPSAdvancedSettings::onSerialStringParameterChanged(int)
{
    currentStringFilter = ui->comboBoxNMEAStringType->currentText().toStdString();
    if (readOnly || !project || !project->settings())
        return;
    project->settings()->setSerialStringFilter(currentStringFilter);
    // The serial library gets the filter as the settings return it, so the settings have to be
    // written first.
    SerialCommunication::SerialDeviceManager::getInstance()->setFilter(project->settings()->positioningStringFilter());
}

// An empty filter is remembered as GGA, so an undo has a definite value to return to. An unlisted
// one is remembered as it is, although the box shows GGA.
void GPSAdvancedSettings::setStringFilter(const std::string& filter)
{
    initialStringFilter = filter.empty() ? std::string("GGA") : filter;
    select(ui->comboBoxNMEAStringType, indexOfFilterText(ui->comboBoxNMEAStringType, filter));
}

void GPSAdvancedSettings::selectPositioningType(int type)
{
    // A type without an item gives -1: the box is cleared and the handler still runs, with index
    // -1.
    select(ui->comboBoxPositioningType, ui->comboBoxPositioningType->findData(type));
}

void GPSAdvancedSettings::on_pushButtonOk_clicked()
{
    restored = true;  // nothing is undone
    accept();
}

void GPSAdvancedSettings::on_pushButtonCancel_clicked()
{
    // reject() emits rejected, whose handler calls restoreInitialState a second time; the restored
    // flag turns that call into a no-op.
    restoreInitialState();
    reject();
}

// Port, type and filter go back in the order the constructor and opener rely on: the filter last,
// because the type handler may select another one. In read-only mode the same steps run, but the
// handlers apply nothing.
void GPSAdvancedSettings::restoreInitialState()
{
    if (restored)
        return;
    restored = true;
    // setSerialParameters assigns to initialSerialParameters while reading its argument, so it
    // gets a separate copy.
    const SerialParameters initial = initialSerialParameters;
    setSerialParameters(initial);
    selectPositioningType(initialPositioningType);
    setStringFilter(initialStringFilter);
}

// Leaves the status text and its icon alone; callers set those to suit their case.
void GPSAdvancedSettings::resetReadings()
{
    ui->labelFixTypeIcon->setPixmap(ledIcons[0]);
    ui->labelHDOPIcon->setPixmap(ledIcons[0]);
    ui->labelSatellitesCountIcon->setPixmap(barIcons.value(0));
    ui->labelHDOPValue->setText(QStringLiteral("--"));
    ui->labelSatellitesCountValue->setText(QStringLiteral("--"));
    ui->labelFixTypeValue->setText(QStringLiteral("--"));
}

// Checks from the wire upwards: port connected, data arriving, system present, sentence usable,
// position valid. The first check that fails sets the status and returns, so later readings never
// cover an earlier cause.
void GPSAdvancedSettings::updateGUI()
{
    AppSteward::PositioningSystem* system = project ? project->getPositioningSystem() : nullptr;
    AppSteward::PositionTag tag;
    if (system) {
        // refresh() comes before lastPosition(), so the tag reflects this tick. Both run even when
        // the port turns out to be disconnected below.
        system->refresh();
        tag = system->lastPosition();
    }

    SerialCommunication::SerialDeviceManager* serial = SerialCommunication::SerialDeviceManager::getInstance();
    if (!serial->isPortConnected()) {
        resetReadings();
        ui->labelSerialStatusIcon->setPixmap(ledIcons[4]);
        ui->labelPositionStatusIcon->setPixmap(ledIcons[4]);
        // Without a port name there is nothing to connect to: the machine
        // has no serial port, or none of its ports is chosen.
        QString why = tr("Unable to connect to %1").arg(QString::fromStdString(currentSerialParameters.port));
        if (currentSerialParameters.port.empty())
            why = ui->comboBoxCOMNames->count() == 0 ? tr("No serial port found") : tr("No serial port selected");
        ui->labelPositionStatusText->setText(why);
        return;
    }
    if (serial->isPortTimedOut()) {
        resetReadings();
        ui->labelSerialStatusIcon->setPixmap(ledIcons[4]);
        ui->labelPositionStatusIcon->setPixmap(ledIcons[4]);
        ui->labelPositionStatusText->setText(tr("No data"));
        return;
    }

    const std::vector<std::string> lines = serial->getPortLog();
    // Green means that this tick brought at least one line, black that it brought none.
    ui->labelSerialStatusIcon->setPixmap(ledIcons[lines.empty() ? 0 : 1]);
    // The last two bytes are cut, which on an NMEA line are CR and LF: 72 bytes show as 70. A line
    // of one byte is shown whole.
    for (const std::string& line : lines) {
        // Bytes as they came: a receiver's line need not be UTF-8.
        const std::size_t length = line.size() >= 2 ? line.size() - 2 : line.size();
        ui->plainTextEditLog->appendPlainText(QString::fromLatin1(line.data(), static_cast<int>(length)));
        ui->plainTextEditLog->update();
    }

    // Tested after the log is written, so raw lines appear even when no external source evaluates
    // them.
    if (!system || system->type() == AppSteward::PositioningSystem::Internal) {
        ui->labelPositionStatusText->clear();
        ui->labelPositionStatusIcon->setPixmap(ledIcons[0]);
        return;
    }
    // If both flags are set, the unreadable string is the one reported.
    if (system->invalidString || system->invalidData) {
        resetReadings();
        ui->labelPositionStatusText->setText(system->invalidString ? tr("Invalid string")
                                                                   : tr("Invalid positioning data"));
        ui->labelPositionStatusIcon->setPixmap(ledIcons[4]);
        return;
    }
    // Data arrives but gives no position yet: the icons turn red rather than black as in
    // resetReadings, and the system supplies its own status text and level.
    if (!tag.isValid()) {
        ui->labelFixTypeIcon->setPixmap(ledIcons[4]);
        ui->labelHDOPIcon->setPixmap(ledIcons[4]);
        ui->labelSatellitesCountIcon->setPixmap(barIcons.value(0));
        ui->labelHDOPValue->setText(QStringLiteral("--"));
        ui->labelSatellitesCountValue->setText(QStringLiteral("--"));
        ui->labelFixTypeValue->setText(QStringLiteral("--"));
        ui->labelPositionStatusText->setText(QString::fromStdString(system->statusText()));
        ui->labelPositionStatusIcon->setPixmap(ledIcons[system->overallLevel]);
        return;
    }

    const AppSteward::PositionTag::GPSQuality quality = tag.quality();
    ui->labelFixTypeIcon->setPixmap(ledIcons[system->fixLevel]);
    ui->labelHDOPIcon->setPixmap(ledIcons[system->hdopLevel]);
    // A bar count outside 0 to 4 has no picture: an empty one.
    ui->labelSatellitesCountIcon->setPixmap(barIcons.value(system->signalBars()));
    // Level 0 stands for no value and shows dashes. Otherwise the number has two decimals: an HDOP
    // of 0.954 reads 0.95.
    ui->labelHDOPValue->setText(system->hdopLevel != 0 ? QString::number(quality.hdop, 'f', 2) : QStringLiteral("--"));
    ui->labelSatellitesCountValue->setText(system->satellitesLevel != 0 ? QString::number(quality.satellites)
                                                                        : QStringLiteral("--"));
    ui->labelFixTypeValue->setText(QString::fromStdString(system->fixTypeText()));
    ui->labelPositionStatusText->setText(QString::fromStdString(system->statusText()));
    ui->labelPositionStatusIcon->setPixmap(ledIcons[system->overallLevel]);
}

}  // namespace Scandor
