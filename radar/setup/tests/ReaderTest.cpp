// Reading configuration and antenna files, and every failure text.

#include "TempFolder.h"

#include <RadarSetup/CustomRadarConfiguration.h>
#include <RadarSetup/RadarConfigurationReader.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

using namespace RadarSetup;
using namespace RadarSetupTest;

namespace {

// Two units, two antennas of one embedded type, two channels.
const char* const kMinimal = R"(<RadarConfiguration Version="2" Name="Mini" Type="FLUVIO">
  <Radar>
    <ACUs Count="2">
      <ACU Id="1" Type="2" IP_Addr="10.0.0.1" Port="5000"/>
      <ACU Id="2" Type="3" IP_Addr="10.0.0.2" Port="6000"/>
    </ACUs>
    <Antennas Count="2">
      <Antenna Id="1" Type="A" AcuId="1" Orientation="0" xyz="0;0;0"/>
      <Antenna Id="2" Type="A" AcuId="2" Orientation="0" xyz="0;1;0"/>
    </Antennas>
    <Channels Count="2">
      <Channel Id="1" AcuId="1" TX="1;1" RX="1;1"/>
      <Channel Id="2" AcuId="2" TX="2;1" RX="2;1"/>
    </Channels>
    <Encoders Count="1"><Encoder XStep="0.01"/></Encoders>
    <GPSs Count="1"><GPS Type="3" xyz="0;0;1"/></GPSs>
  </Radar>
  <AntennaTypes>
    <AntennaType Type="A" MUXType="2" Width="0.5" Height="0.5">
      <TXGroup Count="1"><TX Id="1" Frequency="600" xy="0;0"/></TXGroup>
      <RXGroup Count="1"><RX Id="1" Frequency="600" xy="0.1;0"/></RXGroup>
    </AntennaType>
  </AntennaTypes>
</RadarConfiguration>
)";

// Every occurrence of `from` becomes `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // A pattern that is absent would leave the text unchanged and the case would test nothing. The
    // check reports this but does not stop the function.
    EXPECT_NE(text.find(from), std::string::npos) << "fixture lacks: " << from;
    // The search resumes behind the inserted text, so a replacement may contain its own pattern,
    // as when "</Radar>" becomes "</Radar><Custom>...". The pattern must not be empty, or the loop
    // would find a match forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The emptiness test has to come first, because back() on an empty string is undefined. An actual
// text shorter than the wanted start is cut at its own end by substr, so it fails the comparison
// without throwing.
void expectError(const std::string& actual, const std::string& expected)
{
    // A trailing '*' asks for the start of the text only.
    if (!expected.empty() && expected.back() == '*')
        EXPECT_EQ(actual.substr(0, expected.size() - 1), expected.substr(0, expected.size() - 1)) << actual;
    else
        EXPECT_EQ(actual, expected);
}

// Holds what one read produced. The pointer starts out null, so after a failed read a null shows
// that the reader did not touch it.
struct ReadResult {
    bool ok;
    std::shared_ptr<RadarConfiguration> configuration;
    // Can hold a text although ok is true, as SectionsThatDoNotFailTheRead shows.
    std::string error;
};

ReadResult readFile(const std::filesystem::path& file)
{
    ReadResult r;
    r.ok = RadarConfigurationReader::read(wide(file), r.configuration);
    // The text belongs to the reader class and not to one call, so it is copied before another
    // read can replace it.
    r.error = RadarConfigurationReader::lastError();
    return r;
}

// The folder object lives until readFile has returned, so the file is in place for the whole read.
// The result keeps no path to it.
ReadResult readText(const std::string& xml)
{
    TempFolder folder;
    return readFile(folder.write("cfg.xml", xml));
}

}  // namespace

