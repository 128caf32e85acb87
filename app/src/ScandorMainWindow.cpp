/*
 * Turns the start screen's commands into running projects. Both new-project slots build a project
 * with createAcquisitionProject from the configuration file and the stored settings, have a dialog
 * accept it, and pass it to showAcquisitionWindow. Opening a survey goes through
 * ScandorProjectReader to a ReviewWindow instead, while the GUI thread keeps a progress bar moving
 * beside a LoadingThread. _projectName carries a name into the next new project, and
 * _preparedFolders remembers what the destructor may tidy up. Targets sit in the static
 * TargetManager, so it is reset before a project is built or read.
 */
#include "ScandorMainWindow.h"

#include "ui_ScandorMainWindow.h"

#include "AboutDialog.h"
#include "AcquisitionWindow.h"
#include "AssistedProjectWindow.h"
#include "ClosedWindowMemory.h"
#include "Edition.h"
#include "LoadingThread.h"
#include "RadarProgrammingDialog.h"
#include "ReviewWindow.h"
#include "ScandorProjectReader.h"
#include "SettingsWindow.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/PositioningSystem.h>
#include <RadarSetup/CustomRadarConfiguration.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QStringList>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>

#include <iostream>

namespace Scandor {

namespace {

// closeEvent writes these keys and restoreWindow reads them. A changed string makes the stored
// layout unfindable, and the window then opens as designed.
const char* const mainWindowRectKey = "UserInterface/MainWindow/rect";
const char* const mainWindowStateKey = "UserInterface/MainWindow/state";

// Looked up in the "Config" folder under the application path, and also recorded in the new
// project's settings.
const char* const configurationFileName = "Arcada.xml";

// What a new project's flow would open next and this build does not have.
void tellNotInThisBuild(QWidget* parent, const QString& what)
{
    QMessageBox::information(parent, ScandorMainWindow::tr("Information"),
                             ScandorMainWindow::tr("%1 is not part of this build.").arg(what), QMessageBox::Ok);
}

}  // namespace

ScandorMainWindow::ScandorMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), _ui(std::make_unique<Ui::ScandorMainWindow>())
{
    // Has to come first: the buttons, actions and logo label used below do not exist before it.
    _ui->setupUi(this);

    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    // Without an application object the title stays the one from the form.
    if (application)
        setWindowTitle(QString::fromStdString(application->name()) + QLatin1Char(' ') +
                       QString::fromStdString(application->version()));

    // Queued: the click is over before the slot opens its dialogs.
    connect(_ui->toolButtonNewProject, &QToolButton::clicked, this, &ScandorMainWindow::newProject,
            Qt::QueuedConnection);
    connect(_ui->toolButtonNewAssistedProject, &QToolButton::clicked, this, &ScandorMainWindow::newAssistedProject,
            Qt::QueuedConnection);
    connect(_ui->toolButtonOpenProject, &QToolButton::clicked, this, &ScandorMainWindow::openProject,
            Qt::QueuedConnection);
    connect(_ui->toolButtonSettings, &QToolButton::clicked, this, &ScandorMainWindow::settings, Qt::QueuedConnection);
    connect(_ui->toolButtonExit, &QToolButton::clicked, this, &ScandorMainWindow::exit, Qt::QueuedConnection);

    // The default icon. applyEditionBranding may replace it, so it has to run after this line.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Icons/OmbrineIcon256.png")));
    installStyleSheet();
    restoreWindow();
    applyEditionBranding();
}

// Defined here because the unique_ptr to the generated form class needs the complete type to
// delete it, and only this source includes it.
ScandorMainWindow::~ScandorMainWindow()
{
    discardUnusedProjectFolders();
    // The targets are static state that would otherwise outlive the window.
    CoreRT::TargetManager::reset();
}

