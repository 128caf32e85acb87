// Writing configurations, the printed form, and write -> read round trips.

#include "TempFolder.h"
#include "TestConfigurations.h"

#include <RadarSetup/CustomRadarConfiguration.h>
#include <RadarSetup/DOMWriter.h>
#include <RadarSetup/RadarConfigurationReader.h>
#include <RadarSetup/RadarConfigurationWriter.h>

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Comment.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/Text.h>

#include <gtest/gtest.h>

#include <memory>

using namespace RadarSetup;
using namespace RadarSetupTest;

namespace {

// A failed read is recorded without ending the test, so the pointer returned can be null. Callers
// assert on it before they use it.
std::shared_ptr<RadarConfiguration> read(const std::filesystem::path& file)
{
    std::shared_ptr<RadarConfiguration> c;
    EXPECT_TRUE(RadarConfigurationReader::read(wide(file), c)) << RadarConfigurationReader::lastError();
    return c;
}

// Returns the path where the file is expected, built from the folder and the configuration's name:
// "plain" gives plain.xml. The path comes back even if the write failed, and c must not be null
// because its name is read here.
std::filesystem::path written(const TempFolder& folder, const std::shared_ptr<RadarConfiguration>& c,
                              bool exportAntennas = true)
{
    EXPECT_TRUE(RadarConfigurationWriter::write(folder.prefix(), c, exportAntennas))
        << RadarConfigurationWriter::lastError();
    return folder.dir() / (c->name() + ".xml");
}

// Compares two configurations part by part and reports each difference on its own. The function
// has to return void because ASSERT_EQ leaves it with a bare return; that ends only this
// comparison, and the calling test goes on.
void expectSameParts(const RadarConfiguration& a, const RadarConfiguration& b)
{
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.configurationType(), b.configurationType());
    EXPECT_EQ(a.isCustom(), b.isCustom());
    ASSERT_EQ(a.acus().size(), b.acus().size());
    for (const auto& entry : a.acus()) {
        // Parts are paired by their id, the key in a's map, and not by their position.
        const ACU x = entry.second, y = b.acu(entry.first);
        EXPECT_EQ(x.ip(), y.ip());
        EXPECT_EQ(x.port(), y.port());
        EXPECT_EQ(x.type(), y.type());
        // Floats have passed through decimal text in the file, so they are compared to within four
        // units in the last place instead of bit by bit.
        EXPECT_FLOAT_EQ(x.prf(), y.prf());
        EXPECT_FLOAT_EQ(x.adf(), y.adf());
        EXPECT_FLOAT_EQ(x.ddsTxPhase(), y.ddsTxPhase());
        EXPECT_FLOAT_EQ(x.ddsRxPhase(), y.ddsRxPhase());
        EXPECT_EQ(x.syncDelay(), y.syncDelay());
        EXPECT_EQ(x.sosTime(), y.sosTime());
        EXPECT_EQ(x.shortUDWait(), y.shortUDWait());
        EXPECT_EQ(x.isSlave(), y.isSlave());
        EXPECT_EQ(x.isInterleaving(), y.isInterleaving());
        EXPECT_EQ(x.isInternalMuxEnabled(), y.isInternalMuxEnabled());
        EXPECT_EQ(x.hwStacking(), y.hwStacking());
    }
    ASSERT_EQ(a.antennas().size(), b.antennas().size());
    for (const auto& entry : a.antennas()) {
        const Antenna x = entry.second, y = b.antenna(entry.first);
        EXPECT_EQ(x.type(), y.type());
        EXPECT_EQ(x.acuID(), y.acuID());
        EXPECT_EQ(x.muxType(), y.muxType());
        EXPECT_FLOAT_EQ(x.orientation(), y.orientation());
        EXPECT_FLOAT_EQ(x.xPosition(), y.xPosition());
        EXPECT_FLOAT_EQ(x.yPosition(), y.yPosition());
        EXPECT_FLOAT_EQ(x.zPosition(), y.zPosition());
        EXPECT_FLOAT_EQ(x.width(), y.width());
        EXPECT_FLOAT_EQ(x.height(), y.height());
        ASSERT_EQ(x.txs().size(), y.txs().size());
        // The loop below indexes both lists with the same i, so the counts have to agree first.
        ASSERT_EQ(x.rxs().size(), y.rxs().size());
        for (std::size_t i = 0; i < x.rxs().size(); ++i) {
            EXPECT_EQ(x.rxs()[i].frequency(), y.rxs()[i].frequency());
            EXPECT_FLOAT_EQ(x.rxs()[i].xPos(), y.rxs()[i].xPos());
            EXPECT_FLOAT_EQ(x.rxs()[i].orientation(), y.rxs()[i].orientation());
        }
    }
    ASSERT_EQ(a.channels().size(), b.channels().size());
    for (const auto& entry : a.channels()) {
        const Channel x = entry.second, y = b.channel(entry.first);
        EXPECT_EQ(x.acuID(), y.acuID());
        EXPECT_EQ(x.encoderStack(), y.encoderStack());
        EXPECT_EQ(x.samples(), y.samples());
        EXPECT_EQ(x.range(), y.range());
        EXPECT_EQ(x.txSeq(), y.txSeq());
        EXPECT_EQ(x.rxSeq(), y.rxSeq());
        EXPECT_EQ(x.slave_interleaving(), y.slave_interleaving());
        EXPECT_EQ(x.master_interleaving(), y.master_interleaving());
        EXPECT_EQ(x.enabled(), y.enabled());
        EXPECT_EQ(x.isBistatic(), y.isBistatic());
        EXPECT_FLOAT_EQ(x.yPos(), y.yPos());
    }
    // Arrays are derived data that the reader computes again; here their number has to agree.
    EXPECT_EQ(a.arrays().size(), b.arrays().size());
    EXPECT_FLOAT_EQ(a.encoder().step(), b.encoder().step());
    EXPECT_EQ(a.encoder().isClockwise(), b.encoder().isClockwise());
    EXPECT_EQ(a.encoder().isBidirectional(), b.encoder().isBidirectional());
    EXPECT_FLOAT_EQ(a.encoder().yPosition(), b.encoder().yPosition());
    EXPECT_EQ(a.gps().isValid(), b.gps().isValid());
    EXPECT_EQ(a.gps().type(), b.gps().type());
    EXPECT_FLOAT_EQ(a.gps().zPosition(), b.gps().zPosition());
}

}  // namespace

