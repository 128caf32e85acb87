/*
 * Runs one radar programming in a window that starts working while it is being built. The
 * constructor makes the form, connects the base's signals and calls start(), which either hands
 * over to the base or, without a network, goes straight to stop(). stop() sorts the outcome into
 * an acceptance, a question or an error notice. The status set on the way decides later whether
 * the "Continue" or "Close" button accepts or rejects. done() marks the end, after which stop()
 * does no more than halt the blinking.
 */
#include "RadarProgrammingDialog.h"

#include <CoreRT/ProjectAcquisition.h>
#include <RadarSetup/RadarConfiguration.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Scandor {

namespace {

QFont radarProgrammingFont(int points, bool bold)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

}  // namespace

RadarProgrammingDialog::RadarProgrammingDialog(CoreRT::ProjectAcquisition* project, QWidget* parent)
    : CoreRT::RadarProgrammingDialog(project, parent)
{
    buildForm();
    // Keyed by status and filled before start(), because onBlink() and onStatusChanged() take
    // their pictures from this map.
    statusIcons[Succeeded] = QPixmap(QStringLiteral(":/Icons/led_green.png"));
    statusIcons[Warning] = QPixmap(QStringLiteral(":/Icons/led_yellow.png"));
    statusIcons[Failed] = QPixmap(QStringLiteral(":/Icons/led_red.png"));
    statusIcons[Idle] = QPixmap(QStringLiteral(":/Icons/led_black.png"));

    frameDetails->hide();
    // With the details hidden, the asked height of 0 is held at the dialog's minimum, so the
    // window opens about as tall as the progress row.
    resize(width(), 0);
    progressBar->setValue(0);
    labelStatusIcon->setPixmap(statusIcons[Idle]);

    blinkTimer = new QTimer(this);
    // One picture change every 250 ms: a full black and yellow cycle takes half a second.
    blinkTimer->setInterval(250);
    connect(blinkTimer, &QTimer::timeout, this, &RadarProgrammingDialog::onBlink);
    // Emitted from the worker: every widget change happens here, queued.
    connect(this, &CoreRT::RadarProgrammingDialog::progressChanged, this, &RadarProgrammingDialog::onProgressChanged,
            Qt::QueuedConnection);
    connect(this, &CoreRT::RadarProgrammingDialog::textChanged, this, &RadarProgrammingDialog::onTextChanged,
            Qt::QueuedConnection);
    connect(this, &CoreRT::RadarProgrammingDialog::statusChanged, this, &RadarProgrammingDialog::onStatusChanged,
            Qt::QueuedConnection);
    // Has to come last: start() uses the timer, and without a network it runs stop() and
    // showError() at once, inside this constructor, on widgets and icons that must exist by then.
    // Being called from a constructor, it is this class's start() that runs.
    start();
}