// Works in two steps: the survey folder may hold nothing but "Data", and "Data" nothing but the
// configuration's copy. Whatever fails either test stays on disk.
void ScandorMainWindow::discardUnusedProjectFolders()
{
    // Survey folders made here for projects whose programming was cancelled
    // and that nothing used since (no description file, nothing recorded:
    // "Data" holds the configuration's copy alone): the next run would pass
    // over their names.
    for (const QString& folder : _preparedFolders) {
        const QDir survey(folder);
        // The listing must equal exactly one entry. A description file beside "Data" makes it
        // differ, and so does a folder that has gone, whose listing is empty. Hidden entries count
        // too, so they also protect the folder.
        if (survey.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList{QStringLiteral("Data")})
            continue;
        const QDir data(survey.filePath(QStringLiteral("Data")));
        bool copyAlone = true;
        // One foreign entry is enough to turn copyAlone false for good. For instance, "Arcada.xml"
        // plus "Antennas" passes, while a recorded file next to them keeps the folder. An empty
        // "Data" passes as well.
        for (const QFileInfo& entry : data.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            copyAlone = copyAlone && ((entry.isFile() && entry.suffix() == QLatin1String("xml")) ||
                                      (entry.isDir() && entry.fileName() == QLatin1String("Antennas")));
        if (copyAlone)
            QDir(folder).removeRecursively();
    }
    _preparedFolders.clear();
}

void ScandorMainWindow::installStyleSheet()
{
    QFile file(QStringLiteral(":/qss/ScandorStyleSheet.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Appended, so a sheet the application already has stays in force; where rules tie, these win
    // because they come later.
    qApp->setStyleSheet(qApp->styleSheet() + QString::fromLatin1(file.readAll()));
}

void ScandorMainWindow::restoreWindow()
{
    QSettings settings;
    restoreGeometry(settings.value(QLatin1String(mainWindowRectKey)).toByteArray());
    // The 0 is the layout version and must equal the one closeEvent gives saveState, or Qt refuses
    // the state. On a first run both values are empty, both calls fail quietly and the designed
    // layout stays.
    restoreState(settings.value(QLatin1String(mainWindowStateKey)).toByteArray(), 0);
}

void ScandorMainWindow::applyEditionBranding()
{
    switch (currentEdition()) {
    case Edition::Pellmar: {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/Pellmar/7210FX Icon.png")));
        _ui->labelLogo->setPixmap(QPixmap(QStringLiteral(":/Pellmar/PELLMAR ELECTRONICS, 2015.png")));
        _ui->labelLogo->setFixedSize(150, 30);
        const QIcon render(QStringLiteral(":/Pellmar/7210FX Render.png"));
        // The button and the menu action stand for the same command, so they get the same picture;
        // change them together.
        _ui->toolButtonNewProject->setIcon(render);
        _ui->actionNew_Project->setIcon(render);
        const QIcon survey(QStringLiteral(":/Pellmar/Survey.png"));
        _ui->toolButtonNewAssistedProject->setIcon(survey);
        _ui->actionNew_Assisted_Project->setIcon(survey);
        break;
    }
    case Edition::Corvane:
        _ui->labelLogo->setPixmap(QPixmap(QStringLiteral(":/Corvane/Corvane.png")));
        break;
    // These editions keep the icon and logo set before. As there is no default label, a compiler
    // can warn when a new Edition value is not handled.
    case Edition::Maker:
    case Edition::Unknown:
        break;
    }
}

void ScandorMainWindow::closeEvent(QCloseEvent* event)
{
    {
        // Reached through exit() as well, since that calls close(); merely hiding the window
        // behind a project does not come through here. The inner block ends the QSettings object
        // before the base class handles the event.
        QSettings settings;
        settings.setValue(QLatin1String(mainWindowRectKey), saveGeometry());
        settings.setValue(QLatin1String(mainWindowStateKey), saveState(0));
    }
    QMainWindow::closeEvent(event);
}

// New projects

QString ScandorMainWindow::savingFolderPath() const
{
    // No application object gives an empty path.
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    if (!application)
        return QString();
    const QString folder = QString::fromStdWString(application->savingFolder());
    // isDir also turns down a plain file of that name and a folder on a drive that is not there.
    // The default folder is returned untested; mkpath in prepareProjectFolder creates missing
    // parents later.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString::fromStdWString(application->defaultSavingFolder());
    return folder;
}

QString ScandorMainWindow::defaultProjectName(const QDir& savingFolder) const
{
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    // Ends at the first free number: with today's _001 and _002 taken, n = 3 gives _003. A plain
    // file of that name counts as taken too. The width of 3 is a minimum, so after 999 comes
    // _1000.
    for (int n = 1;; ++n) {
        const QString name =
            QStringLiteral("%1_%2_%3").arg(QStringLiteral("Survey"), date).arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(savingFolder.path() + QDir::separator() + name))
            return name;
    }
}

// Takes the pointer by reference because it may swap it: afterwards the caller holds the wrapper
// instead of the configuration it passed in.
void ScandorMainWindow::applyCustomOverrides(std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) const
{
    QSettings settings;
    const float step = settings.value(QStringLiteral("Settings/Acquisition/CustomEncoderStep"), 0).toFloat();
    const int stacking = settings.value(QStringLiteral("Settings/Acquisition/CustomEncoderStacking"), 0).toInt();
    const int range = settings.value(QStringLiteral("Settings/Acquisition/CustomDepthRange"), 0).toInt();
    const int samples = settings.value(QStringLiteral("Settings/Acquisition/CustomSamples"), 0).toInt();
    const int hwStacking = settings.value(QStringLiteral("Settings/Acquisition/CustomHWStacking"), 0).toInt();
    // An absent setting reads as 0, which means no override. Writing !(step > 0) rather than step
    // <= 0 also catches a step that is not a number, since every comparison with one is false.
    if (!(step > 0) && stacking <= 0 && range <= 0 && samples <= 0 && hwStacking <= 0)
        return;

    // Built around the configuration passed in, and then told only about the values above 0. With
    // a stacking of 4 stored and nothing else, overrideEncoderStack(4) is the single call made.
    auto custom = std::make_shared<RadarSetup::CustomRadarConfiguration>(configuration);
    if (step > 0)
        custom->overrideEncoderStep(step);
    if (stacking > 0)
        custom->overrideEncoderStack(stacking);
    if (range > 0)
        custom->overrideRange(range);
    if (samples > 0)
        custom->overrideSamples(samples);
    if (hwStacking > 0)
        custom->overrideHWStacking(static_cast<uint16_t>(hwStacking));
    configuration = custom;
}

// Does more than return an object: it resets the targets, fills _projectName when that is empty
// and connects the serial port. settings() triggers all of this too. The generated name stays in
// _projectName until a slot clears or replaces it.
CoreRT::ProjectAcquisition* ScandorMainWindow::createAcquisitionProject()
{
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    if (!application)
        return nullptr;

    // Done before the new project exists, so that targets of the previous project do not show up
    // in it.
    CoreRT::TargetManager::reset();
    // Held by a unique_ptr so that the early return below deletes the half-built project.
    std::unique_ptr<CoreRT::ProjectAcquisition> project(new CoreRT::ProjectAcquisition());

    const QDir savingFolder(savingFolderPath());
    if (_projectName.isEmpty())
        _projectName = defaultProjectName(savingFolder);

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    const std::wstring configurationPath =
        application->applicationPath() + L"/Config/" + QString::fromLatin1(configurationFileName).toStdWString();
    // Both the result and the pointer are tested, because everything below dereferences the
    // configuration.
    if (!application->loadRadarConfiguration(configurationPath, configuration) || !configuration)
        return nullptr;

    // Must precede the address editor and setRadarConfiguration: it can replace the pointer, and
    // both have to work on the final object.
    applyCustomOverrides(configuration);

    const CoreRT::ApplicationFlag* ipaddr = application->flag(8192);
    // The address is replaced only if the flag is active and carries an option; front() on an
    // empty list would be undefined behaviour. Further options are ignored.
    if (ipaddr->isActive() && !ipaddr->options().empty()) {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        editor.overrideACUsIPAddress(ipaddr->options().front());
    }

    // Also supplies the fallbacks: port, baud rate and string filter come from here when the user
    // has stored none. The positioning and PPS values fall back to 0 instead.
    std::unique_ptr<CoreRT::ProjectSettings> projectSettings(CoreRT::ProjectSettings::defaultSettings());
    QSettings settings;
    const std::string serialPort =
        settings.value(QStringLiteral("Settings/Acquisition/SerialPort"), QString::fromStdString(projectSettings->serialPort()))
            .toString()
            .toStdString();
    const int baudRate =
        settings.value(QStringLiteral("Settings/Acquisition/SerialBaudRate"), projectSettings->serialBaudRate()).toInt();
    const int positioningType = settings.value(QStringLiteral("Settings/Acquisition/PositioningType"), 0).toInt();
    const std::string stringFilter = settings
                                         .value(QStringLiteral("Settings/Acquisition/StringFilter"),
                                                QString::fromStdString(projectSettings->positioningStringFilter()))
                                         .toString()
                                         .toStdString();
    const int ppsType = settings.value(QStringLiteral("Settings/Acquisition/PPSType"), 0).toInt();
    const int ppsSignalLevel = settings.value(QStringLiteral("Settings/Acquisition/PPSSignalLevel"), 0).toInt();
    const int ppsBaudRate = settings.value(QStringLiteral("Settings/Acquisition/PPSBaudRate"), 0).toInt();
    const int ppsParity = settings.value(QStringLiteral("Settings/Acquisition/PPSParity"), 0).toInt();
    const int ppsStopBits = settings.value(QStringLiteral("Settings/Acquisition/PPSStopBits"), 0).toInt();

    AppSteward::PositioningSystem* positioning = AppSteward::PositioningSystem::createByType(positioningType);
    // The five PPS values read above matter for this type alone; any other type leaves them
    // unused.
    if (positioning && positioningType == AppSteward::PositioningSystem::PPS)
        positioning->setPPSParameters(ppsType, ppsSignalLevel, ppsBaudRate, ppsParity, ppsStopBits, false);
    project->setPositioningSystem(positioning);

    projectSettings->setSerialPortSettings(serialPort, baudRate, false);
    projectSettings->setSerialStringFilter(stringFilter);
    // The bare file name. A project read back by ScandorProjectReader holds the full path of its
    // own copy instead.
    projectSettings->setConfigurationFilename(configurationFileName);

    // Uses the same port and baud rate as the project's settings above, so the open line and the
    // stored values agree.
    SerialCommunication::SerialDeviceManager::getInstance()->connectSerialPort(serialPort, baudRate, 8, 0, 1, 0, false);

    project->setName(_projectName.toStdWString());
    // Sets the path only; prepareProjectFolder creates the folder on disk.
    project->setFolder((QDir(savingFolder).absolutePath() + QDir::separator() + _projectName).toStdWString());
    project->setRadarConfiguration(configuration);
    // release() hands the settings over to the project; this function must not touch them
    // afterwards.
    project->setProjectSettings(projectSettings.release());
    return project.release();
}

bool ScandorMainWindow::prepareProjectFolder(CoreRT::ProjectAcquisition* project)
{
    const QString folder = QString::fromStdWString(project->folder());
    // Has to be asked before mkpath creates the folder, or none would look new. A folder that was
    // already there is not listed, so the clean-up in the destructor does not consider it.
    if (!QFileInfo::exists(folder))
        _preparedFolders << folder;
    // Creates missing parents too and succeeds when the folder already exists, so a second attempt
    // under the same name works.
    if (!QDir().mkpath(folder + QStringLiteral("/Data"))) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to create working folder."), QMessageBox::Ok);
        return false;
    }
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    // A copy that fails is logged and the project goes on; only the folder itself decides the
    // result.
    if (!application ||
        !application->saveRadarConfiguration((folder + QStringLiteral("/Data/")).toStdWString(),
                                             project->getRadarConfiguration(), true))
        std::cout << "Error saving config file" << std::endl;
    return true;
}

void ScandorMainWindow::newProject()
{
    std::unique_ptr<CoreRT::ProjectAcquisition> project(createAcquisitionProject());
    if (!project) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to create new project."), QMessageBox::Ok);
        return;
    }
    // Here the folder is made before the dialog, so a cancelled programming leaves it behind for
    // discardUnusedProjectFolders.
    if (!prepareProjectFolder(project.get()))
        return;
    {
        RadarProgrammingDialog programming(project.get(), this);
        // Cancelling deletes the project but leaves _projectName filled. The next attempt
        // therefore takes the same name and folder instead of moving on to the next number.
        if (programming.exec() != QDialog::Accepted)
            return;
    }
    // The name is used up now; the next project gets a fresh one.
    _projectName.clear();
    if (project->initProcessing())
        std::cout << "Processing OK" << std::endl;
    showAcquisitionWindow(project.release());
}

