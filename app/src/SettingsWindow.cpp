/*
 * Lets the user edit a survey's name, folder, positioning, radar values, palette and locale, and
 * carries the result to the project, the application and the settings store. Project settings are
 * edited in workingSettings, a copy that OK hands to the project; Cancel hands over backupSettings
 * instead. Radar changes go straight into the project's configuration as overrides, through
 * applyOverride(), and the palette and units go straight into the application. Many slots react to
 * any change of their widget, so filling code blocks signals where a shown value must not count as
 * a choice.
 */
#include "SettingsWindow.h"

#include "ui_SettingsWindow.h"

#include "Edition.h"
#include "GPSAdvancedSettings.h"
#include "PelionConnectCheck.h"
#include "PositioningSwitch.h"
#include "SerialParameters.h"
#include "WaitCursor.h"
#include "WheelCalibrationDialog.h"

#include <CoreRT/Application.h>
#include <CoreRT/ColorMap.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectSettings.h>

#include <AppSteward/PositioningSystem.h>
#include <RadarSetup/CustomRadarConfiguration.h>
#include <RadarSetup/RadarConfiguration.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QStandardItemModel>

#include <cmath>
#include <stdexcept>

namespace Scandor {

namespace {

// The one process-wide lowest encoder stack of the minus button.
int sharedLowestEncoderStack = 1;

// Every hardware stacking the slider offers is 2^position, position 0 to 4.
const int highestQualityPosition = 4;
// Lowest maximum survey speed (in the unit of maxDataSpeed) that a hardware
// stacking may leave.
const float lowestSurveySpeed = 1.38f;

// May be null, so callers test it and fall back on metres, an empty folder or palette 0, or do
// nothing.
CoreRT::Application* settingsApplication() { return CoreRT::Application::_sharedThis; }

CoreRT::Distance settingsDistanceUnit()
{
    CoreRT::Application* application = settingsApplication();
    return application ? application->localeSettings().distanceUnits() : CoreRT::Distance::meters();
}

// A length held in metres, in the display unit with that many decimals.
QString settingsLengthNumber(double metres, int decimals)
{
    const CoreRT::Distance unit = settingsDistanceUnit();
    // Dividing by the metres in one unit converts: 0.01 m in feet is 0.01 / 0.3048, shown with
    // four decimals as 0.0328.
    return QString::number(metres / unit.asBaseUnits(1.0), 'f', decimals);
}

QString settingsUnitSymbol() { return QString::fromStdString(settingsDistanceUnit().symbol()); }

// The hardware stacking of control unit 1; 1 for a configuration without
// one, so that the stacking arithmetic has something to stand on.
int settingsFirstUnitStacking(const RadarSetup::RadarConfiguration& configuration)
{
    try {
        // Only a missing unit is caught; another exception passes through to the caller.
        return configuration.acu(1).hwStacking();
    } catch (const std::out_of_range&) {
        return 1;
    }
}

// floor(log2(value)) in single precision, the slider position of a
// stacking; 0 for anything below 2.
int settingsQualityPosition(int stacking)
{
    if (stacking < 2)
        return 0;
    // Rounds down to a power of two: 8 gives 3, 12 (log2 about 3.58) gives 3 as well, and 16 gives
    // 4.
    return static_cast<int>(std::floor(std::log2(static_cast<float>(stacking))));
}

// 0 stands for no positioning: a missing project, a missing system and a system of type 0 all give
// it, so callers need only compare with 0.
int settingsPositioningType(const CoreRT::Project* project)
{
    const AppSteward::PositioningSystem* system = project ? project->getPositioningSystem() : nullptr;
    return system ? system->type() : 0;
}

// folder + "/" + name, without a doubled separator for a root folder.
QString settingsJoinPath(const QString& folder, const QString& name)
{
    // "D:/" and "Site" give "D:/Site"; "D:/Data" and "Site" give "D:/Data/Site".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool settingsIsPellmar() { return currentEdition() == Edition::Pellmar; }

// The project name field's validator: the characters of a folder name, and
// never "." or "..", which would put the survey into the saving folder
// itself or into its parent.
class ProjectNameValidator : public QRegExpValidator {
public:
    // Only the first caret in the brackets negates; the later ones are literal, so a caret is
    // refused along with the backslash, slash, colon, star, question mark, quote, angle brackets
    // and bar. The empty string matches, which is why validateProjectTab() tests for it
    // separately.
    explicit ProjectNameValidator(QObject* parent)
        : QRegExpValidator(QRegExp(QStringLiteral("^[^\\\\^/^:^*^?^\"^<^>^|]*$"), Qt::CaseSensitive, QRegExp::RegExp),
                           parent)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const State state = QRegExpValidator::validate(input, pos);
        // Intermediate rather than Invalid: a line edit refuses keystrokes that lead to Invalid
        // input, and then a name that begins with a dot could not be typed. hasAcceptableInput()
        // is false for Intermediate, so OK still stops there.
        if (state == Acceptable && (input == QLatin1String(".") || input == QLatin1String("..")))
            return Intermediate;
        return state;
    }
};

}  // namespace

// The parent owns the validator and deletes it.
QRegExpValidator* SettingsWindow::createProjectNameValidator(QObject* parent)
{
    return new ProjectNameValidator(parent);
}

// The value belongs to the process, not to a window: it is 1 until a loadRadarTab() finds a
// configuration, and then whatever the latest such call worked out.
int SettingsWindow::lowestEncoderStack() { return sharedLowestEncoderStack; }

// setupUi() also connects the on_... slots by name, so from then on any widget change can reach a
// slot. The settings copies must exist before the tabs load, since loadProjectTab() passes
// workingSettings on by reference.
SettingsWindow::SettingsWindow(QWidget* parent, CoreRT::Project* project, bool readOnly)
    : QDialog(parent), project(project), ui(std::make_unique<Ui::SettingsWindow>()), readOnly(readOnly)
{
    ui->setupUi(this);

    // The folder can only change through the folder dialog or the survey default button, never by
    // typing.
    ui->lineEditSavingFolder->setReadOnly(true);
    ui->lineEditProjectName->setValidator(createProjectNameValidator(this));

    const CoreRT::ProjectSettings* current = project->settings();
    // A project without settings starts from the defaults. The backup is taken before anything can
    // alter the working copy, so both are equal at this point.
    workingSettings = current ? std::make_unique<CoreRT::ProjectSettings>(*current)
                              : std::unique_ptr<CoreRT::ProjectSettings>(CoreRT::ProjectSettings::defaultSettings());
    backupSettings = std::make_unique<CoreRT::ProjectSettings>(*workingSettings);
    pelionCheck = std::make_unique<PelionConnectCheck>(*workingSettings);

    // Read-only still leaves the locale tab usable. loadProjectTab() runs later and opens the
    // survey tab again with most of its widgets off, so this block has to stay ahead of it.
    if (readOnly) {
        ui->tabRadarSettings->setEnabled(false);
        ui->tabProjectSettings->setEnabled(false);
        ui->tabLocaleSettings->setEnabled(true);
    }

    loadProjectTab();
    loadRadarTab();
    loadPaletteList();
    loadLocaleTab();

    ui->tabWidget->setCurrentIndex(0);
    applyEditionTabIcon();
    widenToTabTitles();
}

// The form's width cuts the tab titles; the window opens wide enough to show
// them whole (long titles still elide when the user narrows it).
void SettingsWindow::widenToTabTitles()
{
    QTabBar* bar = ui->tabWidget->tabBar();
    const Qt::TextElideMode mode = bar->elideMode();
    // Measured without eliding, so that the hint counts the whole titles; the form's own mode is
    // put back straight afterwards.
    bar->setElideMode(Qt::ElideNone);
    const int tabs = bar->sizeHint().width();
    bar->setElideMode(mode);
    // The layout's margins and the tab widget's frame beside the bar.
    const int needed = tabs + 32;
    // Only ever widens: with 700 needed, a window 640 wide grows to 700 and one 800 wide stays as
    // it is.
    if (needed > width())
        resize(needed, height());
}

// Defined here because deleting ui needs the complete Ui::SettingsWindow.
SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // QWidget's handler, not QDialog's: the window hides, exec() returns
    // Rejected, and none of Cancel's steps runs.
    QWidget::closeEvent(event);
}

