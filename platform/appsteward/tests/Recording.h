#pragma once
// An acquisition interface over the fake radar, programmed and ready to
// record into a temporary survey folder.

#include "TestRadar.h"

#include <AppSteward/AcquisitionInterface.h>

#include <gtest/gtest.h>

namespace AppStewardTest {

class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        configuration = loadLine3();
        ASSERT_TRUE(configuration) << RadarSetup::RadarConfigurationReader::lastError();
        ASSERT_FALSE(folder.path().empty());
        driver = new FakeDriver;
        acquisition.reset(new AppSteward::AcquisitionInterface(std::unique_ptr<AppSteward::RadarDriver>(driver)));
        acquisition->setRadarConfiguration(configuration);
        ASSERT_TRUE(acquisition->processing_init(folder.wide(), L"Survey", "Data"));
        ASSERT_TRUE(acquisition->system_initRadar(nullptr, nullptr, nullptr));
    }

    // Records `count` sweeps of every channel, interleaved as a unit sends them.
    void record(const Scene& scene, int count, bool pull = false)
    {
        ASSERT_TRUE(acquisition->system_startAcquisition(pull, 1000)) << acquisition->getLastError();
        for (int k = 0; k < count; ++k)
            for (int id : {1, 2, 3}) driver->queue(scene.sweep(id, k));
        acquisition->system_stopAcquisition();
    }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    TempFolder folder;
    FakeDriver* driver = nullptr;  // owned by the interface
    std::unique_ptr<AppSteward::AcquisitionInterface> acquisition;
};

}  // namespace AppStewardTest