// Follows one file from its units through antennas, channels and overrides to the derived values.
// Those have to be worked out after the overrides are in place, as the sampling times at the end
// rest on the overridden sample count.
TEST(Reader, FixtureWithAntennaFilesAndCustomSection)
{
    const ReadResult r = readFile(fixture("TwoUnits.xml"));
    ASSERT_TRUE(r.ok) << r.error;
    const RadarConfiguration& c = *r.configuration;

    EXPECT_EQ(c.name(), "TwoUnits");
    EXPECT_EQ(c.configurationType(), RadarConfiguration::KVR);
    ASSERT_TRUE(c.isCustom());
    // The cast gives null for a plain configuration, so the assertion below has to stand before
    // the first use of the pointer. It also covers the base, which is read further down.
    const auto custom = std::dynamic_pointer_cast<CustomRadarConfiguration>(r.configuration);
    ASSERT_TRUE(custom && custom->base());
    // Each override has its own flag. Samples and encoder step are replaced here, while the
    // encoder stack still comes from the base.
    EXPECT_TRUE(custom->isSamplesOverridden());
    EXPECT_TRUE(custom->isEncoderStepOverridden());
    EXPECT_FALSE(custom->isEncoderStackOverridden());

    // Units: differing addresses keep their ports.
    const ACU u1 = c.acu(1), u2 = c.acu(2);
    EXPECT_EQ(u1.type(), 3);
    EXPECT_EQ(u1.port(), 5000u);
    EXPECT_EQ(u2.port(), 5001u);
    EXPECT_EQ(u1.syncDelay(), 500) << "hexadecimal value";
    EXPECT_EQ(u1.shortUDWait(), 250) << "default";
    EXPECT_EQ(u2.shortUDWait(), 300);
    EXPECT_TRUE(u1.isInterleaving());
    EXPECT_TRUE(u1.isInternalMuxEnabled());
    EXPECT_TRUE(u2.isSlave());
    EXPECT_FLOAT_EQ(u2.ddsRxPhase(), -2.25f);
    EXPECT_EQ(u2.getAudioDivisor(), 2);
    EXPECT_EQ(c.acuMaster().id(), 1);

    // Antennas from files.
    const Antenna a3 = c.antenna(3);
    EXPECT_EQ(a3.type(), "200_D");
    EXPECT_EQ(a3.muxType(), 2u);
    EXPECT_FLOAT_EQ(a3.width(), 0.8f);
    EXPECT_FLOAT_EQ(a3.orientation(), 90.f);
    ASSERT_EQ(c.antenna(1).rxs().size(), 2u);
    EXPECT_EQ(c.antenna(1).rxs()[0].id(), 1) << "elements in id order";
    EXPECT_EQ(c.muxType(1), 1);
    EXPECT_EQ(c.muxType(2), 2);

    // Channels: positions, bistatic flags, interleaving, overrides.
    const Channel ch3 = c.channel(3), ch4 = c.channel(4);
    EXPECT_NEAR(ch3.xPos(), 0.f, 1e-6);
    EXPECT_NEAR(ch3.yPos(), 0.1f, 1e-6);
    EXPECT_NEAR(ch3.zPos(), 0.05f, 1e-6);
    EXPECT_TRUE(ch3.isBistatic());
    EXPECT_FALSE(c.channel(1).isBistatic());
    EXPECT_NEAR(ch4.xPos(), -0.5f, 1e-6);
    EXPECT_NEAR(ch4.yPos(), 0.f, 1e-6);
    EXPECT_TRUE(ch4.isBistatic());
    EXPECT_FALSE(ch4.enabled());
    EXPECT_TRUE(c.channel(2).slave_interleaving());
    EXPECT_FALSE(c.channel(2).master_interleaving());
    EXPECT_TRUE(c.channel(1).master_interleaving());
    // The sample override reaches all channels, including channel 4, which is disabled. It lives
    // in the outer configuration only.
    for (const auto& entry : c.channels())
        EXPECT_EQ(entry.second.samples(), 1024);
    EXPECT_EQ(custom->base()->channel(3).samples(), 256) << "the base keeps the file's value";

    // Arrays and extents.
    ASSERT_EQ(c.arrays().size(), 2u);
    EXPECT_EQ(c.array(1).name(), "600 HH");
    // Channel 3 stands before channel 2 because the list follows y, not the id.
    EXPECT_EQ(c.array(1).channelsID(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(c.array(2).name(), "200 VV");
    EXPECT_NEAR(c.arrayWidth(1), 0.5f, 1e-6);
    float width = 0, length = 0;
    c.size(width, length);
    EXPECT_NEAR(width, 1.25f, 1e-5);
    EXPECT_NEAR(length, 0.8f, 1e-5);
    EXPECT_TRUE(custom->base()->arrays().empty()) << "the base keeps no derived data";

    // Encoder, GPS, derived speed.
    EXPECT_FLOAT_EQ(c.encoder().step(), 0.01f);
    EXPECT_FALSE(c.encoder().isClockwise());
    EXPECT_TRUE(c.gps().isValid());
    EXPECT_FALSE(c.gps().isEnabled());
    EXPECT_EQ(c.gps().type(), 1u);
    // Both times use the overridden 1024 samples: (2.56 + 0.1) x 4 = 10.64 for unit 1 and (5.12 +
    // 0.12) x 4 = 20.96 for unit 2.
    EXPECT_FLOAT_EQ(c.samplingTime(1), (1024.f / 400.f + 0.1f) * 2.f * 2.f);
    EXPECT_FLOAT_EQ(c.samplingTime(2), (1024.f / 200.f + 0.12f) * 4.f);
    // Unit 1 has the shorter time and therefore sets the speed: 0.02 / 10.64 x 1000 is about 1.88.
    const float t = c.samplingTime(1);
    EXPECT_FLOAT_EQ(c.maxDataSpeed(), (2 * 0.01f) / t * 1000.f);
}

// Each case makes one edit to the minimal file and names the text it leads to. Count decides how
// many elements are looked up, with ids from 1 up to Count. A Count of 3 over two units thus fails
// on the id, while a Count that is missing, zero or negative reads as an empty section. A Count
// that is no number ends in the general text instead.
TEST(Reader, FailureTexts)
{
    struct Case {
        const char* what;
        // Has to occur in kMinimal, and each occurrence is changed. "ACUs" renames the opening and
        // the closing tag, so the XML stays well formed and the section check answers.
        // "<RadarConfiguration Version" hits only the opening tag, so the parser fails first. The
        // "IP" in the unit flag case keeps the GPS, which also has type 3, out of the edit.
        const char* from;
        const char* to;
        const char* error;  // the whole text, or its start when it ends with '*'
    } cases[] = {
        {"wrong root", "RadarConfiguration", "Configuration", "File not valid"},
        {"mismatched root", "<RadarConfiguration Version", "<Configuration Version", "Unknown error: *"},
        {"missing name", " Name=\"Mini\"", "", "Invalid Configuration Name"},
        {"missing version", "Version=\"2\" ", "", "Unknown Configuration Version"},
        {"version 3", "Version=\"2\"", "Version=\"3\"", "File version not supported"},
        {"malformed", "<Radar>", "<Radar", "Unknown error: *"},
        {"no units", "<ACUs Count=\"2\">", "<ACUs Count=\"0\">", "No ACUs"},
        {"unit count missing", "<ACUs Count=\"2\">", "<ACUs>", "No ACUs"},
        {"unit count not a number", "<ACUs Count=\"2\">", "<ACUs Count=\"two\">", "Unknown error: *"},
        {"units node", "ACUs", "Units", "Invalid ACUs Node"},
        {"unit 3 missing", "<ACUs Count=\"2\">", "<ACUs Count=\"3\">", "Invalid ACU Id"},
        {"unit port", "Port=\"5000\"", "Port=\"50x0\"", "Error reading ACU: 1"},
        {"unit port beyond 32 bits", "Port=\"6000\"", "Port=\"99999999999\"", "Error reading ACU: 2"},
        {"unit flag", "Type=\"3\" IP", "Type=\"3\" Slave=\"perhaps\" IP", "Error reading ACU: 2"},
        {"antennas node", "Antennas", "Aerials", "Invalid Antennas Node"},
        {"no antennas", "<Antennas Count=\"2\">", "<Antennas Count=\"0\">", "No Antennas"},
        {"antenna 2 missing", "<Antenna Id=\"2\"", "<Antenna Id=\"7\"", "Invalid Antenna Id"},
        {"antenna unit missing", "AcuId=\"2\" Orientation", "Orientation", "Error reading Antenna: 2"},
        {"antenna orientation", "AcuId=\"1\" Orientation=\"0\"", "AcuId=\"1\" Orientation=\"east\"",
         "Error reading Antenna: 1"},
        {"antenna type missing", "Type=\"A\" AcuId=\"2\"", "Type=\"B\" AcuId=\"2\"", "Missing antenna type"},
        {"TX group short", "<TXGroup Count=\"1\">", "<TXGroup Count=\"3\">", "Error reading TXs"},
        {"RX group short", "<RXGroup Count=\"1\">", "<RXGroup Count=\"2\">", "Error reading RXs"},
        {"channels node", "Channels", "Lines", "Invalid Channels Node"},
        {"no channels", "<Channels Count=\"2\">", "<Channels Count=\"-1\">", "No Channels"},
        {"channel 2 missing", "<Channel Id=\"2\"", "<Channel Id=\"20\"", "Invalid Channel Id"},
        {"channel unit missing", "<Channel Id=\"1\" AcuId=\"1\"", "<Channel Id=\"1\"", "Error reading Channel: 1"},
        {"channel samples", "TX=\"2;1\"", "Samples=\"many\" TX=\"2;1\"", "Error reading Channel: 2"},
        {"channel antenna", "TX=\"2;1\"", "TX=\"9;1\"", "Error in channels antenna reference"},
        {"channel element", "RX=\"2;1\"", "RX=\"2;5\"", "Error in channels antenna reference"},
        {"encoders node", "<Encoders Count=\"1\"><Encoder XStep=\"0.01\"/></Encoders>", "",
         "Invalid Encoders Node"},
        {"no encoder", "<Encoder XStep=\"0.01\"/>", "", "No Encoder"},
        {"encoder step", "XStep=\"0.01\"", "XStep=\"fast\"", "Error reading Encoder"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The edit starts from the untouched minimal text in each round, so cases do not build on
        // one another and can be reordered.
        const ReadResult r = readText(replaced(kMinimal, k.from, k.to));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.configuration) << "the caller's pointer stays as it was";
        expectError(r.error, k.error);
    }
}

// The GPS and custom sections are optional: a problem there leaves its text behind while the read
// returns true. The return value alone therefore tells whether a read worked, and a text that is
// not empty does not mean failure.
TEST(Reader, SectionsThatDoNotFailTheRead)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"no GPS section", "<GPSs Count=\"1\"><GPS Type=\"3\" xyz=\"0;0;1\"/></GPSs>", "", "Invalid GPSs Node"},
        {"no GPS", "<GPS Type=\"3\" xyz=\"0;0;1\"/>", "", "No GPS"},
        {"bad GPS", "<GPS Type=\"3\"", "<GPS Type=\"gps\"", "Error reading GPS"},
        {"bad custom", "</Radar>", "</Radar><Custom><Samples/></Custom>", "Error reading Custom Node"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const ReadResult r = readText(replaced(kMinimal, k.from, k.to));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.error, k.error);
    }

    // The configuration is delivered without its GPS, and only the valid flag shows that it is
    // missing.
    const ReadResult noGps = readText(replaced(kMinimal, "<GPS Type=\"3\" xyz=\"0;0;1\"/>", ""));
    ASSERT_TRUE(noGps.ok);
    EXPECT_FALSE(noGps.configuration->gps().isValid());

    // A custom section that cannot be read still makes the result a custom configuration, so
    // isCustom() says that the section was there, not that its overrides were understood.
    const ReadResult badCustom = readText(replaced(kMinimal, "</Radar>", "</Radar><Custom><Samples/></Custom>"));
    ASSERT_TRUE(badCustom.ok);
    EXPECT_TRUE(badCustom.configuration->isCustom());
}

