#pragma once
// The survey in its review role: opens the swaths recorded in the survey's
// "Data" folder through a plain engine interface, moves between the
// recorded tracks, and turns itself into a new acquisition project so that
// the survey can be resumed.
//
// toProjectAcquisition shares this project's tracks, arrays and vector
// layers with the new project (the same objects) for as long as both live;
// of this project it changes only the selectability of its swaths (off).
// GUI thread only.

#include <CoreRT/Project.h>
#include <CoreRT/CoreExport.h>

#include <string>

namespace CoreRT {

class ProjectAcquisition;

class CORE_EXPORT ProjectReview : public Project {
public:
    // The engine interface, the project data and the coordinate converter.
    ProjectReview();
    ~ProjectReview() override;

    // The base version, then the engine gets the configuration.
    void setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) override;
    // Recolours the tracks; for a positive id of a held track the engine's
    // current swath follows (pulled when the track was pulled) and, in an
    // assisted survey, the grid trajectory of the track. Ids of 0 or below,
    // and ids no track has, only recolour.
    void setCurrentTrack(int id) override;
    bool isAcquisitionRunning() const override { return false; }

    // Opens the recorded data (folder, name, "Data"); on success the project
    // data takes the recorded velocity. False with "Processing
    // initialization failure".
    bool initProcessing();
    const std::string& errorMessage() const { return _errorMessage; }

    // A new acquisition project (the caller owns it) continuing this survey:
    // configuration, name, folder, dates, a new positioning system of the
    // same type (PPS receiver settings copied), a clone of the projection,
    // a copy of the settings, the bounds, the map layers opened again, the
    // vector layers, the assisted grid, the tracks and arrays, and the
    // velocity.
    ProjectAcquisition* toProjectAcquisition() const;

private:
    std::string _errorMessage;
};

}  // namespace CoreRT
