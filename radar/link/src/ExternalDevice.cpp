/*
 * Gives each external device an id from one atomic counter, so devices built on different threads
 * still get different ids.
 */
#include <RadarLink/ExternalDevice.h>

#include <atomic>

namespace GPR {

namespace {

std::atomic<unsigned int> nextDeviceId{0};

}  // namespace

ExternalDevice::ExternalDevice(RadarInterface* radarInterface)
    : _id(nextDeviceId.fetch_add(1)), _radarInterface(radarInterface)
{
}

ExternalDevice::~ExternalDevice() = default;

}  // namespace GPR