TEST(Reader, AntennaFailureTextSurvivesLaterAntennas)
{
    // Antenna 1 fails, antenna 2 reads well: the section fails with antenna 1's text.
    const ReadResult r = readText(replaced(kMinimal, "AcuId=\"1\" Orientation=\"0\"", "AcuId=\"1\" Orientation=\"x\""));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Error reading Antenna: 1");
}

TEST(Reader, Values)
{
    // Version with a fraction, no Type, shared address, 16-bit truncation,
    // integer booleans, a dotted antenna type name.
    std::string xml = replaced(kMinimal, "Version=\"2\" Name=\"Mini\" Type=\"FLUVIO\"", "Version=\"2.5\" Name=\"Mini\"");
    xml = replaced(xml, "IP_Addr=\"10.0.0.2\" Port=\"6000\"",
                   "IP_Addr=\"10.0.0.1\" Port=\"9000\" Delay_ns=\"70000\" Interleaving=\"1\" InternalMux=\"OFF\"");
    // Changes both antennas and the embedded type together, so the references still resolve.
    xml = replaced(xml, "Type=\"A\"", "Type=\"1.5.GHz\"");
    const ReadResult r = readText(xml);
    ASSERT_TRUE(r.ok) << r.error;
    const RadarConfiguration& c = *r.configuration;
    // Type was removed along with the edit of the version, so this is the default. The version 2.5
    // passes, while FailureTexts has 3 refused.
    EXPECT_EQ(c.configurationType(), RadarConfiguration::FLUVIO);
    EXPECT_EQ(c.acu(1).port(), 5000u);
    // The port 9000 written for unit 2 is dropped. It gets the port of the first unit at that
    // address plus one.
    EXPECT_EQ(c.acu(2).port(), 5001u) << "units at one address get consecutive ports";
    // Only the low 16 bits are kept: 70000 - 65536 = 4464. The read does not fail on the larger
    // number.
    EXPECT_EQ(c.acu(2).syncDelay(), 70000 & 0xFFFF);
    EXPECT_TRUE(c.acu(2).isInterleaving());
    EXPECT_FALSE(c.acu(2).isInternalMuxEnabled());
    // From here on most attributes are absent from the file, and the expected numbers are the
    // reader's defaults. Changing one of them changes the meaning of files that leave the
    // attribute out.
    EXPECT_EQ(c.acu(1).syncDelay(), 400) << "default";
    EXPECT_EQ(c.acu(1).sosTime(), 100);
    EXPECT_EQ(c.acu(1).hwStacking(), 1);
    EXPECT_FLOAT_EQ(c.acu(1).prf(), 400.f);
    EXPECT_EQ(c.channel(1).samples(), 512);
    EXPECT_EQ(c.channel(1).range(), 64);
    EXPECT_EQ(c.channel(1).encoderStack(), 1);
    EXPECT_TRUE(c.channel(1).enabled());
    // The name is kept whole. Nothing behind a dot may be cut off as if it were a file extension.
    EXPECT_EQ(c.antenna(1).type(), "1.5.GHz");
    EXPECT_EQ(c.antenna(1).tx(1).frequency(), 600u);
    EXPECT_TRUE(c.encoder().isBidirectional());
    EXPECT_FLOAT_EQ(c.encoder().xPosition(), 1.f);
    EXPECT_EQ(c.gps().type(), 3u);
    EXPECT_FLOAT_EQ(c.gps().zPosition(), 1.f);
}

