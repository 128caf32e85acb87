#include <RadarLink/GPRTestUnit.h>

#include <RadarLink/RadarInterface.h>

namespace GPRTest {

bool GPRTestUnit::testInit(GPR::GPRSystem* system)
{
    if (!system)
        return false;
    std::lock_guard<std::mutex> control(system->_controlLock);
    GPR::RadarInterface& radar = *system->_radarInterface;
    return radar.isConfigured() || radar.openConnection();
}

bool GPRTestUnit::testCommandToACU(GPR::GPRSystem* system, int acuId, const std::vector<char>& command,
                                   std::vector<char>& answer, int timeoutMs)
{
    if (!system)
        return false;
    std::lock_guard<std::mutex> control(system->_controlLock);
    GPR::RadarInterface& radar = *system->_radarInterface;
    return radar.isConfigured() && radar.sendTestCommand(acuId, command, answer, timeoutMs);
}

bool GPRTestUnit::testPacketToMUX(GPR::GPRSystem* system, int acuId, char startByte, char letter, char endByte,
                                  std::vector<char> payload, std::vector<char>& answer, int timeoutMs)
{
    if (!system)
        return false;
    std::lock_guard<std::mutex> control(system->_controlLock);
    GPR::RadarInterface& radar = *system->_radarInterface;
    return radar.isConfigured() &&
           radar.sendMuxTestPacket(acuId, startByte, letter, endByte, std::move(payload), answer, timeoutMs);
}

bool GPRTestUnit::testStartAcquisitionThread(GPR::GPRSystem* system, unsigned int timeoutMs)
{
    if (!system)
        return false;
    std::lock_guard<std::mutex> control(system->_controlLock);
    GPR::RadarInterface& radar = *system->_radarInterface;
    return radar.isConfigured() && radar.testStartReceiver(timeoutMs);
}

bool GPRTestUnit::testStopAcquisitionThread(GPR::GPRSystem* system)
{
    if (!system)
        return false;
    std::lock_guard<std::mutex> control(system->_controlLock);
    GPR::RadarInterface& radar = *system->_radarInterface;
    return radar.isConfigured() && radar.testStopReceiver();
}

bool GPRTestUnit::testInjectException(GPR::GPRSystem* system, const std::string& point)
{
    if (!system)
        return false;
    system->_radarInterface->faults().arm(point);
    return true;
}

}  // namespace GPRTest
