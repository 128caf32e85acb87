// The survey that the review window's tests open: three swaths of two
// antenna arrays (two channels of 500 MHz, one of 200 MHz) recorded once per
// test program against the simulated acquisition unit over UDP and
// described by the program's own writer. Each case works on a copy.
#pragma once

#include <CoreTesting/ProjectSupport.h>
#include "ProgramRun.h"
#include "ScandorProjectWriter.h"

#include <CoreRT/Application.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ScandorTest {

inline bool reviewNeedsDisplay()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

inline GPRSim::UnitSettings reviewUnitSettings()
{
    GPRSim::UnitSettings settings;
    settings.generation = 2;
    settings.port = 0;
    settings.windowNs = 40.0;
    settings.traceRate = 200.0;
    return settings;
}

class RecordedSurvey {
public:
    static RecordedSurvey& instance()
    {
        static RecordedSurvey survey;
        return survey;
    }

    bool isValid() const { return _valid; }
    QString error() const { return _error; }
    QString folder() const { return _root.path() + QStringLiteral("/Survey"); }
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const { return _configuration; }

    // A copy of the recorded folder under `target` ("<target>/Survey").
    bool copyTo(const QString& target) const
    {
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), folder(), target}) == 0;
    }

private:
    RecordedSurvey() { _valid = record(); }

    bool record()
    {
        AppSteward::RadarDriver::setDefaultFactory([] { return AppSteward::RadarDriver::createRadarLink(0); });
        // Fast, so that the long first swath takes no longer than the others.
        GPRSim::UnitSettings fast = reviewUnitSettings();
        fast.traceRate = 800.0;
        GPRSim::SimulatedUnit unit(fast);
        const std::string config = (_root.path() + QStringLiteral("/config")).toStdString();
        _configuration = ProjectTest::makeConfiguration(config, {{500, 2, 1}, {200, 1, 1}}, 0.01, 128, unit.port());
        if (!_configuration)
            return fail("no configuration");
        QDir().mkpath(folder() + QStringLiteral("/Data"));
        CoreRT::ProjectAcquisition project;
        project.setName(L"Survey");
        project.setFolder(folder().toStdWString());
        project.setRadarConfiguration(_configuration);
        project.setPositioningSystem(AppSteward::PositioningSystem::createByType(0));
        project.setProjectSettings(CoreRT::ProjectSettings::defaultSettings());
        if (!project.initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                          &CoreRT::radarStatusCallback))
            return fail("programming: " + QString::fromStdString(project.errorMessage()));
        for (int swath = 0; swath < 3; ++swath) {
            const uint64_t before = unit.tracesSent();
            if (!project.startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                               swath == 1 ? CoreRT::ProjectAcquisition::Pull
                                                          : CoreRT::ProjectAcquisition::Push,
                                               false, 1000))
                return fail("start: " + QString::fromStdString(project.getAcquisitionError()));
            // The first swath is longer than a B-scan view shows at once.
            const uint64_t traces = swath == 0 ? 1200 : 300;
            if (!ProjectTest::waitFor([&] { return unit.tracesSent() > before + traces; }, 20000))
                return fail("no traces");
            project.stopRadarAcquisition();
        }
        const std::vector<int> saved = project.savedTrackIDs();
        if (saved != std::vector<int>({1, 2, 3}))
            return fail(QStringLiteral("saved %1 swaths").arg(saved.size()));
        for (int id : saved)
            project.trackManager()->addTrack(
                CoreRT::Track::New(static_cast<unsigned int>(id), CoreRT::Track::GPS, CoreRT::Track::Push, -1));
        CoreRT::Application* application = CoreRT::Application::_sharedThis;
        if (!application->saveRadarConfiguration((folder() + QStringLiteral("/Data/")).toStdWString(), _configuration,
                                                 true))
            return fail("configuration copy");
        Scandor::ScandorProjectWriter writer;
        if (!writer.write(&project, (folder() + QStringLiteral("/Survey.svy")).toStdWString()))
            return fail(QString::fromStdWString(writer.lastError()));
        AppSteward::RadarDriver::setDefaultFactory(nullptr);
        return true;
    }

    bool fail(const QString& why)
    {
        _error = why;
        AppSteward::RadarDriver::setDefaultFactory(nullptr);
        return false;
    }

    QTemporaryDir _root;
    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    bool _valid = false;
    QString _error;
};

// A case on its own copy of the recorded survey, in folders of the program's
// own, with no targets or markers left from another case.
class RecordedSurveyCase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folders = std::make_unique<ProgramFolders>(); }
    static void TearDownTestSuite() { folders.reset(); }

    // In SetUp, after the case's own skips.
    void copySurvey()
    {
        clearTargets();
        RecordedSurvey& survey = RecordedSurvey::instance();
        ASSERT_TRUE(survey.isValid()) << survey.error().toStdString();
        ASSERT_TRUE(survey.copyTo(copy.path()));
    }
    static void clearTargets()
    {
        CoreRT::TargetManager::reset();
        CoreRT::MarkerManager::clearMarkers();
    }

    inline static std::unique_ptr<ProgramFolders> folders;
    QTemporaryDir copy;
};

}  // namespace ScandorTest
