#include <RadarSetup/RadarConfigurationReader.h>

#include <RadarSetup/CustomRadarConfiguration.h>

#include "ConfigurationText.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/Node.h>
#include <Poco/DOM/NodeList.h>
#include <Poco/Exception.h>
#include <Poco/SAX/InputSource.h>
#include <Poco/SAX/XMLReader.h>
#include <Poco/Util/XMLConfiguration.h>

#include <fstream>
#include <stdexcept>

namespace RadarSetup {

std::shared_ptr<RadarConfiguration> RadarConfigurationReader::_configuration;
std::string RadarConfigurationReader::_lastError;

namespace {

// The configuration view of the file being read; empty outside a read.
Poco::AutoPtr<Poco::Util::XMLConfiguration> xmlReader;
// The configuration file's document behind the view.
Poco::AutoPtr<Poco::XML::Document> configurationDocument;
// Set once an antenna of the section being read has failed, so that later
// antennas keep its text.
bool antennaFailed = false;

typedef Poco::AutoPtr<Poco::XML::Document> DocumentPtr;

void dropView()
{
    xmlReader = nullptr;
    configurationDocument = nullptr;
}

// Parses a file without resolving external entities. Throws the XML
// library's exceptions; false when the file cannot be opened.
bool parseFile(const std::string& path, DocumentPtr& document)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return false;
    Poco::XML::DOMParser parser;
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    Poco::XML::InputSource source(in);
    document = parser.parse(&source);
    return true;
}

// The first child element of `parent` with that name.
Poco::XML::Element* childElement(const Poco::XML::Node* parent, const std::string& name)
{
    for (Poco::XML::Node* node = parent->firstChild(); node; node = node->nextSibling())
        if (node->nodeType() == Poco::XML::Node::ELEMENT_NODE && node->nodeName() == name)
            return static_cast<Poco::XML::Element*>(node);
    return nullptr;
}

std::string keyById(const std::string& path, int id) { return path + "[@Id=" + std::to_string(id) + "]"; }

std::string attribute(const std::string& key, const char* name) { return key + "[@" + name + "]"; }

bool isXmlLookupFailure(const Poco::Exception& e)
{
    return dynamic_cast<const Poco::NotFoundException*>(&e) || dynamic_cast<const Poco::SyntaxException*>(&e);
}

}  // namespace

std::string RadarConfigurationReader::lastError() { return _lastError; }

bool RadarConfigurationReader::read(const std::wstring& path, std::shared_ptr<RadarConfiguration>& configuration)
{
    _lastError.clear();
    dropView();
    if (path.empty()) {
        _lastError = "Invalid file name";
        return false;
    }
    const std::string file = Text::toUtf8(path);

    bool ok = false;
    try {
        DocumentPtr document;
        try {
            if (!parseFile(file, document)) {
                _lastError = "Error opening file " + file;
                return false;
            }
            const Poco::XML::Element* root = document->documentElement();
            if (!root || root->nodeName() != "RadarConfiguration")
                throw Poco::NotFoundException("File not valid");
            if (!root->hasAttribute("Name"))
                throw Poco::NotFoundException("Invalid Configuration Name");
            if (!root->hasAttribute("Version"))
                throw Poco::NotFoundException("Unknown Configuration Version");
            const std::string type = root->hasAttribute("Type") ? root->getAttribute("Type") : "FLUVIO";
            const std::string name = root->getAttribute("Name");
            const int version = Text::leadingInteger(root->getAttribute("Version"));

            xmlReader = new Poco::Util::XMLConfiguration(document.get());
            configurationDocument = document;

            if (version != 2) {
                _lastError = "File version not supported";
                dropView();
                return false;
            }
            _configuration = std::make_shared<RadarConfiguration>();
            _configuration->setName(name);
            _configuration->setConfigurationType(type == "KVR" ? RadarConfiguration::KVR
                                                               : RadarConfiguration::FLUVIO);
        } catch (const Poco::Exception& e) {
            _lastError = isXmlLookupFailure(e) ? e.message() : "Unknown error: " + e.message();
            dropView();
            return false;
        }

        if (!readACUS() || !readAntennas(file) || !readChannels() || !readEncoders()) {
            dropView();
            return false;
        }
        readGPS();
        if (hasCustomNode()) {
            _configuration = std::make_shared<CustomRadarConfiguration>(_configuration);
            readCustomNode();
        }
        if (!_configuration->computeChannelsPosition()) {
            _lastError = "Error in channels antenna reference";
            dropView();
            return false;
        }
        _configuration->computeArrays();
        _configuration->computeSize();
        ok = true;
    } catch (const Poco::Exception& e) {
        _lastError = "Unknown error: " + e.message();
    } catch (const std::exception& e) {
        _lastError = std::string("Unknown error: ") + e.what();
    }
    dropView();
    if (ok)
        configuration = _configuration;
    return ok;
}

