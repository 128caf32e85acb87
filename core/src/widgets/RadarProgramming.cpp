#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/RadarProgrammingDialog.h>

namespace CoreRT {

// The project programs the radar through the engine, handing it
// radarProgressCallback, radarMessageCallback and radarStatusCallback.
bool programRadar(ProjectAcquisition* project)
{
    return project && project->initRadarAcquisition(&radarProgressCallback, &radarMessageCallback, &radarStatusCallback);
}

}  // namespace CoreRT
