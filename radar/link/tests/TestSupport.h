#pragma once
// Fixtures and byte helpers shared by the radar link tests.

#include <RadarLink/DeviceCommand.h>
#include <RadarLink/Logger.h>

#include <RadarSetup/RadarConfiguration.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace LinkTest {

// A configuration read from tests/fixtures/<name>; fails the test when the
// reader refuses it.
std::shared_ptr<RadarSetup::RadarConfiguration> loadFixture(const std::string& name);

// "02 02 42" -> the three bytes.
std::string hexBytes(const std::string& hex);
std::vector<char> bytes(const std::string& text);
std::vector<char> bytes(std::initializer_list<int> values);

// A command list as (id, payload) pairs, for comparing with tables.
typedef std::vector<std::pair<int, std::string>> Listing;
Listing listing(const GPR::CommandList& commands);

// Captures the process-wide debug log at the highest level while it lives.
class LogCapture {
public:
    explicit LogCapture(int level = 8);
    ~LogCapture();
    std::string text() const { return _out.str(); }
    // The lines, without the time stamp: "LEV: text".
    std::vector<std::string> lines() const;

private:
    std::ostringstream _out;
};

}  // namespace LinkTest