// A number beyond a float's range would be stored as an
// infinity that the writer cannot write back: it reads as the default.
TEST(Reader, RealsBeyondAFloatReadAsTheDefault)
{
    // The numbers in this test fit a double but not a float, whose limit is about 3.4e38. Each
    // coordinate is judged by itself, so the 1 in the middle has to survive between two that fall
    // back.
    std::string xml = replaced(kMinimal, "xyz=\"0;1;0\"", "xyz=\"5e111;1;-1e39\"");
    xml = replaced(xml, "IP_Addr=\"10.0.0.1\" Port=\"5000\"", "IP_Addr=\"10.0.0.1\" Port=\"5000\" PRF=\"1e300\" ADF=\"-1e39\"");
    // This value lies only just past the limit, unlike the far larger ones above.
    xml = replaced(xml, "<GPS Type=\"3\" xyz=\"0;0;1\"/>", "<GPS Type=\"3\" xyz=\"0;0;-3.5e38\"/>");
    xml = replaced(xml, "<Encoder XStep=\"0.01\"/>", "<Encoder XStep=\"1e40\"/>");
    const ReadResult r = readText(xml);
    ASSERT_TRUE(r.ok) << r.error;
    const RadarConfiguration& c = *r.configuration;
    EXPECT_EQ(c.antenna(2).xPosition(), 0.f);
    EXPECT_EQ(c.antenna(2).yPosition(), 1.f);
    EXPECT_EQ(c.antenna(2).zPosition(), 0.f);
    // Falling back means the default of the attribute, which is 400 for PRF and ADF but 0 for
    // coordinates and the encoder step.
    EXPECT_EQ(c.acu(1).prf(), 400.f);
    EXPECT_EQ(c.acu(1).adf(), 400.f);
    EXPECT_EQ(c.gps().zPosition(), 0.f);
    EXPECT_EQ(c.encoder().step(), 0.f);
}