void SettingsWindow::applyEditionTabIcon()
{
    if (settingsIsPellmar())
        ui->tabWidget->setTabIcon(1, QIcon(QStringLiteral(":/Pellmar/7210FX Render.png")));
}

// Once OK has released workingSettings to the project the pointer is null, and the project's own
// settings answer instead. savePositioningSettings() relies on this, as it runs both before and
// after that moment.
const CoreRT::ProjectSettings* SettingsWindow::currentWorkingSettings() const
{
    return workingSettings ? workingSettings.get() : project->settings();
}

// OK and Cancel

void SettingsWindow::on_pushButtonOk_clicked()
{
    // Must come before setName(): the check reads the project's present name as the old one, and
    // renames the survey folder from it. A refusal leaves the window open with nothing handed
    // over.
    if (!validateProjectTab())
        return;
    // Stops the status timer; the type it remembers is not needed any more.
    positioningSwitch.reset();
    CoreRT::Application* application = settingsApplication();
    if (!readOnly) {
        const QString folder = QDir::cleanPath(ui->lineEditSavingFolder->text());
        const QString name = ui->lineEditProjectName->text();
        project->setName(name.toStdWString());
        // The survey gets its own folder with a trailing slash, while the application keeps the
        // parent: "D:/Surveys" and "Site1" make the project folder "D:/Surveys/Site1/" and the
        // saving folder "D:/Surveys".
        project->setFolder((settingsJoinPath(folder, name) + QLatin1Char('/')).toStdWString());
        // Ownership goes to the project here, and workingSettings is null from now on.
        project->setProjectSettings(workingSettings.release());
        if (application)
            application->setSavingFolder(folder.toStdWString());
    }
    if (application) {
        CoreRT::LocaleSettings& locale = application->localeSettings();
        locale.setLanguage(selectedLanguage);
        // Asked again after setLanguage(), so the message appears only when the language in effect
        // differs from the one found at opening. This also runs for a read-only window.
        if (locale.language(-1).id() != originalLanguage.id())
            QMessageBox::information(
                this, tr("Information"),
                tr("Changes to the language settings will not take effect until the application is restarted"),
                QMessageBox::Ok);
    }
    if (!readOnly) {
        // Has to follow setProjectSettings(), because the configuration file name is read from the
        // project's settings.
        saveRadarOverrides();
        savePositioningSettings();
    }
    accept();
    backupSettings.reset();
    pelionCheck.reset();
}

void SettingsWindow::on_pushButtonDiscard_clicked()
{
    // Both work on workingSettings, which goes now.
    positioningSwitch.reset();
    pelionCheck.reset();
    if (!readOnly) {
        // The project takes over the backup and the copy of the positioning system made at
        // opening, which undoes switching done in the meantime. Both pointers are null afterwards.
        project->setProjectSettings(backupSettings.release());
        project->setPositioningSystem(restorePositioning.release());
    }
    // The palette slot changes the application's palette as soon as an entry is picked, so Cancel
    // has to build the one noted at opening again.
    if (CoreRT::Application* application = settingsApplication())
        application->graphicsSettings().channelPalette =
            CoreRT::ColorMap::build(static_cast<CoreRT::ColorMap::ColorMapName>(originalPalette));
    workingSettings.reset();
    reject();
}

// Survey tab: name and saving folder