void RadarProgrammingDialog::buildForm()
{
    setWindowTitle(tr("Radar Programming"));
    setWindowModality(Qt::WindowModal);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    resize(465, 202);

    auto* verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);
    verticalLayout_2->addWidget(splitter);

    auto* frameProgressBar = new QFrame(splitter);
    frameProgressBar->setObjectName(QStringLiteral("frameProgressBar"));
    auto* horizontalLayout_2 = new QHBoxLayout(frameProgressBar);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    labelStatusIcon = new QLabel(frameProgressBar);
    labelStatusIcon->setObjectName(QStringLiteral("labelStatusIcon"));
    horizontalLayout_2->addWidget(labelStatusIcon);
    progressBar = new QProgressBar(frameProgressBar);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMinimumHeight(45);
    progressBar->setFont(radarProgrammingFont(13, true));
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setRange(0, 100);
    // No percentage is shown. The text comes from onTextChanged(), and stop() reads it back to
    // recognise a calibration error.
    progressBar->setFormat(QString());
    horizontalLayout_2->addWidget(progressBar);
    toolButtonAbort = new QToolButton(frameProgressBar);
    toolButtonAbort->setObjectName(QStringLiteral("toolButtonAbort"));
    toolButtonAbort->setFixedSize(48, 48);
    toolButtonAbort->setIcon(QIcon(QStringLiteral(":/Icons/1354294090_onebit_33.png")));
    toolButtonAbort->setIconSize(QSize(48, 48));
    toolButtonAbort->setAutoRaise(true);
    horizontalLayout_2->addWidget(toolButtonAbort);
    splitter->addWidget(frameProgressBar);

    frameDetails = new QFrame(splitter);
    frameDetails->setObjectName(QStringLiteral("frameDetails"));
    auto* verticalLayout = new QVBoxLayout(frameDetails);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    plainTextEditMessage = new QPlainTextEdit(frameDetails);
    plainTextEditMessage->setObjectName(QStringLiteral("plainTextEditMessage"));
    plainTextEditMessage->setReadOnly(true);
    plainTextEditMessage->setFont(radarProgrammingFont(12, false));
    QPalette palette = plainTextEditMessage->palette();
    // Set for all three colour groups, so that the grey stays the same when the window loses the
    // focus or the field is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, QColor(240, 240, 240));
    plainTextEditMessage->setPalette(palette);
    verticalLayout->addWidget(plainTextEditMessage);
    auto* frameButtons = new QFrame(frameDetails);
    frameButtons->setObjectName(QStringLiteral("frameButtons"));
    auto* horizontalLayout = new QHBoxLayout(frameButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(149, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonOk = new QPushButton(tr("Continue"), frameButtons);
    pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    pushButtonCancel = new QPushButton(tr("Cancel"), frameButtons);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    for (QPushButton* button : {pushButtonOk, pushButtonCancel}) {
        button->setMinimumHeight(48);
        button->setFont(radarProgrammingFont(14, false));
        horizontalLayout->addWidget(button);
    }
    horizontalLayout->addItem(new QSpacerItem(148, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frameButtons);
    splitter->addWidget(frameDetails);

    // Binds the on_<object name>_clicked slots, so it must follow the naming of the abort, OK and
    // cancel buttons. Renaming one of them without its slot would leave its click without effect.
    QMetaObject::connectSlotsByName(this);
}

// A missing project counts as a missing network. In both cases the base's start() is not called,
// and stop() finds networkConnected false and shows the connection error.
void RadarProgrammingDialog::start()
{
    blinkTimer->start();
    networkConnected = _project && _project->checkNetworkConnection();
    if (networkConnected)
        CoreRT::RadarProgrammingDialog::start();
    else
        stop();
}

// Gives one line that starts with a line break, so that it can be appended to a hint as it is. Two
// units appear as two ip:port pairs separated by a comma; a missing project or configuration gives
// an empty text.
QString RadarProgrammingDialog::unitsAsked() const
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration =
        _project ? _project->getRadarConfiguration() : nullptr;
    if (!configuration || configuration->acus().empty())
        return QString();
    QStringList units;
    for (const auto& entry : configuration->acus())
        units << QStringLiteral("%1:%2").arg(QString::fromStdString(entry.second.ip())).arg(entry.second.port());
    return QStringLiteral("\n") + tr("The radar was asked at %1.").arg(units.join(QStringLiteral(", ")));
}

// The order of the tests matters: an ended dialog first, then the missing network, for which the
// task is not looked at, then a failed task, then a calibration error, and success as what
// remains. Error and warning leave the dialog open for the operator; success closes it at once.
void RadarProgrammingDialog::stop()
{
    blinkTimer->stop();
    if (ended)
        return;
    if (!networkConnected) {
        showError(tr("Connection Error"), tr("Please check LAN cable or radar power button.") + unitsAsked());
        return;
    }
    // A run that has no task counts as failed, so the success branch is reached only with a task
    // that reports no failure.
    const bool failed = !_task || _task->failed;
    toolButtonAbort->setEnabled(false);
    const std::string error = _project ? _project->errorMessage() : std::string();
    if (failed) {
        setStatus(Failed);
        // The abort is tested before the error text, so the operator's own cancelling is reported
        // as such even if the project holds a message as well. The search for "antenna" is
        // case-sensitive.
        if (isAborted())
            showError(tr("Unexpected error"), tr("Operation canceled by the user."));
        else if (error.find("antenna") != std::string::npos)
            showError(tr("Hardware failure"),
                      tr("This could be caused by unsupported or malfunctioning hardware. Please contact your "
                         "local dealer or customer care service. For more information look at the about menu."));
        else
            showError(tr("Connection Error"), tr("Please check LAN cable or radar power button.") + unitsAsked());
        return;
    }
    // The calibration result is taken from the text shown in the bar: "Error", in this spelling,
    // turns a finished run into a question, and accepting is left to "Continue".
    if (progressBar->text().contains(QLatin1String("Error"))) {
        showWarning(tr("Radar calibration error"),
                    tr("%1.\nDo you want to continue anyway?")
                        .arg(QString::fromLocal8Bit(error.data(), int(error.size())), 0, QLatin1Char(' ')));
        return;
    }
    setStatus(Succeeded);
    accept();
}

// accept() and reject() both lead here, so ended is set whichever way the dialog closes.
void RadarProgrammingDialog::done(int result)
{
    // The base aborts and waits for a running worker before it ends.
    CoreRT::RadarProgrammingDialog::done(result);
    ended = true;
    blinkTimer->stop();
}

void RadarProgrammingDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape while programming does what the close button does: abort, wait
    // for the worker, end rejected.
    if (event->key() == Qt::Key_Escape && isProgramming()) {
        close();
        return;
    }
    CoreRT::RadarProgrammingDialog::keyPressEvent(event);
}