TEST(Reader, ThreeUnitsAtOneAddress)
{
    // Count has to grow with the added unit, since a unit with an id beyond Count would not be
    // looked up.
    std::string xml = replaced(kMinimal, "<ACUs Count=\"2\">", "<ACUs Count=\"3\">");
    xml = replaced(xml, "IP_Addr=\"10.0.0.1\" Port=\"5000\"", "IP_Addr=\"10.0.0.5\" Port=\"5000\"");
    xml = replaced(xml, "IP_Addr=\"10.0.0.2\" Port=\"6000\"/>",
                   "IP_Addr=\"10.0.0.5\" Port=\"7000\"/><ACU Id=\"3\" IP_Addr=\"10.0.0.5\" Port=\"9000\"/>");
    const ReadResult r = readText(xml);
    ASSERT_TRUE(r.ok) << r.error;
    // The first unit at an address sets the base port and each further one adds 1, giving 5000,
    // 5001 and 5002. The 7000 and 9000 in the file are ignored.
    EXPECT_EQ(r.configuration->acu(1).port(), 5000u);
    EXPECT_EQ(r.configuration->acu(2).port(), 5001u);
    EXPECT_EQ(r.configuration->acu(3).port(), 5002u);
}

TEST(Reader, ElementsFoundByIdInAnyOrder)
{
    // Channels listed backwards with a stray copy of Id 1 after the first:
    // each Id names its first element, wherever it stands.
    std::string xml = replaced(kMinimal,
                               "<Channel Id=\"1\" AcuId=\"1\" TX=\"1;1\" RX=\"1;1\"/>\n"
                               "      <Channel Id=\"2\" AcuId=\"2\" TX=\"2;1\" RX=\"2;1\"/>",
                               "<Channel Id=\"2\" AcuId=\"2\" TX=\"2;1\" RX=\"2;1\" Samples=\"256\"/>\n"
                               "      <!-- a comment between -->\n"
                               "      <Channel Id=\"1\" AcuId=\"1\" TX=\"1;1\" RX=\"1;1\" Samples=\"128\"/>\n"
                               "      <Channel Id=\"1\" AcuId=\"2\" TX=\"1;1\" RX=\"1;1\" Samples=\"64\"/>");
    // Puts an RX element with the same id in front of the TX element inside the TX group. A search
    // by id alone would stop there and report a frequency of 1.
    xml = replaced(xml, "<TX Id=\"1\" Frequency=\"600\" xy=\"0;0\"/>",
                   "<RX Id=\"1\" Frequency=\"1\"/><TX Id=\"1\" Frequency=\"600\" xy=\"0;0\"/>");
    const ReadResult r = readText(xml);
    ASSERT_TRUE(r.ok) << r.error;
    // The first element with id 1 wins: 128 samples and unit 1, not the 64 samples and unit 2 of
    // the copy behind it.
    EXPECT_EQ(r.configuration->channel(1).samples(), 128);
    EXPECT_EQ(r.configuration->channel(1).acuID(), 1);
    EXPECT_EQ(r.configuration->channel(2).samples(), 256);
    EXPECT_EQ(r.configuration->antenna(1).tx(1).frequency(), 600u) << "an element of the other group is no TX";
}

