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
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>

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

// The element at a dotted path of first child elements below `from`.
const Poco::XML::Element* elementAt(const Poco::XML::Node* from, std::initializer_list<const char*> names)
{
    const Poco::XML::Node* node = from;
    for (const char* name : names) {
        if (!node)
            return nullptr;
        node = childElement(node, name);
    }
    return static_cast<const Poco::XML::Element*>(node);
}

// The child elements of `section` named `name`, by the text of their Id, in
// one walk (a file may hold thousands); of equal Ids the first wins.
using ElementsById = std::unordered_map<std::string, const Poco::XML::Element*>;
ElementsById elementsById(const Poco::XML::Node* section, const std::string& name)
{
    ElementsById byId;
    for (Poco::XML::Node* node = section ? section->firstChild() : nullptr; node; node = node->nextSibling()) {
        if (node->nodeType() != Poco::XML::Node::ELEMENT_NODE || node->nodeName() != name)
            continue;
        const Poco::XML::Element* element = static_cast<const Poco::XML::Element*>(node);
        byId.emplace(element->getAttribute("Id"), element);
    }
    return byId;
}

const Poco::XML::Element* byId(const ElementsById& elements, int id)
{
    const auto found = elements.find(std::to_string(id));
    return found == elements.end() ? nullptr : found->second;
}

// The configuration view of one element: its values are read and converted
// as through the file's view, without looking the element up again.
using ElementView = Poco::AutoPtr<Poco::Util::XMLConfiguration>;
ElementView viewOf(const Poco::XML::Element* element) { return new Poco::Util::XMLConfiguration(element); }

std::string attribute(const char* name) { return std::string("[@") + name + "]"; }
std::string attribute(const std::string& key, const char* name) { return key + "[@" + name + "]"; }