// Both new-project slots end here after giving up their unique_ptr, so the project must not be
// used by them afterwards.
void ScandorMainWindow::showAcquisitionWindow(CoreRT::ProjectAcquisition* project)
{
    auto* window = new AcquisitionWindow(nullptr, Qt::WindowFlags());
    releaseMemoryWhenDestroyed(window);
    window->setWindowModality(Qt::ApplicationModal);
    // Stored as void*, so a reader has to cast back to ScandorMainWindow*. The property does not
    // notice when the window is deleted.
    window->setProperty("PrevWin", QVariant::fromValue(static_cast<void*>(this)));
    window->setProject(project);
    window->init();
    window->show();
    // Comes after show(), so that one of the two windows is on screen throughout.
    hide();
}

void ScandorMainWindow::newAssistedProject()
{
    std::unique_ptr<CoreRT::ProjectAcquisition> project(createAcquisitionProject());
    if (!project) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to create new project."), QMessageBox::Ok);
        return;
    }
    const AppSteward::PositioningSystem* positioning = project->getPositioningSystem();
    const std::unique_ptr<AppSteward::PositioningSystem> check(
        AppSteward::PositioningSystem::createByType(positioning ? positioning->type() : 0));
    // Type 0 is the one that passes; a project without a positioning system is treated as type 0
    // as well.
    if (check && check->type() != 0) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("Assisted projects cannot be performed using external positioning systems.\n"
                                "Please disable positioning system from the settings menu."),
                             QMessageBox::Ok);
        return;
    }
    // The project already carries its name. Clearing here, before the dialog, means a cancelled
    // assisted project leaves no name behind, unlike newProject.
    _projectName.clear();
    if (project->initProcessing())
        std::cout << "Processing OK" << std::endl;
    {
        AssistedProjectWindow assisted(project.get(), this);
        if (assisted.exec() != QDialog::Accepted)
            return;
    }
    _projectName.clear();
    // Made only after the dialog is accepted, so cancelling leaves no folder on disk.
    if (!prepareProjectFolder(project.get()))
        return;
    showAcquisitionWindow(project.release());
}

