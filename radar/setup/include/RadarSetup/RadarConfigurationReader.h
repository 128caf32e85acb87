#pragma once
// Reads a radar configuration file (root element RadarConfiguration) and the
// antenna files it refers to (root AntennaConfiguration, in the folder
// "Antennas" beside it) into a RadarConfiguration, or a
// CustomRadarConfiguration when the file has a Custom section.
//
// A collection of static operations with process-wide state: only one read
// may run at a time (all callers use the GUI thread). No exception leaves
// read(); a failure returns false with lastError() naming it.

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarSetupExport.h>

#include <memory>
#include <string>

namespace Poco {
namespace XML {
class Element;
}
}  // namespace Poco

namespace RadarSetup {

class RADARSETUP_EXPORT RadarConfigurationReader {
public:
    // On success stores the new configuration in `configuration` and returns
    // true; on failure returns false and leaves the pointer as it was.
    static bool read(const std::wstring& path, std::shared_ptr<RadarConfiguration>& configuration);

    // The text of the last failure. After a successful read it may still name
    // a missing GPS or a faulty Custom section, which do not fail a read.
    static std::string lastError();

private:
    RadarConfigurationReader() = delete;
    ~RadarConfigurationReader() = delete;
    RadarConfigurationReader(const RadarConfigurationReader&) = delete;

    static bool readACUS();
    static bool readAntennas(const std::string& path);
    static bool readAntennaType(const std::string& path, Antenna& antenna);
    static bool loadAntennaFromFile(const std::string& file, Antenna& antenna);
    static bool readChannels();
    static bool readEncoders();
    static bool readGPS();
    static bool readCustomNode();
    static bool hasCustomNode();

    // `holder` is the element holding the TXGroup and RXGroup sections.
    static bool readElementGroups(const Poco::XML::Element* holder, Antenna& antenna,
                                  const char* txError, const char* rxError);

    static std::shared_ptr<RadarConfiguration> _configuration;
    static std::string _lastError;
};

}  // namespace RadarSetup