// Saves a fixture, reads it back and saves it again, once for each way of handling antenna types.
// The part comparison shows a value lost by the first save, and the byte comparison shows anything
// that changes between the two saves, including values that expectSameParts does not look at.
TEST(Writer, WriteReadWriteGivesEqualFiles)
{
    for (bool exportAntennas : {true, false}) {
        SCOPED_TRACE(exportAntennas ? "antenna types exported" : "antenna files beside");
        const auto original = read(fixture("TwoUnits.xml"));
        ASSERT_TRUE(original);

        // Both saves use the same configuration name and so the same file name. Separate folders
        // keep the second from replacing the first before they are compared.
        TempFolder first, second;
        if (!exportAntennas) {
            // Without exported types the reader needs the antenna files beside the written file.
            for (const char* name : {"600_S.xml", "200_D.xml"}) {
                first.write(std::string("Antennas/") + name, readAll(fixture(std::string("Antennas/") + name)));
                second.write(std::string("Antennas/") + name, readAll(fixture(std::string("Antennas/") + name)));
            }
        }
        const auto file1 = written(first, original, exportAntennas);
        const auto again = read(file1);
        ASSERT_TRUE(again);
        expectSameParts(*original, *again);
        const auto file2 = written(second, again, exportAntennas);
        EXPECT_EQ(readAll(file1), readAll(file2));
    }
}

