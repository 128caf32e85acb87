#pragma once
// The engine's parts on their own: a swath library of the three-channel
// fixture recording into a temporary survey folder, fed sweeps directly (no
// radar, no consumer thread).

#include "SwathLibrary.h"
#include "TestRadar.h"

#include <gtest/gtest.h>

namespace AppStewardTest {

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configuration) << RadarSetup::RadarConfigurationReader::lastError();
        library.setConfiguration(configuration);
        ASSERT_TRUE(library.init(folder.path(), "Survey", "Data")) << library.lastError();
    }
    bool begin(const AppSteward::Placement& placement = AppSteward::Placement())
    {
        return library.beginSwath(false, false, false, placement);
    }
    // Sweeps first .. end - 1 of the channels given.
    void feed(const Scene& scene, int first, int end, const std::vector<int>& channels = {1, 2, 3})
    {
        for (int k = first; k < end; ++k)
            for (int id : channels) library.addSweep(scene.sweep(id, k));
    }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = loadLine3();
    TempFolder folder;
    AppSteward::SwathLibrary library{true};
};

}  // namespace AppStewardTest
