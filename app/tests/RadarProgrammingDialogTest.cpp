// The radar programming dialog offscreen against the simulated acquisition
// unit over real UDP on 127.0.0.1: its outcomes, the abort button, and
// leaving it (Escape, close button) while the radar is programmed.
#include "AcquisitionTestSupport.h"
#include "NextModalAnswer.h"
#include "RadarProgrammingDialog.h"

#include <RadarSimulator/SimulatedUnit.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ScandorTest;
using namespace AcquisitionTest;

namespace {

// What the dialog shows once the programming is over.
struct ProgrammingView {
    QString barText;
    QString details;
    QString okText;
    bool cancelShown = false;
    bool abortEnabled = false;
    bool workerStarted = false;
};

ProgrammingView viewOf(QWidget* dialog)
{
    ProgrammingView view;
    view.barText = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"))->text();
    view.details = dialog->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEditMessage"))->toPlainText();
    view.okText = dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->text();
    view.cancelShown = !dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->isHidden();
    view.abortEnabled = dialog->findChild<QToolButton*>(QStringLiteral("toolButtonAbort"))->isEnabled();
    view.workerStarted = dialog->findChild<QThread*>() != nullptr;
    return view;
}

bool detailsShown(QWidget* dialog) { return !dialog->findChild<QFrame*>(QStringLiteral("frameDetails"))->isHidden(); }

// A project over the shipped configuration aimed at a simulated unit.
struct ProgrammingBench {
    explicit ProgrammingBench(const GPRSim::UnitSettings& settings)
    {
        unit = std::make_unique<GPRSim::SimulatedUnit>(settings);
        port = unit->port();
        configuration = shippedConfiguration(*CoreRT::Application::_sharedThis, port);
        if (configuration)
            project.reset(newProject(configuration, surveys.path() + QStringLiteral("/Survey_A")));
    }

    ProgramFolders folders;
    LinkRadarScope link;
    std::unique_ptr<GPRSim::SimulatedUnit> unit;
    uint16_t port = 0;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    QTemporaryDir surveys;
    std::unique_ptr<CoreRT::ProjectAcquisition> project;
};

}  // namespace

// A unit that answers: the dialog closes by itself, accepted.
TEST(RadarProgrammingDialog, ProgrammedUnitAcceptsByItself)
{
    ProgrammingBench bench{GPRSim::UnitSettings()};
    ASSERT_NE(bench.project, nullptr);
    Scandor::RadarProgrammingDialog dialog(bench.project.get(), nullptr);
    bool detailsSeen = false;
    // Never needed: a dialog that does not close by itself fails the case.
    QTimer::singleShot(20000, &dialog, [&] {
        detailsSeen = detailsShown(&dialog);
        dialog.done(QDialog::Rejected);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << bench.project->errorMessage();
    EXPECT_FALSE(detailsSeen);
    EXPECT_TRUE(bench.unit->received("TX VER"));
}

// Outcomes that end in the details with "Close" only, which rejects: no unit
// behind the address (the network check fails, no worker runs, abort stays
// on), a unit that refuses the programming, and the abort button pressed
// while a refused programming runs (the operator's cancel wins).
TEST(RadarProgrammingDialog, FailuresShowTheReasonAndCloseRejects)
{
    struct Case {
        const char* name;
        bool unitMissing;
        bool refuseProgramming;
        bool pressAbort;
        QString barText;
        QString details;
        bool workerStarted;
        bool abortEnabled;
        // The connection failures name where the unit was asked.
        bool namesTheUnit;
    };
    const QString checkCable = QStringLiteral("Please check LAN cable or radar power button.");
    const Case cases[] = {
        {"unit missing", true, false, false, QStringLiteral("Connection Error"), checkCable, false, true, true},
        {"programming refused", false, true, false, QStringLiteral("Connection Error"), checkCable, true, false, true},
        {"aborted", false, true, true, QStringLiteral("Unexpected error"),
         QStringLiteral("Operation canceled by the user."), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPRSim::UnitSettings settings;
        if (c.refuseProgramming)
            settings.faults.refuse = {"TX WSQ", "TX IWSQ"};
        ProgrammingBench bench(settings);
        ASSERT_NE(bench.project, nullptr);
        // Nothing listens on the port any more.
        if (c.unitMissing)
            bench.unit.reset();
        Scandor::RadarProgrammingDialog dialog(bench.project.get(), nullptr);
        if (c.pressAbort) {
            QToolButton* abort = dialog.findChild<QToolButton*>(QStringLiteral("toolButtonAbort"));
            AppTest::onNextModal([abort](QWidget*) { abort->click(); });
        }
        ProgrammingView view;
        bool answered = false;
        // Polled inside exec(): the failure shows once the worker has ended.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (answered || !detailsShown(&dialog))
                return;
            answered = true;
            // The title and the red LED reach the bar queued, after the details.
            QTimer::singleShot(0, &dialog, [&] {
                view = viewOf(&dialog);
                dialog.findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
            });
        });
        poll.start(20);
        QTimer::singleShot(20000, &dialog, [&] { dialog.done(QDialog::Accepted); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << bench.project->errorMessage();
        ASSERT_TRUE(answered);
        EXPECT_EQ(view.barText, c.barText);
        const RadarSetup::ACU unit = bench.project->getRadarConfiguration()->acus().begin()->second;
        const QString asked = QStringLiteral("\nThe radar was asked at %1:%2.")
                                  .arg(QString::fromStdString(unit.ip()))
                                  .arg(unit.port());
        EXPECT_EQ(view.details, c.details + (c.namesTheUnit ? asked : QString()));
        EXPECT_EQ(view.okText, QStringLiteral("Close"));
        EXPECT_FALSE(view.cancelShown);
        EXPECT_EQ(view.workerStarted, c.workerStarted);
        EXPECT_EQ(view.abortEnabled, c.abortEnabled);
        EXPECT_EQ(dialog.isAborted(), c.pressAbort);
    }
}

// Leaving while the radar is programmed, by Escape or by the close button:
// the dialog aborts and ends rejected only once the worker has finished, so
// the caller may delete the project at once. The late end of the worker
// changes neither the result nor what the dialog shows.
TEST(RadarProgrammingDialog, LeavingWhileProgrammingWaitsForTheWorker)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        ProgrammingBench bench{GPRSim::UnitSettings()};
        ASSERT_NE(bench.project, nullptr);
        auto dialog = std::make_unique<Scandor::RadarProgrammingDialog>(bench.project.get(), nullptr);
        QThread* worker = dialog->findChild<QThread*>();
        ASSERT_NE(worker, nullptr);
        bool runningWhenLeft = false;
        AppTest::onNextModal([&](QWidget* shown) {
            // The worker sleeps 800 ms after the programming: still there.
            runningWhenLeft = worker->isRunning();
            if (escape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
        });
        QTimer::singleShot(20000, dialog.get(), [&] { dialog->done(QDialog::Accepted); });
        EXPECT_EQ(dialog->exec(), QDialog::Rejected);
        EXPECT_TRUE(runningWhenLeft);
        EXPECT_TRUE(worker->isFinished());
        EXPECT_TRUE(dialog->isAborted());
        // The worker's end still queued: it must not reopen or accept.
        spin(100);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(detailsShown(dialog.get()));
        dialog.reset();
        bench.project.reset();
    }
}
