// Report fixtures: a bare survey project (no engine) with tracks made from
// plan grids, and targets with markers at given map positions.
#pragma once

#include <CoreRT/Array.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/Marker.h>
#include <CoreRT/Project.h>
#include <CoreRT/Swath.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/PositioningSystem.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace report {

class SurveyProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
};

// A positioning source answering any type.
class AnyPositioning : public AppSteward::PositioningSystem {
public:
    explicit AnyPositioning(int type) : AppSteward::PositioningSystem(type), _type(type) {}
    int type() const override { return _type; }

private:
    int _type;
};

const int kArray = 1;

// A track of `channels` channels 1 m apart from y0 up, `sweeps` sweeps 1 m
// apart from x0 on: amplitude 0.25 in the contrast range (0, 0.5), a mid
// grey.
inline std::shared_ptr<CoreRT::Track> planTrack(unsigned id, double x0, double y0, int channels, int sweeps)
{
    CoreRT::Scan::Field field(channels, sweeps);
    for (int j = 0; j < sweeps; ++j)
        for (int i = 0; i < channels; ++i) {
            field.cell(i, j).position = DataManager::Position<double>(x0 + j, y0 + i, 0.5);
            field.cell(i, j).value = static_cast<short>(std::lround(0.25 / 1.5259021893143654e-05));
        }
    CoreRT::CScanGL scan;
    scan.setArray(kArray);
    scan.setContrastRange(0.0, 0.5);
    scan.update(&field);
    auto swath = std::make_shared<CoreRT::Swath>();
    swath->create(id - 1, &scan, CoreRT::TrackManager::trackBaseColor());
    auto track = CoreRT::Track::New(id, CoreRT::Track::GPS, CoreRT::Track::Push, -1);
    track->addSwath(swath);
    return track;
}

inline void addTracks(CoreRT::Project& project, const std::vector<std::shared_ptr<CoreRT::Track>>& tracks)
{
    CoreRT::TrackManager* manager = project.trackManager();
    manager->addArray(CoreRT::Array::New(kArray, "A", CoreRT::Array::HH, 400));
    for (const auto& track : tracks)
        manager->addTrack(track);
    manager->setCurrentArray(kArray);
}

inline CoreRT::Marker markerAt(double x, double y, double depth)
{
    CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
    marker.setCoords(0.0, 0.0, depth);
    marker.setUTMCoords(x, y);
    marker.setSwath(1);
    return marker;
}

// A pipe filed with the registry (which owns it); markers at (x, y) with
// depth 1.
inline CoreRT::Target* addPipe(const std::wstring& name, uint8_t r, uint8_t g, uint8_t b,
                               const std::vector<std::pair<double, double>>& points)
{
    auto* pipe = new CoreRT::TargetPipe;
    pipe->setName(name);
    pipe->setColor(r, g, b);
    std::list<CoreRT::Marker> markers;
    for (const auto& p : points)
        markers.push_back(markerAt(p.first, p.second, 1.0));
    pipe->addMarkers(markers);
    CoreRT::TargetManager::addTarget(pipe);
    return pipe;
}

// Runs one of the tools that read written files back (pdfinfo, pdftotext,
// xmllint, ...) and answers what it printed; empty when it did not finish
// within a minute.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace report
