#include "SimulatedRadar.h"

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace LinkTest {

std::shared_ptr<RadarSetup::RadarConfiguration> unitConfiguration(int generation, const std::vector<int>& samples,
                                                                  const std::string& ip, uint32_t port)
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = std::make_shared<RadarSetup::RadarConfiguration>();
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    RadarSetup::ACU unit(1);
    unit.setType(generation);
    unit.setIP(ip);
    unit.setPort(port);
    unit.setPRF(400.f);
    unit.setADF(400.f);
    unit.setInternalMuxEnabled(true);
    editor.addACU(unit);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        RadarSetup::Channel channel(static_cast<int32_t>(k + 1), 1);
        channel.setSamples(samples[k]);
        channel.setRange(100);
        channel.setEncoderStack(1);
        editor.addChannel(channel);
    }
    RadarSetup::Encoder encoder;
    encoder.setStep(0.01f);
    editor.addEncoder(encoder);
    return configuration;
}

void pointUnits(RadarSetup::RadarConfiguration& configuration, const std::map<int, uint16_t>& ports)
{
    RadarSetup::RadarConfigurationEditor editor(configuration);
    for (const auto& entry : ports)
        editor.overrideACUIPAddress(static_cast<uint32_t>(entry.first), "127.0.0.1", entry.second);
}

std::vector<char> traceFixture(const std::string& name)
{
    const std::string path = std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/traces/" + name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<char> out;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::size_t repeat = 1;
        if (line.compare(0, 4, "rep ") == 0) {
            const std::size_t colon = line.find(':');
            repeat = std::strtoul(line.substr(4, colon - 4).c_str(), nullptr, 10);
            line = line.substr(colon + 1);
        }
        std::vector<char> bytes;
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            bytes.push_back(static_cast<char>(std::strtoul(word.c_str(), nullptr, 16)));
        for (std::size_t k = 0; k < repeat; ++k)
            out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

SimulatedUnits::SimulatedUnits(RadarSetup::RadarConfiguration& configuration,
                               std::vector<GPRSim::UnitSettings> settings)
{
    std::map<int, uint16_t> ports;
    std::size_t position = 0;
    for (const auto& entry : configuration.acus()) {
        GPRSim::UnitSettings unit = position < settings.size() ? settings[position] : GPRSim::UnitSettings();
        unit.generation = entry.second.type();
        unit.host = "127.0.0.1";
        unit.port = 0;
        _units[static_cast<int>(entry.first)].reset(new GPRSim::SimulatedUnit(unit));
        ports[static_cast<int>(entry.first)] = _units[static_cast<int>(entry.first)]->port();
        ++position;
    }
    pointUnits(configuration, ports);
    // Slaves run on the master's trigger.
    const int master = configuration.acuMaster().id();
    if (_units.count(master))
        for (const auto& entry : configuration.acus())
            if (entry.second.isSlave())
                _units[static_cast<int>(entry.first)]->followMaster(*_units[master]);
}

SimulatedRadar::SimulatedRadar(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                               std::vector<GPRSim::UnitSettings> settings)
    : _configuration(configuration), _units(*configuration, std::move(settings))
{
    _buffer.reset(new GPR::SweepBuffer(static_cast<int>(_configuration->channels().size()) * 1024));
    _radar.setLocalPort(0);
    _radar.setConfiguration(_configuration.get());
    _radar.setBuffer(_buffer.get());
}

SimulatedRadar::~SimulatedRadar()
{
    _radar.setConfiguration(nullptr);
    _radar.setBuffer(nullptr);
}

bool SimulatedRadar::connectAndConfigure()
{
    if (!_radar.openConnection()) {
        ADD_FAILURE() << "openConnection: " << _radar.lastError();
        return false;
    }
    const int rc = _radar.configureDevices();
    if (rc != 0) {
        ADD_FAILURE() << "configureDevices " << rc << ": " << _radar.lastError();
        return false;
    }
    return true;
}

std::size_t SimulatedRadar::receive(std::size_t count, const std::function<void(const GPR::Sweep&)>& check,
                                    int silences)
{
    std::size_t received = 0;
    while (received < count && silences > 0) {
        std::unique_ptr<GPR::Sweep> sweep(_buffer->pop());
        if (!sweep) {
            --silences;
            continue;
        }
        ++received;
        if (check)
            check(*sweep);
    }
    return received;
}

bool eventually(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace LinkTest