void SettingsWindow::loadProjectTab()
{
    const CoreRT::Application* application = settingsApplication();
    // Without an application the field stays empty, and OK then refuses the folder unless the
    // window is read-only.
    const QString savingFolder =
        application ? QDir(QString::fromStdWString(application->savingFolder())).absolutePath() : QString();
    ui->lineEditSavingFolder->setText(savingFolder);
    ui->lineEditSavingFolder->setToolTip(savingFolder);
    ui->lineEditProjectName->setText(QString::fromStdWString(project->name()));

    // Copied before the switch object exists, so the copy holds the state from before any
    // switching; Cancel gives it back to the project.
    restorePositioning.reset(PositioningSwitch::freshCopy(project->getPositioningSystem()));
    positioningSwitch = std::make_unique<PositioningSwitch>(project, *workingSettings, ui->labelGPSStatus,
                                                            ui->labelPositioningStatus);

    // The switch shows the project's state; its slot would replace the
    // project's positioning system and reopen the port, which opening the
    // window must not do.
    {
        const QSignalBlocker blocker(ui->toggleButtonGPS);
        ui->toggleButtonGPS->setChecked(false);
        ui->toggleButtonGPS->setChecked(settingsPositioningType(project) != 0);
    }
    // Does by hand what the blocked toggled signal would have done for the dependent widgets.
    showPositioningSwitchState();

    if (readOnly) {
        // A child of a disabled tab cannot be enabled on its own, so the tab comes on again and
        // the editing widgets go off one by one. That keeps the advanced positioning button within
        // reach when the project has positioning.
        ui->tabProjectSettings->setEnabled(true);
        for (QWidget* widget : {static_cast<QWidget*>(ui->labelProjectName), static_cast<QWidget*>(ui->labelSavingFolder),
                                static_cast<QWidget*>(ui->lineEditProjectName),
                                static_cast<QWidget*>(ui->lineEditSavingFolder),
                                static_cast<QWidget*>(ui->toolButtonSavingFolder),
                                static_cast<QWidget*>(ui->toolButtonSurveyDefault),
                                static_cast<QWidget*>(ui->toggleButtonGPS)})
            widget->setEnabled(false);
        ui->pushButtonGPSAdvanced->setEnabled(settingsPositioningType(project) != 0);
    }
}

void SettingsWindow::on_toolButtonSavingFolder_clicked()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Working folder"), ui->lineEditSavingFolder->text(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string; the present folder then stays.
    if (chosen.isEmpty())
        return;
    // Kept without a trailing separator: the survey's paths append "/name".
    const QString folder = QDir::cleanPath(chosen);
    ui->lineEditSavingFolder->setText(folder);
    ui->lineEditSavingFolder->setToolTip(folder);
}

void SettingsWindow::on_lineEditSavingFolder_textChanged(QString) {}

void SettingsWindow::on_toolButtonSurveyDefault_clicked()
{
    const QString folder = QString::fromStdWString(project->folder());
    const int separator = folder.lastIndexOf(QDir::separator());
    const QString savingFolder = QDir(separator < 0 ? folder : folder.left(separator)).absolutePath();
    ui->lineEditSavingFolder->setText(savingFolder);
    ui->lineEditSavingFolder->setToolTip(savingFolder);
    ui->lineEditProjectName->setText(QString::fromStdWString(project->name()));
    // Acts on the project at once rather than at OK. Cancel can still undo it with the copy held
    // in restorePositioning.
    project->setPositioningSystem(AppSteward::PositioningSystem::createByType(0));
    ui->toggleButtonGPS->setChecked(false);
}

