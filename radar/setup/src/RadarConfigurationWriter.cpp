#include <RadarSetup/RadarConfigurationWriter.h>

#include <RadarSetup/CustomRadarConfiguration.h>
#include <RadarSetup/DOMWriter.h>

#include "ConfigurationText.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/Exception.h>

#include <set>

namespace RadarSetup {

std::string RadarConfigurationWriter::_lastError;

namespace {

using Poco::AutoPtr;
using Poco::XML::Document;
using Poco::XML::Element;

AutoPtr<Element> child(Document& document, Element& parent, const char* name)
{
    AutoPtr<Element> element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

std::string pair(double a, double b) { return Text::number(a) + ";" + Text::number(b); }
std::string triple(double a, double b, double c) { return pair(a, b) + ";" + Text::number(c); }
std::string integer(long long value) { return Text::number(value); }
std::string real(double value) { return Text::number(value); }

void prepareACUs(Document& d, Element& radar, const RadarConfiguration& c)
{
    AutoPtr<Element> acus = child(d, radar, "ACUs");
    acus->setAttribute("Count", integer(static_cast<long long>(c.acus().size())));
    for (const auto& entry : c.acus()) {
        const ACU& u = entry.second;
        AutoPtr<Element> e = child(d, *acus, "ACU");
        e->setAttribute("Id", integer(u.id()));
        e->setAttribute("Type", integer(u.type()));
        e->setAttribute("IP_Addr", u.ip());
        e->setAttribute("Port", integer(u.port()));
        e->setAttribute("Delay_ns", integer(u.syncDelay()));
        e->setAttribute("SOS_High", integer(u.sosTime()));
        // Stored so that a unit's wait survives a save.
        e->setAttribute("ShortUDWait", integer(u.shortUDWait()));
        e->setAttribute("PhaseTX", real(u.ddsTxPhase()));
        e->setAttribute("PhaseRX", real(u.ddsRxPhase()));
        e->setAttribute("HWStacking", integer(u.hwStacking()));
        // %g keeps whole rates as integers ("400") and fractional ones whole.
        e->setAttribute("PRF", real(u.prf()));
        e->setAttribute("ADF", real(u.adf()));
        e->setAttribute("Slave", Text::boolean(u.isSlave()));
        e->setAttribute("Interleaving", Text::boolean(u.isInterleaving()));
        e->setAttribute("InternalMux", Text::boolean(u.isInternalMuxEnabled()));
    }
}

void prepareAntennas(Document& d, Element& radar, const RadarConfiguration& c)
{
    AutoPtr<Element> antennas = child(d, radar, "Antennas");
    antennas->setAttribute("Count", integer(static_cast<long long>(c.antennas().size())));
    for (const auto& entry : c.antennas()) {
        const Antenna& a = entry.second;
        AutoPtr<Element> e = child(d, *antennas, "Antenna");
        e->setAttribute("Id", integer(a.id()));
        e->setAttribute("Type", a.type());
        e->setAttribute("AcuId", integer(a.acuID()));
        e->setAttribute("Orientation", real(a.orientation()));
        e->setAttribute("xyz", triple(a.xPosition(), a.yPosition(), a.zPosition()));
    }
}

void prepareChannels(Document& d, Element& radar, const RadarConfiguration& c)
{
    AutoPtr<Element> channels = child(d, radar, "Channels");
    channels->setAttribute("Count", integer(static_cast<long long>(c.channels().size())));
    for (const auto& entry : c.channels()) {
        const Channel& ch = entry.second;
        AutoPtr<Element> e = child(d, *channels, "Channel");
        e->setAttribute("Id", integer(ch.id()));
        e->setAttribute("AcuId", integer(ch.acuID()));
        e->setAttribute("EncoderStack", integer(ch.encoderStack()));
        e->setAttribute("Range_ns", integer(ch.range()));
        e->setAttribute("Samples", integer(ch.samples()));
        e->setAttribute("TX", integer(ch.txSeq().first) + ";" + integer(ch.txSeq().second));
        e->setAttribute("RX", integer(ch.rxSeq().first) + ";" + integer(ch.rxSeq().second));
        e->setAttribute("Interleaving", Text::boolean(ch.slave_interleaving()));
        // Stored so that a disabled channel stays disabled.
        e->setAttribute("Enabled", Text::boolean(ch.enabled()));
    }
}

void prepareEncoder(Document& d, Element& radar, const RadarConfiguration& c)
{
    AutoPtr<Element> encoders = child(d, radar, "Encoders");
    encoders->setAttribute("Count", "1");
    const Encoder& enc = c.encoder();
    AutoPtr<Element> e = child(d, *encoders, "Encoder");
    e->setAttribute("Bidirectional", Text::boolean(enc.isBidirectional()));
    e->setAttribute("XStep", real(enc.step()));
    e->setAttribute("Clockwise", Text::boolean(enc.isClockwise()));
    e->setAttribute("xy", pair(enc.xPosition(), enc.yPosition()));
}

void prepareGPS(Document& d, Element& radar, const RadarConfiguration& c)
{
    const GPS& gps = c.gps();
    if (!gps.isValid())
        return;
    AutoPtr<Element> gpss = child(d, radar, "GPSs");
    gpss->setAttribute("Count", "1");
    AutoPtr<Element> e = child(d, *gpss, "GPS");
    e->setAttribute("Type", integer(gps.type()));
    e->setAttribute("xyz", triple(gps.xPosition(), gps.yPosition(), gps.zPosition()));
}

void prepareElementGroup(Document& d, Element& type, const char* group, const char* name,
                         const std::vector<RTX>& elements)
{
    AutoPtr<Element> g = child(d, type, group);
    g->setAttribute("Count", integer(static_cast<long long>(elements.size())));
    for (const RTX& rtx : elements) {
        AutoPtr<Element> e = child(d, *g, name);
        e->setAttribute("Id", integer(rtx.id()));
        e->setAttribute("xy", pair(rtx.xPos(), rtx.yPos()));
        e->setAttribute("Frequency", integer(rtx.frequency()));
        e->setAttribute("Orientation", real(rtx.orientation()));
    }
}

void prepareAntennaExports(Document& d, Element& root, const RadarConfiguration& c)
{
    AutoPtr<Element> types = child(d, root, "AntennaTypes");
    std::set<std::string> written;
    for (const auto& entry : c.antennas()) {
        const Antenna& a = entry.second;
        if (!written.insert(a.type()).second)
            continue;
        AutoPtr<Element> e = child(d, *types, "AntennaType");
        e->setAttribute("Type", a.type());
        e->setAttribute("MUXType", integer(static_cast<int32_t>(a.muxType())));
        e->setAttribute("Width", real(a.width()));
        e->setAttribute("Height", real(a.height()));
        prepareElementGroup(d, *e, "TXGroup", "TX", a.txs());
        prepareElementGroup(d, *e, "RXGroup", "RX", a.rxs());
    }
}

void prepareCustomNode(Document& d, Element& root, const CustomRadarConfiguration& c)
{
    AutoPtr<Element> custom = child(d, root, "Custom");
    const bool hasChannel = !c.channels().empty();
    const Channel first = hasChannel ? c.channels().begin()->second : Channel();
    auto add = [&](const char* name, const std::string& value) {
        AutoPtr<Element> e = child(d, *custom, name);
        e->setAttribute("value", value);
    };
    // An override gives every channel (unit) one value: the first one's.
    if (c.isEncoderStackOverridden() && hasChannel)
        add("EncoderStack", integer(first.encoderStack()));
    if (c.isSamplesOverridden() && hasChannel)
        add("Samples", integer(first.samples()));
    if (c.isRangeOverridden() && hasChannel)
        add("Range", integer(first.range()));
    if (c.isEncoderStepOverridden())
        add("XStep", real(c.encoder().step()));
    if (c.isHWStackingOverridden() && !c.acus().empty())
        add("HWStacking", integer(c.acus().begin()->second.hwStacking()));
}

}  // namespace

std::string RadarConfigurationWriter::lastError() { return _lastError; }

bool RadarConfigurationWriter::write(const std::wstring& folder,
                                     const std::shared_ptr<RadarConfiguration>& configuration, bool exportAntennas)
{
    if (!configuration || configuration->name().empty()) {
        _lastError = "Invalid configuration name";
        return false;
    }
    // The name becomes a file name inside the folder, never a path.
    if (!Text::isPlainName(configuration->name())) {
        _lastError = "Invalid configuration name";
        return false;
    }

    try {
        AutoPtr<Document> document = new Document;
        AutoPtr<Element> root = document->createElement("RadarConfiguration");
        document->appendChild(root);
        root->setAttribute("Version", "2");
        root->setAttribute("Name", configuration->name());
        root->setAttribute("Type", configuration->configurationType() == RadarConfiguration::KVR ? "KVR" : "FLUVIO");
        AutoPtr<Element> radar = child(*document, *root, "Radar");

        const auto custom = std::dynamic_pointer_cast<CustomRadarConfiguration>(configuration);
        const bool isCustom = configuration->isCustom() && custom;
        const RadarConfiguration& parts = (isCustom && custom->base()) ? *custom->base() : *configuration;

        prepareACUs(*document, *radar, parts);
        prepareAntennas(*document, *radar, parts);
        prepareChannels(*document, *radar, parts);
        prepareEncoder(*document, *radar, parts);
        prepareGPS(*document, *radar, parts);
        if (exportAntennas)
            prepareAntennaExports(*document, *root, parts);
        if (isCustom)
            prepareCustomNode(*document, *root, *custom);

        const std::wstring path = folder + Text::fromUtf8(configuration->name()) + L".xml";
        DOMWriter writer;
        if (!writer.write(path, document)) {
            _lastError = "Error writing file " + Text::toUtf8(path);
            return false;
        }
    } catch (const Poco::Exception& e) {
        _lastError = e.message();
        return false;
    }
    return true;
}

}  // namespace RadarSetup
