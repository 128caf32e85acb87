#pragma once
// Test hooks for the host's test tools: they reach into a radar system's
// radar interface to open its connection, send raw commands and multiplexer
// frames to one unit, and run the receiver thread alone. Every hook answers
// false for a null system and, except testInit, until the units are
// programmed (GPRSystem::configure). The hooks wait for the system's other
// control operations.

#include <RadarLink/GPRSystem.h>
#include <RadarLink/RadarLinkExport.h>

#include <string>
#include <vector>

namespace GPRTest {

class RADARLINK_EXPORT GPRTestUnit {
public:
    // True when the units are programmed; otherwise opens the connection.
    static bool testInit(GPR::GPRSystem* system);
    // The bytes as they are, and what came back within timeoutMs.
    static bool testCommandToACU(GPR::GPRSystem* system, int acuId, const std::vector<char>& command,
                                 std::vector<char>& answer, int timeoutMs);
    // A multiplexer frame (start byte, letter, payload, end byte) wrapped
    // for the unit.
    static bool testPacketToMUX(GPR::GPRSystem* system, int acuId, char startByte, char letter, char endByte,
                                std::vector<char> payload, std::vector<char>& answer, int timeoutMs);
    // The receiver without a start of the units; timeoutMs is the receive
    // time-out.
    static bool testStartAcquisitionThread(GPR::GPRSystem* system, unsigned int timeoutMs);
    static bool testStopAcquisitionThread(GPR::GPRSystem* system);
    // Makes the next pass of a point throw once: "receiver", "wheel
    // calibration", "synchronization", or the name of a GPRSystem operation
    // ("startAcquisition", "getSweep", ...). Works in any state.
    static bool testInjectException(GPR::GPRSystem* system, const std::string& point);

private:
    GPRTestUnit();
};

}  // namespace GPRTest