bool RadarConfigurationReader::hasCustomNode() { return xmlReader && xmlReader->has("Custom"); }

bool RadarConfigurationReader::readACUS()
{
    _lastError.clear();
    if (!xmlReader->has("Radar.ACUs")) {
        _lastError = "Invalid ACUs Node";
        return false;
    }
    const int count = xmlReader->getInt("Radar.ACUs[@Count]", 0);
    if (count <= 0) {
        _lastError = "No ACUs";
        return false;
    }
    int added = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string key = keyById("Radar.ACUs.ACU", n);
        if (!xmlReader->has(key)) {
            _lastError = "Invalid ACU Id";
            return false;
        }
        try {
            ACU unit(n);
            unit.setType(xmlReader->getInt(attribute(key, "Type"), 2));
            unit.setIP(xmlReader->getString(attribute(key, "IP_Addr"), "127.0.0.1"));
            unit.setPort(static_cast<uint32_t>(xmlReader->getInt(attribute(key, "Port"), 2000)));
            unit.setSyncDelay(static_cast<uint16_t>(xmlReader->getInt(attribute(key, "Delay_ns"), 400)));
            unit.setSOSTime(static_cast<uint16_t>(xmlReader->getInt(attribute(key, "SOS_High"), 100)));
            unit.setShortUDWait(static_cast<uint16_t>(xmlReader->getInt(attribute(key, "ShortUDWait"), 250)));
            unit.setDDSTXPhase(static_cast<float>(xmlReader->getDouble(attribute(key, "PhaseTX"), 0.0)));
            unit.setDDSRXPhase(static_cast<float>(xmlReader->getDouble(attribute(key, "PhaseRX"), 0.0)));
            unit.setHWStacking(static_cast<uint16_t>(xmlReader->getInt(attribute(key, "HWStacking"), 1)));
            unit.setPRF(static_cast<float>(xmlReader->getDouble(attribute(key, "PRF"), 400.0)));
            unit.setADF(static_cast<float>(xmlReader->getDouble(attribute(key, "ADF"), 400.0)));
            unit.setSlaveMode(xmlReader->getBool(attribute(key, "Slave"), false));
            unit.setInterleavingMode(xmlReader->getBool(attribute(key, "Interleaving"), false));
            unit.setInternalMuxEnabled(xmlReader->getBool(attribute(key, "InternalMux"), false));
            _configuration->addACU(unit);
            ++added;
        } catch (const Poco::Exception&) {
            _lastError = "Error reading ACU: " + std::to_string(n);
        }
    }
    if (added != count)
        return false;

    // Units that share one address answer on consecutive ports.
    RadarConfiguration::ACUMap& units = _configuration->_acus;
    const std::string firstIp = units.begin()->second.ip();
    bool sameAddress = true;
    for (const auto& entry : units)
        sameAddress = sameAddress && entry.second.ip() == firstIp;
    if (sameAddress) {
        uint32_t port = units.begin()->second.port();
        for (auto& entry : units)
            entry.second.setPort(port++);
    }
    return true;
}