// Returns true when OK may go on. The tests run from the cheapest to the one that touches the
// disk: empty name, unacceptable name, empty folder, and last an existing target. A read-only
// window passes untested, since OK then writes nothing to the project.
bool SettingsWindow::validateProjectTab()
{
    const QString name = ui->lineEditProjectName->text();
    const QString folder = ui->lineEditSavingFolder->text();
    const QString old = QString::fromStdWString(project->name());
    if (readOnly)
        return true;
    if (name.isEmpty()) {
        QMessageBox::critical(this, tr("Invalid project name"), tr("Please select a project name."), QMessageBox::Ok);
        return false;
    }
    if (!ui->lineEditProjectName->hasAcceptableInput()) {
        QMessageBox::critical(this, tr("Invalid project name"), tr("Please select a valid project name."),
                              QMessageBox::Ok);
        return false;
    }
    if (folder.isEmpty()) {
        QMessageBox::critical(this, tr("Invalid folder"), tr("Please select a valid folder."), QMessageBox::Ok);
        return false;
    }
    // An unchanged name skips both the question and the rename, otherwise the survey's own folder
    // would count as a clash. Changing "A" to "B" with the folder "D:/Surveys" renames
    // "D:/Surveys/A" to "D:/Surveys/B", and this happens before OK has changed the project.
    if (name != old) {
        // Yes means carry on with the taken name; No, or closing the box, returns to the window.
        if (QFileInfo::exists(settingsJoinPath(folder, name)) &&
            QMessageBox::warning(this, tr("Warning"),
                                 tr("A project named '%1' already exists.\nPlease choose a different name").arg(name),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        // Not reported: there may be no folder yet, or the name is taken.
        QDir().rename(settingsJoinPath(folder, old), settingsJoinPath(folder, name));
    }
    return true;
}

// Survey tab: positioning. The switch's work, the positioning dialog and
// the receiver software check belong to the positioning classes.

void SettingsWindow::showPositioningSwitchState()
{
    // The form's toggled -> setEnabled connection was held back too.
    const bool on = ui->toggleButtonGPS->isChecked();
    // Set here as well because a blocked toggle signal does not reach the connection made in the
    // form.
    ui->toolButtonPelionCheck->setEnabled(on);
    if (positioningSwitch)
        positioningSwitch->showSwitchState(on);
}

void SettingsWindow::on_toggleButtonGPS_toggled(bool checked)
{
    // The switch object exists from loadProjectTab() until OK or Cancel drops it; a signal outside
    // that span does nothing. The two slots below are guarded in the same way.
    if (positioningSwitch)
        positioningSwitch->setPositioning(checked);
}

void SettingsWindow::onGPSCheck()
{
    if (positioningSwitch)
        positioningSwitch->onGPSCheck();
}

void SettingsWindow::onSerialConnectionFailed()
{
    if (positioningSwitch)
        positioningSwitch->showConnectionFailed();
}

void SettingsWindow::on_pushButtonGPSAdvanced_clicked()
{
    // After OK or Cancel there is no working copy to edit.
    if (!workingSettings)
        return;
    std::unique_ptr<GPSAdvancedSettings> dialog;
    {
        // The inner block ends the wait cursor before exec(), so that it covers only the building
        // of the dialog and not its use.
        const WaitCursor cursor;
        dialog = std::make_unique<GPSAdvancedSettings>(this, project, readOnly);
        dialog->setSerialParameters(serialParametersOf(*workingSettings));
    }
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The port the dialog left open is the one to keep, stored at once
    // whatever this window's own end.
    const SerialCommunication::PortParameters port =
        SerialCommunication::SerialDeviceManager::getInstance()->getPortParameters();
    // Goes into the working copy first, because savePositioningSettings() reads the port and the
    // baud rate from there.
    workingSettings->setSerialPortSettings(port.portName, port.baudRate, false);
    savePositioningSettings();
}

void SettingsWindow::on_toolButtonPelionCheck_clicked()
{
    if (pelionCheck)
        pelionCheck->run(this);
}

// Hardware tab

std::shared_ptr<RadarSetup::CustomRadarConfiguration> SettingsWindow::makeCustomConfiguration(
    const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) const
{
    // The configuration passed in becomes the one underneath. on_toolButtonRadarDefault_clicked()
    // goes back to base(), and saveRadarOverrides() compares against it.
    return std::make_shared<RadarSetup::CustomRadarConfiguration>(configuration);
}

// The single way by which this window alters radar values. A custom configuration is changed in
// place; a plain one is wrapped first, changed, and only then given to the project, so the project
// receives it with the override already in it. Without a configuration the change is never called.
// Since the project's object may be replaced, callers must fetch the configuration again
// afterwards.
void SettingsWindow::applyOverride(const std::function<void(RadarSetup::CustomRadarConfiguration&)>& change)
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    if (!configuration)
        return;
    if (configuration->isCustom()) {
        // The cast rests on isCustom() alone.
        change(static_cast<RadarSetup::CustomRadarConfiguration&>(*configuration));
        return;
    }
    const std::shared_ptr<RadarSetup::CustomRadarConfiguration> custom = makeCustomConfiguration(configuration);
    change(*custom);
    project->setRadarConfiguration(custom);
}

// Only displays, but setting these widgets fires their slots, which would turn the shown values
// into overrides. Both callers therefore block the spin box, the samples box and the slider first.
void SettingsWindow::showRadarValues(const RadarSetup::RadarConfiguration& configuration)
{
    const RadarSetup::Channel channel = configuration.channel(1);
    const float step = configuration.encoder().step();
    ui->doubleSpinBoxDepthRange->setValue(channel.range());
    // The distance between scans is the encoder stack times the encoder step: a stack of 2 with a
    // step of 0.01 m shows 0.0200 in metres.
    ui->labelSamplingResolutionValue->setText(settingsLengthNumber(channel.encoderStack() * step, 4));
    ui->labelSamplingResolutionUnits->setText(settingsUnitSymbol());
    // A sample count that is not in the list gives index -1, which leaves the box without a
    // selection.
    ui->comboBoxSamples->setCurrentIndex(ui->comboBoxSamples->findData(channel.samples()));
    ui->labelCalibrationStatus->setText(settingsLengthNumber(step, 5) + QLatin1Char(' ') + settingsUnitSymbol());
    ui->horizontalSliderSpeedQuality->setValue(settingsQualityPosition(settingsFirstUnitStacking(configuration)));
}

// Runs at opening and again after a change of the unit system, because its lengths are shown in
// the display unit. Everything in it must therefore bear repeating: the list is cleared before it
// is filled, and the slider's connection is made only once.
void SettingsWindow::loadRadarTab()
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    // These stay blocked for as long as a read-only window lives. The blockers further down
    // restore the state they found, so they do not lift this.
    if (readOnly)
        for (QWidget* widget : {static_cast<QWidget*>(ui->doubleSpinBoxDepthRange),
                                static_cast<QWidget*>(ui->comboBoxSamples),
                                static_cast<QWidget*>(ui->labelSamplingResolutionValue),
                                static_cast<QWidget*>(ui->labelSamplingResolutionUnits),
                                static_cast<QWidget*>(ui->labelCalibrationStatus)})
            widget->blockSignals(true);
    if (!configuration)
        return;
    // Filled with the change signals held back: the samples and depth
    // slots would make overrides (and a hardware stacking from the slider's
    // position before it is set) that nobody asked for.
    const QSignalBlocker rangeBlocker(ui->doubleSpinBoxDepthRange);
    const QSignalBlocker samplesBlocker(ui->comboBoxSamples);
    const QSignalBlocker sliderBlocker(ui->horizontalSliderSpeedQuality);

    const float step = configuration->encoder().step();
    // Single precision, as the step is held: 0.01 m over 0.01 m is 1.
    const float lowest = step > 0.f ? std::ceil(0.01f / step) : 1.f;
    // The lowest stack is the one that brings the scan distance to at least 0.01 m: a step of
    // 0.004 m gives 2.5, rounded up to 3, so 0.012 m. The negated comparison also sends a NaN to
    // 1, and the upper limit is applied before the cast because converting a float too large for
    // int is undefined.
    sharedLowestEncoderStack = !(lowest >= 1.f) ? 1 : lowest > highestEncoderStack ? highestEncoderStack
                                                                                     : static_cast<int>(lowest);

    // The limits go in before the value, since the spin box clamps to the range in force: a
    // configuration with 250 ns shows 200.
    ui->doubleSpinBoxDepthRange->setMinimum(30.0);
    ui->doubleSpinBoxDepthRange->setMaximum(200.0);
    ui->doubleSpinBoxDepthRange->setSuffix(QStringLiteral(" ns"));
    ui->comboBoxSamples->clear();
    // The count is kept as item data too, so the slot and findData() work with the number and not
    // with the text.
    for (int samples : {256, 384, 512})
        ui->comboBoxSamples->addItem(QString::number(samples), samples);
    ui->horizontalSliderSpeedQuality->setMinimum(0);
    ui->horizontalSliderSpeedQuality->setMaximum(highestQualityPosition);
    ui->horizontalSliderSpeedQuality->setSingleStep(1);
    // Without tracking, dragging reports a value only on release, so the stacking is not worked
    // out for each position passed.
    ui->horizontalSliderSpeedQuality->setTracking(false);
    showRadarValues(*configuration);

    const int stack = configuration->channel(1).encoderStack();
    // Each button is usable only while there is room left on its side.
    ui->toolButtonSamplingMinus->setEnabled(stack > sharedLowestEncoderStack);
    ui->toolButtonSamplingPlus->setEnabled(stack < highestEncoderStack);

    // Connected only after the slider has its value. The unique connection keeps a second load
    // from making the slot run twice per change.
    connect(ui->horizontalSliderSpeedQuality, &QSlider::valueChanged, this, &SettingsWindow::setQualityValue,
            Qt::UniqueConnection);
}

