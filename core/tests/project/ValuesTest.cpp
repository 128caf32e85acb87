// Project settings, propagation velocity and distance values.

#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/Distance.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/ViewParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace CoreRT;

TEST(PropagationVelocity, SettersClampConstructorKeeps)
{
    struct Case {
        const char* what;
        void (*apply)(PropagationVelocity&);
        double expected;
    } cases[] = {
        {"er 9", [](PropagationVelocity& v) { v.setByDielectricConstant(9); }, 1e8},
        {"er 1", [](PropagationVelocity& v) { v.setByDielectricConstant(1); }, 3e8},
        {"er 0.5 clamps", [](PropagationVelocity& v) { v.setByDielectricConstant(0.5); }, 3e8},
        {"er 1000 clamps", [](PropagationVelocity& v) { v.setByDielectricConstant(1000); }, 1e7},
        {"5e8 clamps", [](PropagationVelocity& v) { v.set(5e8); }, 3e8},
        {"0 clamps", [](PropagationVelocity& v) { v.set(0); }, 1e7},
        {"lower bound stays", [](PropagationVelocity& v) { v.set(1e7); }, 1e7},
        {"depth and time", [](PropagationVelocity& v) { v.setByDepthAndTime(1, 2e-8); }, 1e8},
    };
    for (const Case& k : cases) {
        PropagationVelocity v(1.2e8);
        k.apply(v);
        EXPECT_DOUBLE_EQ(v.asM_S(), k.expected) << k.what;
    }
    EXPECT_DOUBLE_EQ(PropagationVelocity(5e8).asM_S(), 5e8);

    PropagationVelocity v(1e8);
    EXPECT_DOUBLE_EQ(v.asCM_NS(), 10.0);
    EXPECT_DOUBLE_EQ(v.asDielectricConstant(), 9.0);
    EXPECT_DOUBLE_EQ(v.asDepth(2e-8), 1.0);
    EXPECT_DOUBLE_EQ(v.asTime(1.0), 2e-8);

    v.set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(v.asM_S())) << "not a number passes through";
}

TEST(ProjectSettings, DefaultsAndSerialLine)
{
    const ProjectSettings plain;
    EXPECT_TRUE(plain.serialPort().empty());
    EXPECT_EQ(plain.serialBaudRate(), 0);
    EXPECT_EQ(plain.serialBitStop(), 0);

    std::unique_ptr<ProjectSettings> defaults(ProjectSettings::defaultSettings());
    EXPECT_EQ(defaults->serialPort(), "COM1");
    EXPECT_EQ(defaults->serialBaudRate(), 9600);
    EXPECT_EQ(defaults->serialBitStop(), 1);
    EXPECT_EQ(defaults->serialByteSize(), 8);
    EXPECT_FALSE(defaults->serialLogEnabled());

    ProjectSettings s;
    s.setSerialStringFilter("$GPGGA");
    s.setConfigurationFilename("Arcada.xml");
    s.setSerialPortSettings("COM1", 4800, true);
    EXPECT_EQ(s.serialParity(), 0);
    EXPECT_EQ(s.serialBitStop(), 1);
    EXPECT_EQ(s.serialByteSize(), 8);
    EXPECT_EQ(s.serialFlowControl(), 0);
    EXPECT_TRUE(s.serialLogEnabled());
    EXPECT_EQ(s.positioningStringFilter(), "$GPGGA");
    const ProjectSettings copy = s;
    EXPECT_EQ(copy.configurationFilename(), "Arcada.xml");
    EXPECT_EQ(copy.serialBaudRate(), 4800);
}

TEST(DistanceValue, Converts)
{
    const DistanceValue metres(3.0, Distance::meters());
    const DistanceValue feet = metres.convertTo(Distance::feet());
    EXPECT_NEAR(feet.value(), 3.0 / 0.3048, 1e-12);
    EXPECT_EQ(feet.unit().symbol(), "ft");
    EXPECT_NEAR(feet.convertTo(Distance::meters()).value(), 3.0, 1e-12);
    EXPECT_NEAR(DistanceValue(2.5, Distance::kilometers()).convertTo(Distance::centimeters()).value(), 250000.0,
                1e-6);
}

TEST(CoordinateConverter, WithoutEngineAnswersFalse)
{
    const CoordinateConverter converter(nullptr);
    double easting = 1.5, northing = 2.5;
    float x = 3.5f;
    EXPECT_FALSE(converter.getUTMCoords(123456.789, 1.0, easting, northing));
    EXPECT_FALSE(converter.getMaxX(1, x));
    EXPECT_FALSE(converter.getXFromSweep(1, 10, x));
    EXPECT_EQ(easting, 1.5);
    EXPECT_EQ(northing, 2.5);
    EXPECT_EQ(x, 3.5f);

    const ViewParameters defaults;
    EXPECT_EQ(defaults.minimum, -1.0);
    EXPECT_EQ(defaults.maximum, 1.0);
}
