#pragma once
// Small helpers to reach the diagnostic window behind a tool and to build a
// configuration without a file.

#include <DiagBridge/DiagnosticTool.h>
#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <VoltmereNET/SystemDiagnostic.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace DiagBridgeTest {

// The window of the one tool a test has made.
inline VoltmereNET::SystemDiagnostic* windowOfOnlyTool()
{
    const auto windows = VoltmereNET::SystemDiagnostic::live();
    EXPECT_EQ(windows.size(), 1u);
    return windows.empty() ? nullptr : windows.back();
}

// One unit, one antenna with one element pair, `channels` channels.
inline std::shared_ptr<RadarSetup::RadarConfiguration> smallConfiguration(const std::string& name, int channels = 1)
{
    auto configuration = std::make_shared<RadarSetup::RadarConfiguration>();
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    editor.setName(name);
    RadarSetup::ACU unit(1);
    unit.setIP("10.0.0.1");
    editor.addACU(unit);
    RadarSetup::Antenna antenna(1);
    antenna.setACU(1);
    antenna.setTXs({RadarSetup::RTX(1)});
    antenna.setRXs({RadarSetup::RTX(1)});
    editor.addAntenna(antenna);
    for (int id = 1; id <= channels; ++id) {
        RadarSetup::Channel channel(id, 1);
        channel.setTxSeq(1, 1);
        channel.setRxSeq(1, 1);
        editor.addChannel(channel);
    }
    return configuration;
}

}  // namespace DiagBridgeTest