// Edits the base beneath a custom configuration, saves it and checks that both layers come back:
// the overriding values and the base values under them.
TEST(Writer, FieldsTheReaderReadsSurviveASave)
{
    const auto base = read(fixture("TwoUnits.xml"));
    ASSERT_TRUE(base);
    // The cast gives null unless the reader built a custom configuration, and the steps below need
    // its base and its overrides.
    auto custom = std::dynamic_pointer_cast<CustomRadarConfiguration>(base);
    ASSERT_TRUE(custom);
    custom->overrideHWStacking(8);

    // Units and channels the base carries: a wait of 300, a fractional rate,
    // a disabled channel; a fractional orientation set by an edit.
    RadarConfigurationEditor edit(*custom->base());
    (*edit.acus())[1].setPRF(400.7f);
    (*edit.acus())[1].setShortUDWait(300);
    (*edit.channels())[1].setEnabled(false);
    (*edit.antennas())[3].setOrientation(45.5f);

    TempFolder folder;
    // Antenna types are exported by default here, so the folder needs no antenna files for the
    // read.
    const auto back = read(written(folder, custom));
    ASSERT_TRUE(back);
    const auto again = std::dynamic_pointer_cast<CustomRadarConfiguration>(back);
    ASSERT_TRUE(again);
    // back and again point to the same object: back shows the values in effect, while again gives
    // access to the override flags and the base.
    EXPECT_EQ(back->acu(1).shortUDWait(), 300);
    EXPECT_FLOAT_EQ(back->acu(1).prf(), 400.7f);
    EXPECT_FALSE(back->channel(1).enabled());
    EXPECT_FLOAT_EQ(back->antenna(3).orientation(), 45.5f);
    EXPECT_TRUE(again->isHWStackingOverridden());
    // One override reaches both units: each reports 8, while unit 2 of the base still reports its
    // own 4.
    EXPECT_EQ(back->acu(1).hwStacking(), 8);
    EXPECT_EQ(back->acu(2).hwStacking(), 8);
    EXPECT_EQ(again->base()->acu(2).hwStacking(), 4) << "the units keep the base's stacking";
    // This test sets neither of these two overrides; they come with the fixture and have to
    // survive the save as well.
    EXPECT_TRUE(again->isSamplesOverridden());
    EXPECT_TRUE(again->isEncoderStepOverridden());
    EXPECT_EQ(back->channel(3).samples(), 1024);
    // The step in effect is the override 0.01, and the base keeps 0.005. A writer that stored only
    // the values in effect would fail the second check.
    EXPECT_FLOAT_EQ(back->encoder().step(), 0.01f);
    EXPECT_FLOAT_EQ(again->base()->encoder().step(), 0.005f);
}