// Turns the slider's position into a hardware stacking, cut down to what still leaves the lowest
// survey speed. It is called after changes to the slider, the samples, the encoder stack and the
// encoder step, so the limit follows the current configuration.
void SettingsWindow::updateHardwareStacking()
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    if (!configuration)
        return;
    const int stacking = settingsFirstUnitStacking(*configuration);
    const float speed = configuration->maxDataSpeed();
    // A configuration without a positive speed (or one already too slow)
    // leaves a limit below 1: the stacking stays at 1, and no logarithm of
    // it is taken.
    const float ratio = speed / lowestSurveySpeed * static_cast<float>(stacking);
    // The cap of 1e6 keeps the conversion to int within range.
    int limit = ratio >= 1.f && std::isfinite(ratio) ? static_cast<int>(std::min(ratio, 1e6f)) : 1;
    // Rounds the limit down to a stacking the slider can show: 8 stays 8, 13 becomes 8, and
    // anything above 16 becomes 16.
    if (limit > 16)
        limit = 16;
    else
        limit = 1 << settingsQualityPosition(limit);

    // The position is clamped to 0 to 4 before the shift, so the result lies between 1 and 16.
    int wanted = 1 << std::max(0, std::min(highestQualityPosition, ui->horizontalSliderSpeedQuality->value()));
    if (wanted > limit) {
        wanted = limit;
        // Once the slider is connected, this call enters the method again through
        // setQualityValue(). The inner run finds the position already at the limit and does not
        // move it, so the recursion ends there; the outer run then applies the same value once
        // more.
        ui->horizontalSliderSpeedQuality->setValue(settingsQualityPosition(limit));
    }
    // Applied even when the value is the one already in use. saveRadarOverrides() writes only what
    // differs from the base, so such an override leaves no entry in the store.
    applyOverride([wanted](RadarSetup::CustomRadarConfiguration& custom) {
        custom.overrideHWStacking(static_cast<uint16_t>(wanted));
    });
}

// Call it after the override, not before: it reads the configuration from the project again, shows
// the new scan distance and then has the stacking limit worked out anew.
void SettingsWindow::updateScanStep()
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    if (!configuration)
        return;
    const float step = configuration->encoder().step();
    ui->labelSamplingResolutionValue->setText(settingsLengthNumber(configuration->channel(1).encoderStack() * step, 4));
    ui->labelSamplingResolutionUnits->setText(settingsUnitSymbol());
    updateHardwareStacking();
}

// The argument is ignored, as the slider is read where the stacking is computed.
void SettingsWindow::setQualityValue(int) { updateHardwareStacking(); }

void SettingsWindow::on_comboBoxSamples_currentIndexChanged(int index)
{
    const int samples = ui->comboBoxSamples->itemData(index).toInt();
    // Index -1 has no item data and converts to 0, so clearing the selection makes no override.
    if (samples <= 0)
        return;
    applyOverride([samples](RadarSetup::CustomRadarConfiguration& custom) { custom.overrideSamples(samples); });
    updateHardwareStacking();
}

void SettingsWindow::on_doubleSpinBoxDepthRange_valueChanged(double val)
{
    if (!dynamic_cast<CoreRT::ProjectAcquisition*>(project))
        return;
    // The override takes whole nanoseconds with the fraction cut off: 87.6 becomes 87.
    // saveRadarOverrides() cuts the same way.
    const int range = static_cast<int>(val);
    applyOverride([range](RadarSetup::CustomRadarConfiguration& custom) { custom.overrideRange(range); });
}

void SettingsWindow::on_toolButtonSamplingMinus_clicked()
{
    int stack = 0;
    // The change runs before applyOverride() returns, so capturing stack by reference is sound and
    // the new value is there for the button test. The old value is read from the custom
    // configuration itself, which may have just been made.
    applyOverride([&stack](RadarSetup::CustomRadarConfiguration& custom) {
        stack = custom.channel(1).encoderStack() - 1;
        custom.overrideEncoderStack(stack);
    });
    updateScanStep();
    // With a lowest stack of 3, the step from 4 to 3 switches the button off.
    if (stack <= sharedLowestEncoderStack)
        ui->toolButtonSamplingMinus->setEnabled(false);
    // After a step down there is room to go up again.
    ui->toolButtonSamplingPlus->setEnabled(true);
}