bool RadarConfigurationReader::readAntennas(const std::string& path)
{
    _lastError.clear();
    antennaFailed = false;
    if (!xmlReader->has("Radar.Antennas")) {
        _lastError = "Invalid Antennas Node";
        return false;
    }
    const int count = xmlReader->getInt("Radar.Antennas[@Count]", 0);
    if (count <= 0) {
        _lastError = "No Antennas";
        return false;
    }
    int added = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string key = keyById("Radar.Antennas.Antenna", n);
        if (!xmlReader->has(key)) {
            _lastError = "Invalid Antenna Id";
            return false;
        }
        try {
            Antenna antenna(static_cast<uint32_t>(n));
            antenna.setType(xmlReader->getString(attribute(key, "Type"), "Default"));
            antenna.setACU(static_cast<uint32_t>(xmlReader->getInt(attribute(key, "AcuId"))));
            // Read as a real: the writer stores orientations with float formatting.
            antenna.setOrientation(static_cast<float>(xmlReader->getDouble(attribute(key, "Orientation"), 0.0)));
            const std::vector<double> xyz = Text::reals(xmlReader->getString(attribute(key, "xyz"), "0;0;0"), 3);
            antenna.setPosition(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
            if (!readAntennaType(path, antenna))
                return false;
            _configuration->addAntenna(antenna);
            ++added;
        } catch (const Poco::Exception&) {
            _lastError = "Error reading Antenna: " + std::to_string(n);
            antennaFailed = true;
        }
    }
    return added == count;
}

bool RadarConfigurationReader::readElementGroups(const std::string& prefix, Antenna& antenna, const char* txError,
                                                 const char* rxError)
{
    const struct {
        const char* group;
        const char* element;
        const char* error;
        bool tx;
    } groups[] = {{"TXGroup", "TX", txError, true}, {"RXGroup", "RX", rxError, false}};

    for (const auto& g : groups) {
        const std::string groupKey = prefix + "." + g.group;
        const int count = xmlReader->getInt(attribute(groupKey, "Count"), 0);
        std::vector<RTX> elements;
        for (int k = 1; k <= count; ++k) {
            const std::string key = keyById(groupKey + "." + g.element, k);
            if (!xmlReader->has(key))
                break;
            RTX element(k);
            element.setFrequency(static_cast<uint32_t>(xmlReader->getInt(attribute(key, "Frequency"), 1)));
            element.setOrientation(static_cast<float>(xmlReader->getDouble(attribute(key, "Orientation"), 0.0)));
            const std::vector<double> xy = Text::reals(xmlReader->getString(attribute(key, "xy"), "0;0"), 2);
            element.setPosition(static_cast<float>(xy[0]), static_cast<float>(xy[1]), 0.f);
            elements.push_back(element);
        }
        if (static_cast<int>(elements.size()) < count) {
            _lastError = g.error;
            return false;
        }
        if (g.tx)
            antenna.setTXs(elements);
        else
            antenna.setRXs(elements);
    }
    return true;
}

bool RadarConfigurationReader::readAntennaType(const std::string& path, Antenna& antenna)
{
    if (!antennaFailed)
        _lastError.clear();

    if (!xmlReader->has("AntennaTypes")) {
        // The type names a file inside the Antennas folder, never a path.
        if (!Text::isPlainName(antenna.type())) {
            _lastError = "Antenna type not valid: " + antenna.type();
            return false;
        }
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        return loadAntennaFromFile(folder + "Antennas/" + antenna.type() + ".xml", antenna);
    }

    // The AntennaType whose Type is the antenna's, addressed by its position so
    // that no character of the type can change the lookup.
    const Poco::XML::Element* types = childElement(configurationDocument->documentElement(), "AntennaTypes");
    int index = 0;
    bool found = false;
    for (Poco::XML::Node* node = types ? types->firstChild() : nullptr; node; node = node->nextSibling()) {
        if (node->nodeType() != Poco::XML::Node::ELEMENT_NODE || node->nodeName() != "AntennaType")
            continue;
        const Poco::XML::Element* element = static_cast<const Poco::XML::Element*>(node);
        if (element->hasAttribute("Type") && element->getAttribute("Type") == antenna.type()) {
            found = true;
            break;
        }
        ++index;
    }
    if (!found) {
        _lastError = "Missing antenna type";
        return false;
    }
    const std::string key = "AntennaTypes.AntennaType[" + std::to_string(index) + "]";
    antenna.setSize(static_cast<float>(xmlReader->getDouble(attribute(key, "Width"), 0.0)),
                    static_cast<float>(xmlReader->getDouble(attribute(key, "Height"), 0.0)));
    antenna.setMuxType(xmlReader->getInt(attribute(key, "MUXType"), 2));
    return readElementGroups(key, antenna, "Error reading TXs", "Error reading RXs");
}