const Poco::XML::Element* documentRoot() { return configurationDocument->documentElement(); }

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
    const ElementsById unitElements = elementsById(elementAt(documentRoot(), {"Radar", "ACUs"}), "ACU");
    int added = 0;
    for (int n = 1; n <= count; ++n) {
        const Poco::XML::Element* element = byId(unitElements, n);
        if (!element) {
            _lastError = "Invalid ACU Id";
            return false;
        }
        const ElementView view = viewOf(element);
        try {
            ACU unit(n);
            unit.setType(view->getInt(attribute("Type"), 2));
            unit.setIP(view->getString(attribute("IP_Addr"), "127.0.0.1"));
            unit.setPort(static_cast<uint32_t>(view->getInt(attribute("Port"), 2000)));
            unit.setSyncDelay(static_cast<uint16_t>(view->getInt(attribute("Delay_ns"), 400)));
            unit.setSOSTime(static_cast<uint16_t>(view->getInt(attribute("SOS_High"), 100)));
            unit.setShortUDWait(static_cast<uint16_t>(view->getInt(attribute("ShortUDWait"), 250)));
            unit.setDDSTXPhase(Text::toFloat(view->getDouble(attribute("PhaseTX"), 0.0), 0.0));
            unit.setDDSRXPhase(Text::toFloat(view->getDouble(attribute("PhaseRX"), 0.0), 0.0));
            unit.setHWStacking(static_cast<uint16_t>(view->getInt(attribute("HWStacking"), 1)));
            unit.setPRF(Text::toFloat(view->getDouble(attribute("PRF"), 400.0), 400.0));
            unit.setADF(Text::toFloat(view->getDouble(attribute("ADF"), 400.0), 400.0));
            unit.setSlaveMode(view->getBool(attribute("Slave"), false));
            unit.setInterleavingMode(view->getBool(attribute("Interleaving"), false));
            unit.setInternalMuxEnabled(view->getBool(attribute("InternalMux"), false));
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
    const ElementsById antennas = elementsById(elementAt(documentRoot(), {"Radar", "Antennas"}), "Antenna");
    int added = 0;
    for (int n = 1; n <= count; ++n) {
        const Poco::XML::Element* element = byId(antennas, n);
        if (!element) {
            _lastError = "Invalid Antenna Id";
            return false;
        }
        const ElementView view = viewOf(element);
        try {
            Antenna antenna(static_cast<uint32_t>(n));
            antenna.setType(view->getString(attribute("Type"), "Default"));
            antenna.setACU(static_cast<uint32_t>(view->getInt(attribute("AcuId"))));
            // Read as a real: the writer stores orientations with float formatting.
            antenna.setOrientation(Text::toFloat(view->getDouble(attribute("Orientation"), 0.0), 0.0));
            const std::vector<double> xyz = Text::reals(view->getString(attribute("xyz"), "0;0;0"), 3);
            antenna.setPosition(Text::toFloat(xyz[0]), Text::toFloat(xyz[1]), Text::toFloat(xyz[2]));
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

bool RadarConfigurationReader::readElementGroups(const Poco::XML::Element* holder, Antenna& antenna,
                                                 const char* txError, const char* rxError)
{
    const struct {
        const char* group;
        const char* element;
        const char* error;
        bool tx;
    } groups[] = {{"TXGroup", "TX", txError, true}, {"RXGroup", "RX", rxError, false}};

    const ElementView holderView = viewOf(holder);
    for (const auto& g : groups) {
        const int count = holderView->getInt(attribute(g.group, "Count"), 0);
        const ElementsById byIdInGroup = elementsById(childElement(holder, g.group), g.element);
        std::vector<RTX> elements;
        for (int k = 1; k <= count; ++k) {
            const Poco::XML::Element* found = byId(byIdInGroup, k);
            if (!found)
                break;
            const ElementView view = viewOf(found);
            RTX element(k);
            element.setFrequency(static_cast<uint32_t>(view->getInt(attribute("Frequency"), 1)));
            element.setOrientation(Text::toFloat(view->getDouble(attribute("Orientation"), 0.0), 0.0));
            const std::vector<double> xy = Text::reals(view->getString(attribute("xy"), "0;0"), 2);
            element.setPosition(Text::toFloat(xy[0]), Text::toFloat(xy[1]), 0.f);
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
    const Poco::XML::Element* types = childElement(documentRoot(), "AntennaTypes");
    const Poco::XML::Element* type = nullptr;
    for (Poco::XML::Node* node = types ? types->firstChild() : nullptr; node && !type; node = node->nextSibling()) {
        if (node->nodeType() != Poco::XML::Node::ELEMENT_NODE || node->nodeName() != "AntennaType")
            continue;
        const Poco::XML::Element* element = static_cast<const Poco::XML::Element*>(node);
        if (element->hasAttribute("Type") && element->getAttribute("Type") == antenna.type())
            type = element;
    }
    if (!type) {
        _lastError = "Missing antenna type";
        return false;
    }
    const ElementView view = viewOf(type);
    antenna.setSize(Text::toFloat(view->getDouble(attribute("Width"), 0.0), 0.0),
                    Text::toFloat(view->getDouble(attribute("Height"), 0.0), 0.0));
    antenna.setMuxType(view->getInt(attribute("MUXType"), 2));
    return readElementGroups(type, antenna, "Error reading TXs", "Error reading RXs");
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
        const Poco::XML::Element* holder = childElement(root, "Antenna");
        if (!holder) {
            _lastError = "Antenna file not valid";
            return false;
        }
        antenna.setMuxType(xmlReader->getInt("Antenna[@MUXType]", 2));
        antenna.setSize(Text::toFloat(xmlReader->getDouble("Antenna[@Width]", 0.0), 0.0),
                        Text::toFloat(xmlReader->getDouble("Antenna[@Height]", 0.0), 0.0));
        return readElementGroups(holder, antenna, "Error reading antenna TXs", "Error reading antenna RXs");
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
    const ElementsById channels = elementsById(elementAt(documentRoot(), {"Radar", "Channels"}), "Channel");
    int added = 0;
    for (int n = 1; n <= count; ++n) {
        const Poco::XML::Element* element = byId(channels, n);
        if (!element) {
            _lastError = "Invalid Channel Id";
            return false;
        }
        const ElementView view = viewOf(element);
        try {
            Channel channel(n, view->getInt(attribute("AcuId")));
            channel.setEncoderStack(view->getInt(attribute("EncoderStack"), 1));
            channel.setRange(view->getInt(attribute("Range_ns"), 64));
            channel.setSamples(view->getInt(attribute("Samples"), 512));
            const std::vector<unsigned long> tx = Text::unsigneds(view->getString(attribute("TX"), "1;1"), 2);
            const std::vector<unsigned long> rx = Text::unsigneds(view->getString(attribute("RX"), "1;1"), 2);
            channel.setTxSeq(static_cast<uint32_t>(tx[0]), static_cast<uint32_t>(tx[1]));
            channel.setRxSeq(static_cast<uint32_t>(rx[0]), static_cast<uint32_t>(rx[1]));
            const bool slave = view->getBool(attribute("Interleaving"), false);
            channel.setSlave_interleaving(slave);
            channel.setMaster_interleaving(!slave);
            channel.setEnabled(view->getBool(attribute("Enabled"), true));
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
        encoder.setStep(Text::toFloat(xmlReader->getDouble(attribute(key, "XStep"), 0.0), 0.0));
        encoder.setRotation(xmlReader->getBool(attribute(key, "Clockwise"), true));
        const std::vector<double> xy = Text::reals(xmlReader->getString(attribute(key, "xy"), "1;1"), 2);
        encoder.setPosition(Text::toFloat(xy[0]), Text::toFloat(xy[1]));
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
        gps.setPosition(Text::toFloat(xyz[0]), Text::toFloat(xyz[1]), Text::toFloat(xyz[2]));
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
            custom->overrideEncoderStep(Text::toFloat(xmlReader->getDouble("Custom.XStep[@value]", 0.0), 0.0));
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
