// Fuzz target of the radar configuration reader: any bytes as a
// configuration file beside the fixtures' antenna files. A configuration
// that reads is written (with its antennas), read back and written again:
// the two written files must be the same.
#include <RadarSetup/RadarConfigurationReader.h>
#include <RadarSetup/RadarConfigurationWriter.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

TestSupport::TempFolder& folder()
{
    static TestSupport::TempFolder folder("radarsetup-fuzz");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const char* name : {"200_D.xml", "600_S.xml"})
        folder().write(std::string("Antennas/") + name,
                       TestSupport::readAll(std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/Antennas/" + name));
    std::filesystem::create_directories(folder().dir() / "first");
    std::filesystem::create_directories(folder().dir() / "second");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using RadarSetup::RadarConfigurationReader;
    using RadarSetup::RadarConfigurationWriter;
    const auto input = folder().write("Input.xml", std::string(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<RadarSetup::RadarConfiguration> read;
    if (!RadarConfigurationReader::read(input.wstring(), read) || !read)
        return 0;
    const std::wstring first = (folder().dir() / "first").wstring() + L"/";
    if (!RadarConfigurationWriter::write(first, read, true))
        return 0;  // a name the writer refuses
    const auto written = folder().dir() / "first" / (read->name() + ".xml");
    std::shared_ptr<RadarSetup::RadarConfiguration> again;
    GPR_FUZZ_CHECK(RadarConfigurationReader::read(written.wstring(), again) && again);
    const std::wstring second = (folder().dir() / "second").wstring() + L"/";
    GPR_FUZZ_CHECK(RadarConfigurationWriter::write(second, again, true));
    const auto rewritten = folder().dir() / "second" / (again->name() + ".xml");
    GPR_FUZZ_CHECK(TestSupport::readAll(written) == TestSupport::readAll(rewritten));
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
    std::filesystem::remove(rewritten, ignored);
    return 0;
}
