#pragma once
// Writes a radar configuration as folder + name + ".xml". A custom
// configuration is written as its base plus a Custom section with the
// overrides; with exportAntennas the element geometry of every antenna type
// goes into an AntennaTypes section (antenna files are never written).
//
// Static operations with a process-wide last-error text: one write at a time.

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarSetupExport.h>

#include <memory>
#include <string>

namespace RadarSetup {

class RADARSETUP_EXPORT RadarConfigurationWriter {
public:
    // `folder` is a text prefix and must end with a path separator. False
    // with lastError() set for an empty or unsafe name, a failure of the XML
    // library or a file that cannot be written.
    static bool write(const std::wstring& folder, const std::shared_ptr<RadarConfiguration>& configuration,
                      bool exportAntennas);

    static std::string lastError();

private:
    RadarConfigurationWriter() = delete;
    ~RadarConfigurationWriter() = delete;
    RadarConfigurationWriter(const RadarConfigurationWriter&) = delete;

    static std::string _lastError;
};

}  // namespace RadarSetup
