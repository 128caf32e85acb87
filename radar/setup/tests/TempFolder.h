#pragma once
// The shared temporary folder, and the fixtures of these tests.

#include <TestSupport/TempFolder.h>

#include <filesystem>
#include <string>

namespace RadarSetupTest {

using TestSupport::readAll;

class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("radarsetup") {}
};

inline std::string fixture(const std::string& name) { return std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/" + name; }

inline std::wstring wide(const std::filesystem::path& p) { return p.wstring(); }

}  // namespace RadarSetupTest
