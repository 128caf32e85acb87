/*
 * Runs a radar system against simulated units and records what its step callbacks were given. The
 * constructor starts the units and then hands their addressed configuration to the system, so a
 * test needs only configure() before it uses the radar. StepLog keeps one static list behind a
 * mutex, because the callbacks carry no context; every system attached to it writes there, and a
 * test calls reset() to begin with an empty list.
 */
#include "SimulatedSystem.h"

#include <gtest/gtest.h>

namespace LinkTest {

SimulatedSystem::SimulatedSystem(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                                 std::vector<GPRSim::UnitSettings> settings)
    : _configuration(configuration), _units(*configuration, std::move(settings))
{
    // Port 0 lets the operating system pick a free port, so several test processes can run side by
    // side.
    _system.setLocalPort(0);
    EXPECT_TRUE(_system.setRadarConfiguration(_configuration));
}

bool SimulatedSystem::configure()
{
    const bool ok = _system.configure();
    if (!ok)
        ADD_FAILURE() << "configure: " << _system.getLastError();
    return ok;
}

std::mutex StepLog::_lock;
std::vector<std::string> StepLog::_calls;

void StepLog::reset()
{
    std::lock_guard<std::mutex> guard(_lock);
    _calls.clear();
}

std::vector<std::string> StepLog::calls()
{
    std::lock_guard<std::mutex> guard(_lock);
    // The copy is made while the guard is held, so a callback can go on adding while the test
    // reads its own list.
    return _calls;
}

void StepLog::add(const std::string& call)
{
    std::lock_guard<std::mutex> guard(_lock);
    _calls.push_back(call);
}

void StepLog::attach(GPR::GPRSystem& system)
{
    system.registerCallbackBeginStep(&StepLog::begin);
    system.registerCallbackEndStep(&StepLog::end);
    system.registerCallbackProgressStep(&StepLog::progress);
}

void StepLog::detach(GPR::GPRSystem& system)
{
    system.registerCallbackBeginStep(nullptr);
    system.registerCallbackEndStep(nullptr);
    system.registerCallbackProgressStep(nullptr);
}

void StepLog::begin(int unit, int units, const std::string& text)
{
    add("begin " + std::to_string(unit) + " " + std::to_string(units) + " " + text);
}

void StepLog::end(int result, const std::string& text) { add("end " + std::to_string(result) + " " + text); }

bool StepLog::progress(int percent, const std::string& text)
{
    add("progress " + std::to_string(percent) + " " + text);
    return true;
}

}  // namespace LinkTest
