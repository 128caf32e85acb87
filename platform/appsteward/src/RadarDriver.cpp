#include <AppSteward/RadarDriver.h>

#include <mutex>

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
