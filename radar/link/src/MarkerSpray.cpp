#include <RadarLink/MarkerSpray.h>

#include <RadarLink/RadarInterface.h>

#include <climits>

namespace GPR {

MarkerSpray::MarkerSpray(RadarInterface* radarInterface) : ExternalDevice(radarInterface) {}

MarkerSpray::~MarkerSpray() = default;

bool MarkerSpray::isAvailable() { return radarInterface() && radarInterface()->isSprayAvailable(); }

bool MarkerSpray::isConnected() { return radarInterface() && radarInterface()->isSprayConnected(); }

bool MarkerSpray::active(unsigned int duration)
{
    // The multiplexer's frame carries a signed duration: anything longer is
    // held at the longest pulse rather than wrapped to a negative one.
    const int ms = duration > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(duration);
    return radarInterface() && radarInterface()->activateSpray(ms);
}

}  // namespace GPR