bool RadarConfigurationReader::loadAntennaFromFile(const std::string& file, Antenna& antenna)
{
    // The element groups are read through the same view functions as the
    // configuration, so the antenna file becomes the current view meanwhile.
    Poco::AutoPtr<Poco::Util::XMLConfiguration> configurationView = xmlReader;
    struct Restore {
        Poco::AutoPtr<Poco::Util::XMLConfiguration>& target;
        Poco::AutoPtr<Poco::Util::XMLConfiguration> saved;
        ~Restore() { target = saved; }
    } restore{xmlReader, configurationView};

    try {
        DocumentPtr document;
        if (!parseFile(file, document)) {
            _lastError = "Error opening file " + file;
            return false;
        }
        const Poco::XML::Element* root = document->documentElement();
        if (!root || root->nodeName() != "AntennaConfiguration") {
            _lastError = "Antenna file not valid";
            return false;
        }
        if (!root->hasAttribute("Name")) {
            _lastError = "Invalid Antenna Name";
            return false;
        }
        if (!root->hasAttribute("Version")) {
            _lastError = "Unknown Antenna Version";
            return false;
        }
        xmlReader = new Poco::Util::XMLConfiguration(document.get());
        if (Text::leadingInteger(root->getAttribute("Version")) != 2) {
            _lastError = "Antenna file not supported";
            return false;
        }
        if (root->getAttribute("Name") != antenna.type()) {
            _lastError = "Antenna name not valid";
            return false;
        }
        if (!childElement(root, "Antenna")) {
            _lastError = "Antenna file not valid";
            return false;
        }
        antenna.setMuxType(xmlReader->getInt("Antenna[@MUXType]", 2));
        antenna.setSize(static_cast<float>(xmlReader->getDouble("Antenna[@Width]", 0.0)),
                        static_cast<float>(xmlReader->getDouble("Antenna[@Height]", 0.0)));
        return readElementGroups("Antenna", antenna, "Error reading antenna TXs", "Error reading antenna RXs");
    } catch (const Poco::Exception& e) {
        _lastError = "Unknown error: " + e.message();
        return false;
    }
}

bool RadarConfigurationReader::readChannels()
{
    _lastError.clear();
    if (!xmlReader->has("Radar.Channels")) {
        _lastError = "Invalid Channels Node";
        return false;
    }
    const int count = xmlReader->getInt("Radar.Channels[@Count]", 0);
    if (count <= 0) {
        _lastError = "No Channels";
        return false;
    }
    int added = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string key = keyById("Radar.Channels.Channel", n);
        if (!xmlReader->has(key)) {
            _lastError = "Invalid Channel Id";
            return false;
        }
        try {
            Channel channel(n, xmlReader->getInt(attribute(key, "AcuId")));
            channel.setEncoderStack(xmlReader->getInt(attribute(key, "EncoderStack"), 1));
            channel.setRange(xmlReader->getInt(attribute(key, "Range_ns"), 64));
            channel.setSamples(xmlReader->getInt(attribute(key, "Samples"), 512));
            const std::vector<unsigned long> tx = Text::unsigneds(xmlReader->getString(attribute(key, "TX"), "1;1"), 2);
            const std::vector<unsigned long> rx = Text::unsigneds(xmlReader->getString(attribute(key, "RX"), "1;1"), 2);
            channel.setTxSeq(static_cast<uint32_t>(tx[0]), static_cast<uint32_t>(tx[1]));
            channel.setRxSeq(static_cast<uint32_t>(rx[0]), static_cast<uint32_t>(rx[1]));
            const bool slave = xmlReader->getBool(attribute(key, "Interleaving"), false);
            channel.setSlave_interleaving(slave);
            channel.setMaster_interleaving(!slave);
            channel.setEnabled(xmlReader->getBool(attribute(key, "Enabled"), true));
            _configuration->addChannel(channel);
            ++added;
        } catch (const Poco::Exception&) {
            _lastError = "Error reading Channel: " + std::to_string(n);
        }
    }
    return added == count;
}

