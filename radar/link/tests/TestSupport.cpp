/*
 * Loads configuration fixtures, turns test data into bytes and captures the debug log for the link
 * tests. The capture installs a logger that writes into its own stream, and lines() later cuts
 * that text at the time stamps. The logger is process-wide, so captures do not nest: the end of
 * one removes whichever logger is installed.
 */
#include "TestSupport.h"

#include <RadarSetup/RadarConfigurationReader.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace LinkTest {

std::shared_ptr<RadarSetup::RadarConfiguration> loadFixture(const std::string& name)
{
    const std::string path = std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/" + name;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    const bool ok = RadarSetup::RadarConfigurationReader::read(std::wstring(path.begin(), path.end()), configuration);
    // The failure is not fatal, so the caller still gets the pointer, which may be null.
    EXPECT_TRUE(ok) << name << ": " << RadarSetup::RadarConfigurationReader::lastError();
    return configuration;
}

std::string hexBytes(const std::string& hex)
{
    std::string out;
    std::istringstream in(hex);
    std::string word;
    // Words are split at white space and read as base 16, so "0D 0A" gives the bytes 13 and 10.
    while (in >> word)
        out.push_back(static_cast<char>(std::strtoul(word.c_str(), nullptr, 16)));
    return out;
}

std::vector<char> bytes(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

std::vector<char> bytes(std::initializer_list<int> values)
{
    std::vector<char> out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

Listing listing(const GPR::CommandList& commands)
{
    Listing out;
    for (const GPR::DeviceCommand& command : commands)
        out.emplace_back(command.id, std::string(command.bytes.begin(), command.bytes.end()));
    return out;
}

LogCapture::LogCapture(int level)
{
    GPR::setDebugLogger(std::make_shared<GPR::Logger>("DefaultLog", level, false, &_out));
}

// The logger writes into _out, so it is taken out here, before the members are destroyed.
LogCapture::~LogCapture() { GPR::setDebugLogger(nullptr); }

namespace {

// "-HH:MM:SS.mmm " at position at.
bool stampAt(const std::string& text, std::size_t at)
{
    // The length is tested first, which keeps the indexing below within the text.
    return at + 14 <= text.size() && text[at] == '-' && text[at + 3] == ':' && text[at + 6] == ':' &&
           text[at + 9] == '.' && text[at + 13] == ' ';
}

}  // namespace

std::vector<std::string> LogCapture::lines() const
{
    // A message may hold line ends itself: a line starts only at a time stamp.
    std::string all = _out.str();
    // Takes off one line end only, so a message that ends in its own keeps it.
    if (!all.empty() && all.back() == '\n')
        all.pop_back();
    std::vector<std::string> out;
    std::size_t begin = 0;
    for (std::size_t k = 0; k <= all.size(); ++k) {
        // The end of the text counts as a line end too, or the last line would be lost. For a
        // stamped "DEB: a" starting at 0, the line end is at 20 and 20 - 0 - 14 leaves its 6
        // characters.
        if (k == all.size() || (all[k] == '\n' && stampAt(all, k + 1))) {
            if (k > begin)
                out.push_back(stampAt(all, begin) ? all.substr(begin + 14, k - begin - 14) : all.substr(begin, k - begin));
            begin = k + 1;
        }
    }
    return out;
}

}  // namespace LinkTest
