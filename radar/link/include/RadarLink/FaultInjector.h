#pragma once
// Named points where the test unit makes the radar link throw, to prove
// that each thread and operation survives a failure it did not foresee. A
// point armed throws once, at its next pass, then is disarmed. Unarmed, a
// pass costs one atomic load.

#include <RadarLink/RadarLinkExport.h>

#include <atomic>
#include <mutex>
#include <string>

namespace GPR {

class RADARLINK_EXPORT FaultInjector {
public:
    // Point names: "receiver", "wheel calibration", "synchronization", or a
    // radar-system operation's name ("startAcquisition", "configure", ...).
    void arm(const std::string& point);
    // Throws std::runtime_error("injected fault at <point>") when the point
    // is armed.
    void pass(const char* point);

private:
    std::atomic<bool> _armed{false};
    std::mutex _lock;
    std::string _point;
};

}  // namespace GPR