// Pins the exact text of a small configuration, then checks with further copies how special
// characters in a name are written and read back.
TEST(Writer, PrintedForm)
{
    Built c;
    RadarConfigurationEditor e(c);
    // This name is for the escaping check further down; the exact text comparison renames its own
    // copy.
    e.setName("A&B <\"cart\">");
    ACU u = unit(1, 2, 400.f, 1);
    u.setIP("10.0.0.1");
    u.setPort(4000);
    // A small value has to appear in plain decimal notation: the expected text has 0.000123, not
    // an exponent form.
    u.setDDSTXPhase(0.000123f);
    e.addACU(u);
    Antenna a = antenna(1, 0.5f, 0, 0, 12.f, 1.f);
    a.setType("T");
    a.setACU(1);
    e.addAntenna(a);
    Channel ch = channel(1, 1, 512, 2);
    ch.setRange(64);
    ch.setEnabled(true);
    e.addChannel(ch);
    Encoder enc;
    enc.setStep(0.005f);
    enc.setBidirectional(false);
    e.addEncoder(enc);
    // The configuration is not built by the reader, so the derived data is computed here, after
    // all parts have been added.
    ASSERT_TRUE(c.computeChannelsPosition());
    c.computeArrays();
    c.computeSize();

    TempFolder folder;
    // Each variant is written from its own copy of c, so renaming one leaves the name in c as it
    // was for the next.
    auto shared = std::make_shared<Built>(c);
    RadarConfigurationEditor(*shared).setName("plain");
    const std::string text = readAll(written(folder, shared, false));
    // The whole file is compared, so tabs, CRLF line ends, attribute order and number format all
    // count. PRF and ADF are both 400 because unit() takes one rate. The channel prints
    // Interleaving="false" although channel() set its master flag, so the attribute does not
    // follow that flag. The encoder's Clockwise and xy were not set above and show its defaults.
    const std::string expected =
        "\t<RadarConfiguration Version=\"2\" Name=\"plain\" Type=\"FLUVIO\">\r\n"
        "\t\t<Radar>\r\n"
        "\t\t\t<ACUs Count=\"1\">\r\n"
        "\t\t\t\t<ACU Id=\"1\" Type=\"2\" IP_Addr=\"10.0.0.1\" Port=\"4000\" Delay_ns=\"0\" SOS_High=\"0\""
        " ShortUDWait=\"0\" PhaseTX=\"0.000123\" PhaseRX=\"0\" HWStacking=\"1\" PRF=\"400\" ADF=\"400\""
        " Slave=\"false\" Interleaving=\"false\" InternalMux=\"false\"/>\r\n"
        "\t\t\t</ACUs>\r\n"
        "\t\t\t<Antennas Count=\"1\">\r\n"
        "\t\t\t\t<Antenna Id=\"1\" Type=\"T\" AcuId=\"1\" Orientation=\"0\" xyz=\"0.5;0;0\"/>\r\n"
        "\t\t\t</Antennas>\r\n"
        "\t\t\t<Channels Count=\"1\">\r\n"
        "\t\t\t\t<Channel Id=\"1\" AcuId=\"1\" EncoderStack=\"2\" Range_ns=\"64\" Samples=\"512\" TX=\"1;1\""
        " RX=\"1;1\" Interleaving=\"false\" Enabled=\"true\"/>\r\n"
        "\t\t\t</Channels>\r\n"
        "\t\t\t<Encoders Count=\"1\">\r\n"
        "\t\t\t\t<Encoder Bidirectional=\"false\" XStep=\"0.005\" Clockwise=\"true\" xy=\"0;0\"/>\r\n"
        "\t\t\t</Encoders>\r\n"
        "\t\t</Radar>\r\n"
        "\t</RadarConfiguration>\r\n";
    EXPECT_EQ(text, expected);

    // A name with markup characters is escaped and reads back unchanged.
    auto marked = std::make_shared<Built>(c);
    // The file name holds the raw characters; escaping applies only to the attribute inside the
    // file.
    const auto file = written(folder, marked, true);
    // The ampersand, the less-than sign and the quotes become entities, while > stays as it is,
    // which XML allows in an attribute value.
    EXPECT_NE(readAll(file).find("Name=\"A&amp;B &lt;&quot;cart&quot;>\""), std::string::npos);
    const auto back = read(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "A&B <\"cart\">");
    EXPECT_FALSE(back->gps().isValid()) << "no GPSs section without a valid GPS";

    // Line breaks and tabs in a value are written as references, since a
    // reader turns raw ones into spaces, and read back unchanged.
    auto spaced = std::make_shared<Built>(c);
    // Covers a lone line feed, a CR LF pair and a tab. The pair has to come out as two references,
    // &#xD;&#xA;, so that the carriage return is not lost on reading.
    RadarConfigurationEditor(*spaced).setName("two\nlines\r\n\tand a tab");
    const auto spacedFile = written(folder, spaced, true);
    EXPECT_NE(readAll(spacedFile).find("Name=\"two&#xA;lines&#xD;&#xA;&#x9;and a tab\""), std::string::npos);
    const auto spacedBack = read(spacedFile);
    ASSERT_TRUE(spacedBack);
    EXPECT_EQ(spacedBack->name(), "two\nlines\r\n\tand a tab");
}

