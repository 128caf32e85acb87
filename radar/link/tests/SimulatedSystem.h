#pragma once
// A radar system over simulated units on loopback: the configuration points
// at the units, the system binds an ephemeral local port and has the
// configuration set.

#include "SimulatedRadar.h"

#include <RadarLink/GPRSystem.h>

#include <RadarSetup/RadarConfiguration.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LinkTest {

class SimulatedSystem {
public:
    explicit SimulatedSystem(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                             std::vector<GPRSim::UnitSettings> settings = {});

    GPR::GPRSystem& system() { return _system; }
    GPRSim::SimulatedUnit& unit(int acuId) { return _units.unit(acuId); }
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const { return _configuration; }
    // configure(); a failure fails the test with the system's error.
    bool configure();

private:
    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    SimulatedUnits _units;
    // Goes before the units.
    GPR::GPRSystem _system;
};

// What the host's step callbacks were given, as "begin 0 0 text",
// "progress 50 text" and "end 0 text".
struct StepLog {
    static void reset();
    static std::vector<std::string> calls();
    static void attach(GPR::GPRSystem& system);
    static void detach(GPR::GPRSystem& system);

    static void begin(int unit, int units, const std::string& text);
    static void end(int result, const std::string& text);
    static bool progress(int percent, const std::string& text);

private:
    static void add(const std::string& call);
    static std::mutex _lock;
    static std::vector<std::string> _calls;
};

}  // namespace LinkTest
