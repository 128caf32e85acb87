#pragma once
// Radar configurations pointed at simulated units on 127.0.0.1, and a radar
// interface over them that binds an ephemeral local port.

#include <RadarLink/RadarInterface.h>
#include <RadarLink/SweepBuffer.h>

#include <RadarSetup/RadarConfiguration.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LinkTest {

// A configuration of one unit (id 1) of that generation with one channel
// per sample count (ids 1, 2, ...), at ip:port; encoder step 0.01.
std::shared_ptr<RadarSetup::RadarConfiguration> unitConfiguration(int generation, const std::vector<int>& samples,
                                                                  const std::string& ip = "127.0.0.1",
                                                                  uint32_t port = 5000);

// Every unit of the configuration gets the address 127.0.0.1 and the port;
// units not in the map keep theirs.
void pointUnits(RadarSetup::RadarConfiguration& configuration, const std::map<int, uint16_t>& ports);

// One datagram of a hex fixture of tests/fixtures/traces.
std::vector<char> traceFixture(const std::string& name);

// One simulated unit per unit of the configuration, which is pointed at
// them (127.0.0.1 and each unit's port); slaves follow the master.
class SimulatedUnits {
public:
    // The configuration's units, in id order, each simulated with the
    // settings of the same position (the unit's generation is taken from
    // the configuration); missing settings are defaults.
    explicit SimulatedUnits(RadarSetup::RadarConfiguration& configuration,
                            std::vector<GPRSim::UnitSettings> settings = {});

    GPRSim::SimulatedUnit& unit(int acuId) { return *_units.at(acuId); }

private:
    std::map<int, std::unique_ptr<GPRSim::SimulatedUnit>> _units;
};

class SimulatedRadar {
public:
    // The configuration's units simulated as SimulatedUnits does.
    explicit SimulatedRadar(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                            std::vector<GPRSim::UnitSettings> settings = {});
    ~SimulatedRadar();

    GPRSim::SimulatedUnit& unit(int acuId) { return _units.unit(acuId); }
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const { return _configuration; }
    GPR::RadarInterface& radar() { return _radar; }
    GPR::SweepBuffer& buffer() { return *_buffer; }

    // openConnection and configureDevices; false with the radar's error.
    bool connectAndConfigure();
    // Pops sweeps until count arrived or the radar stayed silent through
    // `silences` receive time-outs; the sweeps are checked by `check`.
    std::size_t receive(std::size_t count, const std::function<void(const GPR::Sweep&)>& check,
                        int silences = 20);

private:
    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    SimulatedUnits _units;
    std::unique_ptr<GPR::SweepBuffer> _buffer;
    GPR::RadarInterface _radar;
};

// Waits (polling) until the condition holds, at most about `seconds`; the
// result is the condition's last answer. A guard against hangs, not a
// measurement.
bool eventually(const std::function<bool()>& condition, double seconds = 10.0);

}  // namespace LinkTest