TEST(Reader, MissingFileAndEmptyPath)
{
    // Unlike in the other failure tests the pointer starts out filled. Comparing it with its copy
    // at the end shows that neither failure replaced or cleared the object.
    std::shared_ptr<RadarConfiguration> keep = std::make_shared<RadarConfiguration>();
    auto before = keep;
    // An empty path has a text of its own and is not reported as a file that could not be opened.
    EXPECT_FALSE(RadarConfigurationReader::read(L"", keep));
    EXPECT_EQ(RadarConfigurationReader::lastError(), "Invalid file name");
    EXPECT_FALSE(RadarConfigurationReader::read(L"/nonexistent/folder/cfg.xml", keep));
    EXPECT_EQ(RadarConfigurationReader::lastError(), "Error opening file /nonexistent/folder/cfg.xml");
    EXPECT_EQ(keep, before);
}

namespace {

// The minimal configuration without embedded types: antennas come from files.
std::string withoutTypes()
{
    std::string xml = kMinimal;
    // The cut starts at the indentation of the opening tag and ends behind the newline of the
    // closing one, so whole lines disappear. Neither search is checked, so both strings have to
    // match the layout of kMinimal.
    const std::size_t from = xml.find("  <AntennaTypes>");
    const std::size_t to = xml.find("</AntennaTypes>") + std::string("</AntennaTypes>\n").size();
    xml.erase(from, to - from);
    return xml;
}

// The values differ from the embedded type: mux type 3 instead of 2, 400 instead of 600, and a
// height of 0.75 instead of 0.5. The expectations can thus tell which source an antenna was built
// from.
const char* const kAntennaFile = R"(<AntennaConfiguration Name="A" Version="2">
  <Antenna MUXType="3" Width="0.25" Height="0.75">
    <TXGroup Count="1"><TX Id="1" Frequency="400" Orientation="90" xy="0;0"/></TXGroup>
    <RXGroup Count="1"><RX Id="1" Frequency="400" Orientation="90" xy="0.2;0"/></RXGroup>
  </Antenna>
</AntennaConfiguration>
)";

}  // namespace

