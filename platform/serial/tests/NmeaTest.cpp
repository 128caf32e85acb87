/*
 * Checks the NMEA reader in two layers: NmeaSentence::parse judges framing and checksum, then
 * parseGGA and parsePGNV judge the fields of a sentence that passed. Bodies are written without
 * "$" and checksum, which withChecksum adds. The record tests assert the parse first, so that a
 * refusal afterwards can only come from the record reader.
 */
#include <TestSupport/Nmea.h>

#include <SerialCommunication/NmeaSentence.h>

#include <gtest/gtest.h>

using SerialCommunication::GgaRecord;
using SerialCommunication::NmeaSentence;
using TestSupport::withChecksum;

namespace {

const std::string goodGga = "GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,";

}  // namespace

TEST(NmeaSentence, ChecksumAndFraming)
{
    struct Case {
        std::string line;
        bool valid;
    };
    std::string good = withChecksum(goodGga);
    std::string wrong = good;
    // Puts another valid hex digit in the last place, "1" for "0" and "0" for anything else, so
    // the line fails on the mismatch and not on its form.
    wrong[wrong.size() - 1] = wrong.back() == '0' ? '1' : '0';
    // The control character, over-long and empty-address lines carry a matching checksum, so the
    // checksum cannot be what refuses them. The long one comes to 124 characters: "$", 120
    // letters, "*" and two digits.
    const Case cases[] = {
        {good, true},
        {good + "\r\n", true},
        {"$" + goodGga, false},                    // no checksum
        {wrong, false},                             // wrong checksum
        {good.substr(1), false},                    // no "$"
        {withChecksum("GPGGA,12\x01,x"), false},    // control character
        {good.substr(0, good.size() - 2) + "G1", false},  // not hex
        {withChecksum(std::string(120, 'A')), false},     // longer than NMEA allows
        {withChecksum(",1,2"), false},              // empty address
    };
    for (const Case& c : cases) {
        NmeaSentence s;
        EXPECT_EQ(NmeaSentence::parse(c.line, s), c.valid) << c.line;
    }
    NmeaSentence s;
    ASSERT_TRUE(NmeaSentence::parse(good + "\r\n", s));
    EXPECT_EQ(s.address(), "GPGGA");
    // The address is not counted as a field, but the two empty fields behind the last commas are.
    EXPECT_EQ(s.fields().size(), 14u);
    EXPECT_EQ(s.text(), good);
}

TEST(NmeaSentence, Filter)
{
    NmeaSentence gga, gnGga, rmc, pgnv;
    ASSERT_TRUE(NmeaSentence::parse(withChecksum(goodGga), gga));
    // The new prefix changes the body, so the checksum is computed again. "GGA" has to match
    // behind either prefix, while "PGNV" is the whole address.
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("GN" + goodGga.substr(2)), gnGga));
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("GPRMC,123519,A,4807.038,N"), rmc));
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("PGNV,123519.00,10.0,20.0,1.5"), pgnv));
    EXPECT_TRUE(gga.matchesFilter("GGA"));
    EXPECT_TRUE(gnGga.matchesFilter("GGA"));
    EXPECT_FALSE(rmc.matchesFilter("GGA"));
    EXPECT_FALSE(pgnv.matchesFilter("GGA"));
    EXPECT_TRUE(pgnv.matchesFilter("PGNV"));
    EXPECT_FALSE(gga.matchesFilter("PGNV"));
    EXPECT_TRUE(rmc.matchesFilter(""));
}

TEST(GGA, ReadsAValidFix)
{
    NmeaSentence s;
    ASSERT_TRUE(NmeaSentence::parse(withChecksum(goodGga), s));
    GgaRecord r;
    ASSERT_TRUE(SerialCommunication::parseGGA(s, r));
    EXPECT_TRUE(r.hasPosition);
    // Degrees and minutes are run together in the field: 4807.038 is 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(r.latitude, 48.1173, 1e-9);
    EXPECT_NEAR(r.longitude, 11.516666666666667, 1e-9);
    EXPECT_EQ(r.quality, 4);
    EXPECT_EQ(r.satellites, 8);
    EXPECT_DOUBLE_EQ(r.hdop, 0.9);
    EXPECT_DOUBLE_EQ(r.altitude, 545.4);
    EXPECT_DOUBLE_EQ(r.utcSeconds, 12 * 3600 + 35 * 60 + 19);

    // South and west turn the sign: 3345.000,S is -(33 + 45 / 60) = -33.75. The geoid separation
    // is empty here and must not be required.
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("GPGGA,000001,3345.000,S,07030.000,W,1,05,1.2,10.0,M,,,,"), s));
    ASSERT_TRUE(SerialCommunication::parseGGA(s, r));
    EXPECT_NEAR(r.latitude, -33.75, 1e-12);
    EXPECT_NEAR(r.longitude, -70.5, 1e-12);
}

TEST(GGA, NoFixIsValidWithoutPosition)
{
    NmeaSentence s;
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("GPGGA,123519,,,,,0,00,,,M,,M,,"), s));
    GgaRecord r;
    ASSERT_TRUE(SerialCommunication::parseGGA(s, r));
    // With quality 0 an empty position is accepted, and hasPosition is how a caller can tell. The
    // same gap with quality 1 is refused in the next test.
    EXPECT_FALSE(r.hasPosition);
    EXPECT_EQ(r.quality, 0);
}

TEST(GGA, RefusesBadFields)
{
    const char* bodies[] = {
        "GPGGA,253519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",   // hour 25
        "GPGGA,123519,4867.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",   // 67 minutes
        "GPGGA,123519,9107.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",   // latitude 91
        "GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",   // hemisphere
        "GPGGA,123519,4807.038,N,18131.000,E,1,08,0.9,545.4,M,46.9,M,,",   // longitude 181
        "GPGGA,123519,4807.038,N,01131.000,E,9,08,0.9,545.4,M,46.9,M,,",   // quality 9
        "GPGGA,123519,4807.038,N,01131.000,E,1,x8,0.9,545.4,M,46.9,M,,",   // satellites
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,-1,545.4,M,46.9,M,,",    // negative HDOP
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,5a5.4,M,46.9,M,,",   // altitude
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,",        // fix without altitude
        "GPGGA,123519,,,,,1,08,0.9,545.4,M,46.9,M,,",                      // fix without position
        "GPGGA,123519,4807.038,N,01131.000,E,1,08",                        // too few fields
        "GPRMC,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",   // not GGA
    };
    for (const char* body : bodies) {
        NmeaSentence s;
        ASSERT_TRUE(NmeaSentence::parse(withChecksum(body), s)) << body;
        GgaRecord r;
        EXPECT_FALSE(SerialCommunication::parseGGA(s, r)) << body;
    }
}

TEST(PGNV, ReadsStationPositionAndRefusesBadNumbers)
{
    NmeaSentence s;
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("PGNV,101500.5,1234.5,-20.25,3.0"), s));
    SerialCommunication::PgnvRecord r;
    ASSERT_TRUE(SerialCommunication::parsePGNV(s, r));
    EXPECT_DOUBLE_EQ(r.easting, 1234.5);
    EXPECT_DOUBLE_EQ(r.northing, -20.25);
    // The field begins with a usable number, so a reader stopping at the first bad character would
    // take 12. The whole field has to be numeric.
    ASSERT_TRUE(NmeaSentence::parse(withChecksum("PGNV,101500.5,12x4.5,-20.25,3.0"), s));
    EXPECT_FALSE(SerialCommunication::parsePGNV(s, r));
}