// The mirror image of the minus slot, with highestEncoderStack as the bound.
void SettingsWindow::on_toolButtonSamplingPlus_clicked()
{
    int stack = 0;
    applyOverride([&stack](RadarSetup::CustomRadarConfiguration& custom) {
        stack = custom.channel(1).encoderStack() + 1;
        custom.overrideEncoderStack(stack);
    });
    updateScanStep();
    ui->toolButtonSamplingMinus->setEnabled(true);
    if (stack >= highestEncoderStack)
        ui->toolButtonSamplingPlus->setEnabled(false);
}

void SettingsWindow::on_toolButtonCalibrate_clicked()
{
    QMessageBox question(QMessageBox::Question, tr("Odometer Calibration"),
                         tr("Before proceeding with the odometer calibration, ensure that the radar unit is switched "
                            "on.\nOdometer calibration requires you to move the georadar along a straight path of "
                            "known length.\nTo complete the procedure you will be asked to type in the distance along "
                            "which you have actually walked.\nDo you want to proceed?"),
                         QMessageBox::NoButton, this);
    QPushButton* proceed = question.addButton(tr("Proceed"), QMessageBox::AcceptRole);
    question.addButton(tr("Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(proceed);
    question.exec();
    // Closing the box counts as a refusal, just like Cancel.
    if (question.clickedButton() != proceed)
        return;
    auto* acquisition = dynamic_cast<CoreRT::ProjectAcquisition*>(project);
    // Calibration needs an acquisition project; for another kind of project nothing happens after
    // the question.
    if (!acquisition)
        return;
    WheelCalibrationDialog dialog(this, acquisition);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const float step = dialog.calibratedStep();
    // Written as a negation so that a NaN is refused along with zero and negative steps.
    if (!(step > 0.f))
        return;
    applyOverride([step](RadarSetup::CustomRadarConfiguration& custom) { custom.overrideEncoderStep(step); });
    ui->labelCalibrationStatus->setText(settingsLengthNumber(step, 5) + QLatin1Char(' ') + settingsUnitSymbol());
    // The scan distance is the stack times the step, so a new step changes it even though the
    // stack stays the same.
    updateScanStep();
}

void SettingsWindow::on_toolButtonRadarDefault_clicked()
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    if (!configuration)
        return;
    if (configuration->isCustom()) {
        const auto& custom = static_cast<const RadarSetup::CustomRadarConfiguration&>(*configuration);
        if (custom.base()) {
            // The project gets a fresh copy of the base, free of overrides, and not the shared
            // base object. Do not use custom after this: it refers to the old configuration, which
            // may be gone once the project has the new one. A custom configuration without a base
            // is kept, and only its values are shown again.
            configuration = std::make_shared<RadarSetup::RadarConfiguration>(*custom.base());
            project->setRadarConfiguration(configuration);
        }
    }
    {
        // Showing the file's values must not turn them into overrides again.
        const QSignalBlocker rangeBlocker(ui->doubleSpinBoxDepthRange);
        const QSignalBlocker samplesBlocker(ui->comboBoxSamples);
        const QSignalBlocker sliderBlocker(ui->horizontalSliderSpeedQuality);
        showRadarValues(*configuration);
    }
    ui->toolButtonSamplingMinus->setEnabled(true);
    ui->toolButtonSamplingPlus->setEnabled(true);
}

// Graphics tab

void SettingsWindow::loadPaletteList()
{
    // The first entry added to an empty box becomes current and would fire the slot. That would
    // replace the application's palette before originalPalette is read below.
    const QSignalBlocker blocker(ui->comboBoxPalette);
    // The position in this array is the ColorMapName value stored with the entry, so the order
    // matters. A further name also needs a higher loop bound. QT_TR_NOOP only marks the texts;
    // tr() translates them in the loop.
    const char* const names[] = {QT_TR_NOOP("GrayScale"), QT_TR_NOOP("B-W-B"), QT_TR_NOOP("W-B-W"), QT_TR_NOOP("BGP"),
                                 QT_TR_NOOP("ZCE"),       QT_TR_NOOP("PHE"),   QT_TR_NOOP("Russian")};
    for (int value = 0; value < 7; ++value)
        ui->comboBoxPalette->addItem(QIcon(), tr(names[value]), value);
    CoreRT::Application* application = settingsApplication();
    // Kept for Cancel, which builds this palette again.
    originalPalette = application ? application->graphicsSettings().channelPalette.name() : 0;
    ui->comboBoxPalette->setCurrentIndex(ui->comboBoxPalette->findData(originalPalette));
}

void SettingsWindow::on_comboBoxPalette_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    CoreRT::Application* application = settingsApplication();
    if (!application)
        return;
    const int value = ui->comboBoxPalette->itemData(index).toInt();
    // Takes effect at once, without waiting for OK.
    application->graphicsSettings().channelPalette =
        CoreRT::ColorMap::build(static_cast<CoreRT::ColorMap::ColorMapName>(value));
}

// Works through the palette slot. If the first entry is current already, no signal follows and
// nothing changes.
void SettingsWindow::on_toolButtonGraphicsDefault_clicked() { ui->comboBoxPalette->setCurrentIndex(0); }

// International tab

void SettingsWindow::fillLanguageList()
{
    auto* model = new QStandardItemModel(this);
    for (const CoreRT::Language& language : CoreRT::LocaleSettings::supportedLanguages()) {
        // Takes the two characters after the first three: a code name such as "en_GB" gives "GB"
        // and so the image ":/Languages/flags/GB.png".
        const QString code = QString::fromStdWString(language.codeName()).mid(3, 2);
        auto* item = new QStandardItem(QIcon(QStringLiteral(":/Languages/flags/%1.png").arg(code)),
                                       QString::fromStdWString(language.name()));
        // The id is what identifies the language later; the name is only for display.
        item->setData(language.id(), Qt::UserRole);
        model->appendRow(item);
    }
    QFont font = ui->listViewLanguages->font();
    font.setPointSize(12);
    ui->listViewLanguages->setFont(font);
    ui->listViewLanguages->setModel(model);
}