TEST(Reader, AntennaFiles)
{
    TempFolder folder;
    // An antenna type without an embedded definition is looked up as Antennas/<type>.xml next to
    // the configuration file. This one file serves both antennas.
    const auto cfg = folder.write("cfg.xml", withoutTypes());
    folder.write("Antennas/A.xml", kAntennaFile);
    const ReadResult good = readFile(cfg);
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.configuration->antenna(2).muxType(), 3u);
    EXPECT_FLOAT_EQ(good.configuration->antenna(2).height(), 0.75f);
    // The name comes from the frequency 400 and the orientation of 90 degrees in the antenna file.
    EXPECT_EQ(good.configuration->array(1).name(), "400 VV");

    // The edits apply to the antenna file while the configuration stays valid, so each text comes
    // from loading the antenna. The Name inside the file has to equal the type that led to it: a B
    // inside A.xml is refused.
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"mismatched root", "<AntennaConfiguration Name", "<Antennas Name", "Unknown error: *"},
        {"other root", "AntennaConfiguration", "Antennas", "Antenna file not valid"},
        {"name", "Name=\"A\" ", "", "Invalid Antenna Name"},
        {"version missing", " Version=\"2\"", "", "Unknown Antenna Version"},
        {"version 1", "Version=\"2\"", "Version=\"1\"", "Antenna file not supported"},
        {"name differs", "Name=\"A\"", "Name=\"B\"", "Antenna name not valid"},
        {"no antenna", "Antenna>", "Antennae>", "Antenna file not valid"},
        {"TX short", "<TXGroup Count=\"1\">", "<TXGroup Count=\"2\">", "Error reading antenna TXs"},
        {"RX short", "<RXGroup Count=\"1\">", "<RXGroup Count=\"4\">", "Error reading antenna RXs"},
        {"malformed", "</Antenna>", "</Antena>", "Unknown error: *"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string text = kAntennaFile;
        // This case needs two edits. "Antenna>" matches only the closing tag, because the opening
        // one carries attributes. Renaming one of the two would end in a parser error before the
        // search for the antenna began.
        if (std::string(k.what) == "no antenna")
            text = replaced(text, "<Antenna MUXType", "<Antennae MUXType");
        // Overwrites the same file after a good read has already used it. The expected failures
        // depend on the reader going back to the disk each time instead of reusing an antenna
        // loaded earlier.
        folder.write("Antennas/A.xml", replaced(text, k.from, k.to));
        const ReadResult r = readFile(cfg);
        EXPECT_FALSE(r.ok);
        expectError(r.error, k.error);
    }

    // With the file gone the text names the full path, which shows that the folder of the
    // configuration file was put in front.
    std::filesystem::remove(folder.dir() / "Antennas/A.xml");
    const ReadResult missing = readFile(cfg);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "Error opening file " + (folder.dir() / "Antennas/A.xml").string());
}