// A refused write returns false and leaves its reason in lastError, whose exact wording is checked
// for bad names and for a file that cannot be written.
TEST(Writer, Failures)
{
    TempFolder folder;
    // A configuration that was never given a name is refused, as the file name is made from it.
    auto unnamed = std::make_shared<RadarConfiguration>();
    EXPECT_FALSE(RadarConfigurationWriter::write(folder.prefix(), unnamed, false));
    EXPECT_EQ(RadarConfigurationWriter::lastError(), "Invalid configuration name");
    // A null configuration has to give false as well; its message is left open.
    EXPECT_FALSE(RadarConfigurationWriter::write(folder.prefix(), nullptr, false));

    // A name never leads the file out of the folder.
    for (const char* name : {"../outside", "sub/cfg", ".."}) {
        auto c = std::make_shared<Built>();
        RadarConfigurationEditor(*c).setName(name);
        // The name is streamed into the failure message to tell which pass of the loop went wrong.
        EXPECT_FALSE(RadarConfigurationWriter::write(folder.prefix(), c, false)) << name;
        EXPECT_EQ(RadarConfigurationWriter::lastError(), "Invalid configuration name");
    }

    auto c = std::make_shared<Built>();
    RadarConfigurationEditor(*c).setName("cfg");
    // The name is valid, so the write gets past the name check and fails on the missing folder.
    // The prefix is joined to the name as it stands, so it ends with a slash.
    EXPECT_FALSE(RadarConfigurationWriter::write(L"/nonexistent/folder/", c, false));
    EXPECT_EQ(RadarConfigurationWriter::lastError(), "Error writing file /nonexistent/folder/cfg.xml");
}

// Builds a document by hand and checks that the writer prints elements and attributes but leaves
// out text and comments.
TEST(DOMWriter, ElementsOnly)
{
    // AutoPtr takes over the reference that new or a create call returns and releases it at the
    // end of the test; appendChild takes a reference of its own.
    Poco::AutoPtr<Poco::XML::Document> d = new Poco::XML::Document;
    Poco::AutoPtr<Poco::XML::Element> root = d->createElement("Root");
    d->appendChild(root);
    Poco::AutoPtr<Poco::XML::Element> empty = d->createElement("Empty");
    root->appendChild(empty);
    Poco::AutoPtr<Poco::XML::Element> attrs = d->createElement("Attrs");
    // Set in the order z, a and expected in that order, so the writer must not sort attributes.
    attrs->setAttribute("z", "1");
    attrs->setAttribute("a", "x>y");
    root->appendChild(attrs);
    // The text is not printed, yet it makes Attrs an element with a child: it gets a separate
    // closing tag, whereas Empty closes itself.
    Poco::AutoPtr<Poco::XML::Text> text = d->createTextNode("ignored");
    attrs->appendChild(text);
    Poco::AutoPtr<Poco::XML::Comment> comment = d->createComment("ignored");
    root->appendChild(comment);

    TempFolder folder;
    DOMWriter writer;
    ASSERT_TRUE(writer.write(wide(folder.dir() / "doc.xml"), d));
    EXPECT_EQ(readAll(folder.dir() / "doc.xml"),
              "\t<Root>\r\n"
              "\t\t<Empty/>\r\n"
              "\t\t<Attrs z=\"1\" a=\"x>y\">\r\n"
              "\t\t</Attrs>\r\n"
              "\t</Root>\r\n");
    // The indentation starts again for the next document.
    ASSERT_TRUE(writer.write(wide(folder.dir() / "doc2.xml"), empty));
    // An element can be passed instead of a document, and it is printed as the root with a single
    // tab.
    EXPECT_EQ(readAll(folder.dir() / "doc2.xml"), "\t<Empty/>\r\n");
    EXPECT_FALSE(writer.write(L"/nonexistent/folder/doc.xml", d));
}