void SettingsWindow::loadLocaleTab()
{
    fillLanguageList();
    CoreRT::Application* application = settingsApplication();
    if (!application)
        return;
    CoreRT::LocaleSettings& locale = application->localeSettings();
    originalLanguage = locale.language(-1);
    // Both start out equal, so OK without a choice in the list sets the language already in use.
    selectedLanguage = originalLanguage;

    const auto* model = static_cast<QStandardItemModel*>(ui->listViewLanguages->model());
    // The search is by name, and the id decides between entries that share one.
    for (const QStandardItem* item :
         model->findItems(QString::fromStdWString(originalLanguage.name()), Qt::MatchExactly | Qt::MatchCaseSensitive))
        if (item->data(Qt::UserRole).toInt() == originalLanguage.id()) {
            ui->listViewLanguages->setCurrentIndex(item->index());
            break;
        }

    {
        const QSignalBlocker metric(ui->radioButtonMetric);
        ui->radioButtonMetric->setChecked(locale.distanceUnits().isMetricUnit());
    }
    {
        const QSignalBlocker imperial(ui->radioButtonImperial);
        ui->radioButtonImperial->setChecked(locale.distanceUnits().isImperialUnit());
    }
    fillUnitLists();
    // Showing the units in use sets nothing.
    const QSignalBlocker distance(ui->comboBoxDistance);
    const QSignalBlocker depth(ui->comboBoxDepth);
    selectCurrentUnits();
}

// Offers metres for distance and centimetres or metres for depth in the metric system, and feet or
// yards and inches or feet in the imperial one. The entries come in the order of Distance::all().
// Signals are held back, so filling the boxes stores no unit, and the caller must select the right
// entry afterwards.
void SettingsWindow::fillUnitLists()
{
    const bool imperial = ui->radioButtonImperial->isChecked();
    const QSignalBlocker depthBlocker(ui->comboBoxDepth);
    const QSignalBlocker distanceBlocker(ui->comboBoxDistance);
    ui->comboBoxDepth->clear();
    ui->comboBoxDistance->clear();
    const std::vector<CoreRT::Distance> units = CoreRT::Distance::all();
    for (const CoreRT::Distance& unit : units) {
        const bool offered = imperial ? unit.equals(CoreRT::Distance::feet()) || unit.equals(CoreRT::Distance::yards())
                                      : unit.equals(CoreRT::Distance::meters());
        if (offered)
            ui->comboBoxDistance->addItem(QString::fromStdString(unit.name()));
    }
    for (const CoreRT::Distance& unit : units) {
        const bool offered = imperial
                                 ? unit.equals(CoreRT::Distance::inches()) || unit.equals(CoreRT::Distance::feet())
                                 : unit.equals(CoreRT::Distance::centimeters()) || unit.equals(CoreRT::Distance::meters());
        if (offered)
            ui->comboBoxDepth->addItem(QString::fromStdString(unit.name()));
    }
}

