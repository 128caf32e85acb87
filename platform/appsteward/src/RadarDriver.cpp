/*
 * Supplies the polling fallbacks that drivers inherit, built on pendingSweeps() and takeSweep(),
 * and picks the driver to create: the registered factory's, else the radar link's on fieldPort.
 */
#include <AppSteward/RadarDriver.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace AppSteward {

std::unique_ptr<RadarDriver> createRadarLinkDriver(unsigned localPort);

namespace {
const unsigned fieldPort = 4000;
}

namespace {

std::mutex factoryMutex;
RadarDriver::Factory& defaultFactory()
{
    static RadarDriver::Factory factory;
    return factory;
}

}  // namespace

RadarDriver::~RadarDriver() = default;

// An empty queue costs one 2 ms sleep and then returns false without looking again, so a caller's
// loop polls without spinning.
bool RadarDriver::waitSweep(RadarSweep& sweep)
{
    if (pendingSweeps() > 0 && takeSweep(sweep)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
}

bool RadarDriver::waitSweeps(std::vector<RadarSweep>& sweeps)
{
    RadarSweep sweep;
    if (!waitSweep(sweep)) return false;
    sweeps.push_back(std::move(sweep));
    return true;
}

void RadarDriver::wake() {}

void RadarDriver::setDefaultFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    defaultFactory() = std::move(factory);
}

std::unique_ptr<RadarDriver> RadarDriver::createDefault()
{
    {
        std::lock_guard<std::mutex> lock(factoryMutex);
        if (defaultFactory()) {
            // Runs with factoryMutex held, so the factory must not call createDefault() or
            // setDefaultFactory(); a null result falls through to the radar link.
            std::unique_ptr<RadarDriver> driver = defaultFactory()();
            if (driver) return driver;
        }
    }
    return createRadarLinkDriver(fieldPort);
}

std::unique_ptr<RadarDriver> RadarDriver::createRadarLink(unsigned localPort)
{
    return createRadarLinkDriver(localPort);
}

}  // namespace AppSteward