// Turns the dialog into a notice with one button. With the status Failed that button, now labelled
// "Close", rejects, so exec() cannot return Accepted from here.
void RadarProgrammingDialog::showError(const QString& title, const QString& details)
{
    setMessage(title);
    setStatus(Failed);
    plainTextEditMessage->setPlainText(details);
    pushButtonOk->setEnabled(true);
    pushButtonOk->setText(tr("Close"));
    pushButtonCancel->hide();
    frameDetails->setEnabled(true);
    frameDetails->show();
}

// Keeps both buttons. The status is Warning, not Failed, so "Continue" accepts while "Cancel"
// rejects.
void RadarProgrammingDialog::showWarning(const QString& title, const QString& details)
{
    setMessage(title);
    setStatus(Warning);
    plainTextEditMessage->setPlainText(details);
    pushButtonOk->setEnabled(true);
    pushButtonCancel->setEnabled(true);
    frameDetails->setEnabled(true);
    frameDetails->show();
}

// QProgressBar ignores a value outside its range of 0 to 100 and keeps the last one.
void RadarProgrammingDialog::onProgressChanged(int value) { progressBar->setValue(value); }

void RadarProgrammingDialog::onTextChanged(const QString& text) { progressBar->setFormat(text); }

void RadarProgrammingDialog::onStatusChanged(int s)
{
    _status = s;
    // Looked up with find(), so a status without a picture leaves the shown icon alone and adds no
    // empty entry to the map.
    const auto icon = statusIcons.find(s);
    if (icon != statusIcons.end())
        labelStatusIcon->setPixmap(icon->second);
}

// Runs until stop() or done() halts the timer. As blinkYellow starts false, the first tick shows
// black once more and the yellow picture follows on the second.
void RadarProgrammingDialog::onBlink()
{
    labelStatusIcon->setPixmap(statusIcons[blinkYellow ? Warning : Idle]);
    blinkYellow = !blinkYellow;
}

// Only raises the flag and closes nothing; the notice about the cancelled operation comes from
// stop().
void RadarProgrammingDialog::on_toolButtonAbort_clicked() { _aborted = true; }

void RadarProgrammingDialog::on_pushButtonOk_clicked()
{
    if (_status == Failed)
        reject();
    else
        accept();
}

void RadarProgrammingDialog::on_pushButtonCancel_clicked() { reject(); }

}  // namespace Scandor