void ScandorMainWindow::openProject()
{
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    const QString folder = application ? QString::fromStdWString(application->savingFolder()) : QString();
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open Project File"), folder,
                                                          tr("QRN Survey Files") + QStringLiteral(" (*.svy)"));
    // A cancelled file dialog returns an empty name; nothing has been reset by then.
    if (fileName.isEmpty())
        return;
    // Must happen before the read, because the reader loads the survey's targets into this same
    // static manager.
    CoreRT::TargetManager::reset();

    QDialog progress(this, Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // onSwathLoaded finds the dialog and its bar by these two object names, as both are local to
    // this function. Rename them in both places.
    progress.setObjectName(QStringLiteral("ProgressLoading"));
    progress.setModal(true);
    progress.setFixedSize(400, 64);
    progress.setWindowTitle(tr("Please wait"));
    auto* bar = new QProgressBar(&progress);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setTextVisible(true);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bar->setValue(0);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(tr("Loading survey..."));
    QFont font(QStringLiteral("Calibri"), 14, 87, false);
    bar->setFont(font);
    auto* layout = new QHBoxLayout(&progress);
    layout->setContentsMargins(9, 6, 9, 6);
    layout->setSpacing(4);
    layout->addWidget(bar);
    progress.show();
    // show() alone paints nothing while the read below blocks this thread. User input is held back
    // so that a click cannot start another command in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    ScandorProjectReader reader;
    std::unique_ptr<CoreRT::Project> read(reader.read(fileName.toStdWString()));
    // The reader returns the base class. Only if the cast succeeds does the first pointer let go;
    // otherwise it deletes the object, and the two never both own it.
    std::unique_ptr<CoreRT::ProjectReview> project(dynamic_cast<CoreRT::ProjectReview*>(read.get()));
    if (project)
        read.release();
    if (!project) {
        progress.hide();
        QMessageBox::critical(this, tr("Error"),
                              tr("An error occurred loading project file %1.\n%2")
                                  .arg(fileName, QString::fromStdWString(reader.lastError())),
                              QMessageBox::Ok);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    project->initProcessing();
    if (project->isAssisted())
        project->assistedTrajectory()->updateGrid();

    // release() on the next line empties the unique_ptr, so this plain pointer is what the rest of
    // the function uses.
    CoreRT::ProjectReview* reviewed = project.get();
    auto* review = new ReviewWindow(project.release(), this, Qt::WindowFlags());
    releaseMemoryWhenDestroyed(review);
    review->setWindowModality(Qt::ApplicationModal);
    review->setProperty("PrevWin", QVariant::fromValue(static_cast<void*>(this)));
    review->init();
    if (reviewed->isAssisted()) {
        reviewed->assistedTrajectory()->updateGrid();
        reviewed->assistedTrajectory()->enableSelection(false);
    }
    reviewed->updateCartographyProjection();

    const CoreRT::TrackManager* tracks = reviewed->trackManager();
    if (!tracks->isEmpty()) {
        // The maximum doubles as the total in onSwathLoaded's text.
        bar->setRange(0, tracks->trackCount());
        LoadingThread thread(this, review);
        connect(&thread, &QThread::finished, &progress, &QDialog::close);
        // Connected before the thread starts, so the first counts are not missed. Signals sent
        // from the thread are queued to this one, which alone may touch the bar.
        connect(review, &ReviewWindow::swathLoaded, this, &ScandorMainWindow::onSwathLoaded);
        thread.start(QThread::InheritPriority);
        // Keeps queued counts and repaints flowing; a bare wait() here would freeze the bar until
        // the end. The loop must also outlast the thread, since destroying a running QThread is
        // fatal.
        while (!thread.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The finished thread may still be returning from run().
        thread.wait();
        // The last counts queued before the thread ended.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The review window lives on after the progress dialog is gone, so swaths it loads later
        // must not come back here.
        disconnect(review, &ReviewWindow::swathLoaded, this, &ScandorMainWindow::onSwathLoaded);
        progress.hide();
    }
    // Also covers a survey without tracks, which skips the block above.
    progress.hide();
    hide();
    review->show();
    // begin() may be dereferenced only when there is a track, hence the second test.
    if (!tracks->isEmpty())
        review->selectSwath(static_cast<int>(tracks->tracks().begin()->first));
    review->fitScenes();
    // Shown last, with the review window as parent, because the survey is usable without these
    // layers. The reader collects one line for each layer it left out.
    if (!reader.warnings().empty()) {
        QStringList left;
        for (const std::wstring& warning : reader.warnings())
            left << QString::fromStdWString(warning);
        QMessageBox::warning(review, tr("Warning"),
                             tr("The survey is open without these map layers:\n%1").arg(left.join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
    }
}

void ScandorMainWindow::onSwathLoaded(int swathID)
{
    QDialog* progress = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("ProgressLoading")) {
            progress = qobject_cast<QDialog*>(widget);
            break;
        }
    // Without a progress dialog the count is simply dropped.
    if (!progress)
        return;
    for (QObject* child : progress->children())
        if (auto* bar = qobject_cast<QProgressBar*>(child))
            if (bar->objectName() == QLatin1String("ProgressBar")) {
                // The number is used as the bar's position: 3 with a maximum of 12 reads "Loading
                // swath 3 of 12". QProgressBar ignores a value outside its range.
                bar->setValue(swathID);
                bar->setFormat(tr("Loading swath %1 of %2").arg(swathID).arg(bar->maximum()));
            }
}

void ScandorMainWindow::settings()
{
    // The dialog edits a complete project that exists only for this call, which is why a missing
    // configuration file stops the settings too.
    std::unique_ptr<CoreRT::ProjectAcquisition> project(createAcquisitionProject());
    if (!project) {
        QMessageBox::critical(this, tr("Critical"), tr("Missing configuration file"), QMessageBox::Ok);
        return;
    }
    SettingsWindow window(this, project.get(), false);
    // Of this project only the name is carried over to the next new one; the rest is deleted on
    // return. A cancelled dialog leaves the name createAcquisitionProject used.
    if (window.exec() == QDialog::Accepted)
        _projectName = QString::fromStdWString(project->name());
}

void ScandorMainWindow::exit() { close(); }

void ScandorMainWindow::about()
{
    AboutDialog dialog(this);
    dialog.exec();
}

}  // namespace Scandor