bool RadarConfigurationReader::readEncoders()
{
    if (!xmlReader->has("Radar.Encoders")) {
        _lastError = "Invalid Encoders Node";
        return false;
    }
    if (!xmlReader->has("Radar.Encoders.Encoder")) {
        _lastError = "No Encoder";
        return false;
    }
    try {
        const std::string key = "Radar.Encoders.Encoder";
        Encoder encoder;
        encoder.setBidirectional(xmlReader->getBool(attribute(key, "Bidirectional"), true));
        encoder.setStep(static_cast<float>(xmlReader->getDouble(attribute(key, "XStep"), 0.0)));
        encoder.setRotation(xmlReader->getBool(attribute(key, "Clockwise"), true));
        const std::vector<double> xy = Text::reals(xmlReader->getString(attribute(key, "xy"), "1;1"), 2);
        encoder.setPosition(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
        _configuration->addEncoder(encoder);
    } catch (const Poco::Exception&) {
        _lastError = "Error reading Encoder";
        return false;
    }
    return true;
}

bool RadarConfigurationReader::readGPS()
{
    if (!xmlReader->has("Radar.GPSs")) {
        _lastError = "Invalid GPSs Node";
        return false;
    }
    if (!xmlReader->has("Radar.GPSs.GPS")) {
        _lastError = "No GPS";
        return false;
    }
    try {
        const std::string key = "Radar.GPSs.GPS";
        GPS gps = _configuration->gps();
        gps.setType(static_cast<uint32_t>(xmlReader->getInt(attribute(key, "Type"), 0)));
        const std::vector<double> xyz = Text::reals(xmlReader->getString(attribute(key, "xyz"), "0;0;0"), 3);
        gps.setPosition(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
        gps.setValid(true);
        gps.setEnabled(false);
        _configuration->addGPS(gps);
    } catch (const Poco::Exception&) {
        _lastError = "Error reading GPS";
        return false;
    }
    return true;
}

bool RadarConfigurationReader::readCustomNode()
{
    auto custom = std::dynamic_pointer_cast<CustomRadarConfiguration>(_configuration);
    if (!custom)
        return false;
    try {
        if (xmlReader->has("Custom.EncoderStack"))
            custom->overrideEncoderStack(xmlReader->getInt("Custom.EncoderStack[@value]"));
        if (xmlReader->has("Custom.Samples"))
            custom->overrideSamples(xmlReader->getInt("Custom.Samples[@value]"));
        if (xmlReader->has("Custom.Range"))
            custom->overrideRange(xmlReader->getInt("Custom.Range[@value]"));
        if (xmlReader->has("Custom.XStep"))
            custom->overrideEncoderStep(static_cast<float>(xmlReader->getDouble("Custom.XStep[@value]", 0.0)));
        // Written by the writer for a stacking override; read back so the
        // override survives a save.
        if (xmlReader->has("Custom.HWStacking"))
            custom->overrideHWStacking(static_cast<uint16_t>(xmlReader->getInt("Custom.HWStacking[@value]")));
    } catch (const Poco::Exception&) {
        _lastError = "Error reading Custom Node";
        return false;
    }
    return true;
}

}  // namespace RadarSetup