// Shows the units held by the application, or the first entry when a unit is not in the list.
// Where the caller does not block the boxes, their slots store the selection again, so a fallback
// to the first entry becomes the unit in use.
void SettingsWindow::selectCurrentUnits()
{
    CoreRT::Application* application = settingsApplication();
    if (!application)
        return;
    const int distance =
        ui->comboBoxDistance->findText(QString::fromStdString(application->localeSettings().distanceUnits().name()),
                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBoxDistance->setCurrentIndex(distance < 0 ? 0 : distance);
    const int depth =
        ui->comboBoxDepth->findText(QString::fromStdString(application->localeSettings().depthUnits().name()),
                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBoxDepth->setCurrentIndex(depth < 0 ? 0 : depth);
}

void SettingsWindow::on_comboBoxDistance_currentIndexChanged(QString item)
{
    // The unit is stored in the application as soon as the box changes, and lengths written to the
    // radar tab afterwards are converted with it.
    if (CoreRT::Application* application = settingsApplication())
        application->localeSettings().setDistanceUnits(CoreRT::Distance::byName(item.toStdString()));
}

void SettingsWindow::on_comboBoxDepth_currentIndexChanged(QString item)
{
    if (CoreRT::Application* application = settingsApplication())
        application->localeSettings().setDepthUnits(CoreRT::Distance::byName(item.toStdString()));
}

// The signal comes for both directions of the switch, so this one slot serves metric and imperial
// and does not need its argument. Going through index -1 also matters because filling leaves the
// first entry current: selecting it again would send no signal, and the unit would not be stored.
void SettingsWindow::on_radioButtonMetric_toggled(bool)
{
    fillUnitLists();
    // Index -1 first: its slot sets metres, so that the new system's lists
    // then pick their first unit or metres.
    ui->comboBoxDistance->setCurrentIndex(-1);
    CoreRT::Application* application = settingsApplication();
    if (application) {
        const int distance = ui->comboBoxDistance->findText(
            QString::fromStdString(application->localeSettings().distanceUnits().name()),
            Qt::MatchExactly | Qt::MatchCaseSensitive);
        ui->comboBoxDistance->setCurrentIndex(distance < 0 ? 0 : distance);
    }
    ui->comboBoxDepth->setCurrentIndex(-1);
    if (application) {
        const int depth =
            ui->comboBoxDepth->findText(QString::fromStdString(application->localeSettings().depthUnits().name()),
                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
        ui->comboBoxDepth->setCurrentIndex(depth < 0 ? 0 : depth);
    }
    // The scan distance and the encoder step are shown in the distance unit, so they are written
    // again.
    loadRadarTab();
}

void SettingsWindow::on_toolButtonInternationalDefault_clicked()
{
    CoreRT::Application* application = settingsApplication();
    if (!application)
        return;
    CoreRT::LocaleSettings& locale = application->localeSettings();
    // The units come first, because the radio buttons, the lists and the radar tab are all filled
    // from them below.
    locale.setDistanceUnits(CoreRT::Distance::meters());
    locale.setDepthUnits(CoreRT::Distance::meters());
    // This edition starts from feet and inches in place of metres.
    if (settingsIsPellmar()) {
        locale.setDistanceUnits(CoreRT::Distance::feet());
        locale.setDepthUnits(CoreRT::Distance::inches());
    }
    {
        const QSignalBlocker metric(ui->radioButtonMetric);
        ui->radioButtonMetric->setChecked(locale.distanceUnits().isMetricUnit());
    }
    {
        const QSignalBlocker imperial(ui->radioButtonImperial);
        ui->radioButtonImperial->setChecked(locale.distanceUnits().isImperialUnit());
    }
    fillUnitLists();
    selectCurrentUnits();
    loadRadarTab();
}

// Only notes the choice; OK passes it to the locale settings, and Cancel leaves it unused.
void SettingsWindow::on_listViewLanguages_activated(QModelIndex index)
{
    if (CoreRT::Application* application = settingsApplication())
        selectedLanguage = application->localeSettings().language(index.data(Qt::UserRole).toInt());
}

// Which gesture activates an item depends on the platform, so a single click is made to count as
// well.
void SettingsWindow::on_listViewLanguages_clicked(QModelIndex index) { on_listViewLanguages_activated(index); }

// Settings store

void SettingsWindow::saveRadarOverrides()
{
    QSettings settings;
    const CoreRT::ProjectSettings* projectSettings = project->settings();
    // Only the name up to the first dot is stored, without the folder: "C:/setup/Unit.xml" becomes
    // "Unit". Without project settings the value is empty.
    settings.setValue(
        QStringLiteral("Settings/Acquisition/Configuration"),
        QFileInfo(QString::fromStdString(projectSettings ? projectSettings->configurationFilename() : std::string()))
            .baseName());
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    const QString rangeKey = QStringLiteral("Settings/Acquisition/CustomDepthRange");
    const QString samplesKey = QStringLiteral("Settings/Acquisition/CustomSamples");
    const QString stackKey = QStringLiteral("Settings/Acquisition/CustomEncoderStacking");
    const QString stepKey = QStringLiteral("Settings/Acquisition/CustomEncoderStep");
    const QString hwStackingKey = QStringLiteral("Settings/Acquisition/CustomHWStacking");
    // All five go first, so an override that has been taken back does not live on from an earlier
    // session. What is written below is just the difference from the base.
    for (const QString& key : {rangeKey, samplesKey, stackKey, stepKey, hwStackingKey})
        settings.remove(key);
    if (!configuration || !configuration->isCustom())
        return;
    const std::shared_ptr<RadarSetup::RadarConfiguration> base =
        static_cast<const RadarSetup::CustomRadarConfiguration&>(*configuration).base();
    if (!base)
        return;
    const RadarSetup::Channel channel = configuration->channel(1);
    const RadarSetup::Channel baseChannel = base->channel(1);
    // The depth range in whole nanoseconds, every digit written: read back
    // as an integer, a "1e+06" would be 0, no override at all.
    if (channel.range() != baseChannel.range())
        settings.setValue(rangeKey, QString::number(static_cast<qint64>(ui->doubleSpinBoxDepthRange->value())));
    if (channel.samples() != baseChannel.samples())
        settings.setValue(samplesKey, ui->comboBoxSamples->currentText());
    if (channel.encoderStack() != baseChannel.encoderStack())
        settings.setValue(stackKey, QString::number(channel.encoderStack()));
    const float step = configuration->encoder().step();
    // Steps are compared with a tolerance because they are floats: against a base of 0.01, a step
    // of 0.010004 counts as equal, while 0.01002 is stored as "0.01002".
    if (std::fabs(step - base->encoder().step()) > 0.00001f)
        settings.setValue(stepKey, QString::number(step, 'g', 6));
    const int stacking = settingsFirstUnitStacking(*configuration);
    // A configuration without control unit 1 counts as stacking 1 on either side, so two of that
    // kind compare equal and store nothing.
    if (stacking != settingsFirstUnitStacking(*base))
        settings.setValue(hwStackingKey, QString::number(stacking));
}

// Called by OK and also right after the advanced positioning dialog, when the window may still be
// cancelled.
void SettingsWindow::savePositioningSettings()
{
    QSettings settings;
    const AppSteward::PositioningSystem* system = project->getPositioningSystem();
    if (const CoreRT::ProjectSettings* working = currentWorkingSettings()) {
        settings.setValue(QStringLiteral("Settings/Acquisition/SerialPort"), QString::fromStdString(working->serialPort()));
        settings.setValue(QStringLiteral("Settings/Acquisition/SerialBaudRate"), working->serialBaudRate());
        settings.setValue(QStringLiteral("Settings/Acquisition/StringFilter"),
                          QString::fromStdString(working->positioningStringFilter()));
    }
    // A project without a positioning system is stored as type 0.
    const int type = system ? system->type() : 0;
    settings.setValue(QStringLiteral("Settings/Acquisition/PositioningType"), type);
    // The PPS values are written only for a PPS system; for another type the entries in the store
    // stay as they were last written.
    if (type != AppSteward::PositioningSystem::PPS || !system)
        return;
    settings.setValue(QStringLiteral("Settings/Acquisition/PPSSignalLevel"), system->ppsSignalLevel());
    settings.setValue(QStringLiteral("Settings/Acquisition/PPSType"), system->ppsType());
    settings.setValue(QStringLiteral("Settings/Acquisition/PPSBaudRate"), system->ppsBaudRate());
    settings.setValue(QStringLiteral("Settings/Acquisition/PPSParity"), system->ppsParity());
    settings.setValue(QStringLiteral("Settings/Acquisition/PPSStopBits"), system->ppsStopBits());
}

}  // namespace Scandor
