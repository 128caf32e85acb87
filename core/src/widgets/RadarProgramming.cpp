#include <CoreRT/RadarProgrammingDialog.h>

namespace CoreRT {

// The acquisition project programs the radar through the engine, handing it
// radarProgressCallback, radarMessageCallback and radarStatusCallback. Until
// the project can do so, programming fails.
bool programRadar(ProjectAcquisition*) { return false; }

}  // namespace CoreRT