TEST(Reader, AntennaTypesNeverLeaveTheAntennasFolder)
{
    TempFolder folder;
    folder.write("Antennas/A.xml", kAntennaFile);
    // A file the type would reach outside the folder.
    folder.write("evil.xml", replaced(kAntennaFile, "Name=\"A\"", "Name=\"../evil\""));
    // The names cover a step to the parent, a subfolder, the parent alone and a backslash, which
    // separates folders on Windows.
    for (const char* type : {"../evil", "sub/A", "..", "a\\b"}) {
        SCOPED_TRACE(type);
        std::string xml = withoutTypes();
        // Only antenna 1 gets the odd type. Antenna 2 keeps A, whose file is in place, so the
        // failure can come only from the changed name.
        xml = replaced(xml, "Type=\"A\" AcuId=\"1\"", std::string("Type=\"") + type + "\" AcuId=\"1\"");
        const ReadResult r = readFile(folder.write("cfg.xml", xml));
        EXPECT_FALSE(r.ok);
        // For the first name the file exists and its Name matches, so opening it and comparing
        // names would both succeed. The text has to come from a check of the type itself.
        EXPECT_EQ(r.error, std::string("Antenna type not valid: ") + type);
    }
}

TEST(Reader, RelativePathFindsAntennasInTheCurrentFolder)
{
    TempFolder folder;
    folder.write("cfg.xml", withoutTypes());
    folder.write("Antennas/A.xml", kAntennaFile);
    // The current folder is shared by the whole process, so it is remembered here for the tests
    // that follow.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::shared_ptr<RadarConfiguration> c;
    // The path has no folder part, so the Antennas folder has to be found from the current folder.
    const bool ok = RadarConfigurationReader::read(L"cfg.xml", c);
    // Restored before the result is checked and before the temporary folder object goes out of
    // scope.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(ok) << RadarConfigurationReader::lastError();
}

// The unit's address is an entity that points to a second file. The text of that file must not
// turn up as the address.
TEST(Reader, ExternalEntitiesAreNotLoaded)
{
    TempFolder folder;
    folder.write("secret.txt", "10.9.9.9");
    const std::string xml = std::string("<!DOCTYPE r [<!ENTITY ext SYSTEM \"") + (folder.dir() / "secret.txt").string() +
                            "\">]>\n" + replaced(kMinimal, "IP_Addr=\"10.0.0.1\"", "IP_Addr=\"&ext;\"");
    const ReadResult r = readFile(folder.write("cfg.xml", xml));
    // Two outcomes are accepted: the reader may refuse the file, or read it without expanding the
    // entity. The address is looked at only in the second case, because a failed read leaves no
    // configuration.
    if (r.ok) {
        EXPECT_NE(r.configuration->acu(1).ip(), "10.9.9.9");
    }
}
