#pragma once
// Runs an installed tool (CartConvert, cct, GeodSolve, projinfo, ...) with an
// argument vector through posix_spawnp, feeds it `input` on standard input and
// returns its standard output. No shell is involved.

#include <string>
#include <vector>

namespace GeoFrameTest {

// Throws std::runtime_error when the tool cannot be started or fails.
std::string runTool(const std::vector<std::string>& arguments, const std::string& input = std::string());

// White-space separated numbers of a text, in the C locale.
std::vector<double> parseNumbers(const std::string& text);

// Sets up GeoFrame's tables from the fixture folder, once per process.
void initTables(bool withTables = true);

// Releases GeoFrame's process-wide systems when the tests end, as a host
// does before it exits (once per process, whatever the number of calls).
void shutdownAtExit();

}  // namespace GeoFrameTest
