#pragma once
// GeoFrame's tables once per process, the tools run without a shell, and
// small surfaces of the kit.

#include <GeoFrame/SpatialReferenceSystem.h>

#include <functional>
#include <string>
#include <vector>

namespace BridgeTest {

// A UTM 32N place near the central meridian for the small fixtures.
constexpr double kE = 500000.0;
constexpr double kN = 5000000.0;

void initTables();

// The tool's standard output as numbers; fails the test when it does not run.
std::vector<double> runNumbers(const std::vector<std::string>& arguments, const std::string& input);

// The wide message of the ShapeBridgeException that `run` throws; "accepted"
// when it throws none.
std::wstring messageOf(const std::function<void()>& run);

QRN::GeoFrame::SpatialReferenceSystem utm32();
QRN::GeoFrame::SpatialReferenceSystem geographic();

}  // namespace BridgeTest
