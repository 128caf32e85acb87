// Reading a configuration of one unit, one antenna and the argument's
// number of channels:
//   ParseOnly - the XML parse of the file into a document (the baseline:
//               the least any reader must do);
//   Read      - RadarConfigurationReader::read of the same file.
// The reader should stay a small multiple of the parse as the channels grow.

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarConfigurationReader.h>

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string configurationText(int channels)
{
    std::ostringstream xml;
    xml << "<RadarConfiguration Version=\"2\" Name=\"Many\" Type=\"FLUVIO\">\n<Radar>\n"
        << "<ACUs Count=\"1\"><ACU Id=\"1\" Type=\"2\" IP_Addr=\"10.0.0.1\" Port=\"5000\"/></ACUs>\n"
        << "<Antennas Count=\"1\"><Antenna Id=\"1\" Type=\"A\" AcuId=\"1\" Orientation=\"0\" xyz=\"0;0;0\"/>"
        << "</Antennas>\n<Channels Count=\"" << channels << "\">\n";
    for (int n = 1; n <= channels; ++n)
        xml << "<Channel Id=\"" << n << "\" AcuId=\"1\" EncoderStack=\"1\" Range_ns=\"64\" Samples=\"512\""
            << " TX=\"1;1\" RX=\"1;1\" Interleaving=\"false\" Enabled=\"true\"/>\n";
    xml << "</Channels>\n<Encoders Count=\"1\"><Encoder XStep=\"0.01\"/></Encoders>\n</Radar>\n"
        << "<AntennaTypes><AntennaType Type=\"A\" MUXType=\"2\" Width=\"0.5\" Height=\"0.5\">"
        << "<TXGroup Count=\"1\"><TX Id=\"1\" Frequency=\"600\" xy=\"0;0\"/></TXGroup>"
        << "<RXGroup Count=\"1\"><RX Id=\"1\" Frequency=\"600\" xy=\"0.1;0\"/></RXGroup>"
        << "</AntennaType></AntennaTypes>\n</RadarConfiguration>\n";
    return xml.str();
}

// The file of `channels` channels, removed at the end of the case.
struct ConfigurationFile {
    explicit ConfigurationFile(int channels)
        : path("/tmp/gpr-reader-bench-" + std::to_string(::getpid()) + "-" + std::to_string(channels) + ".xml")
    {
        std::ofstream(path) << configurationText(channels);
    }
    ~ConfigurationFile() { std::remove(path.c_str()); }
    const std::string path;
};

void ParseOnly(benchmark::State& state)
{
    const ConfigurationFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Poco::XML::DOMParser parser;
        Poco::AutoPtr<Poco::XML::Document> document = parser.parse(file.path);
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(ParseOnly)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

void Read(benchmark::State& state)
{
    const ConfigurationFile file(static_cast<int>(state.range(0)));
    const std::wstring path(file.path.begin(), file.path.end());
    for (auto _ : state) {
        std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
        if (!RadarSetup::RadarConfigurationReader::read(path, configuration)) {
            state.SkipWithError(RadarSetup::RadarConfigurationReader::lastError().c_str());
            break;
        }
        benchmark::DoNotOptimize(configuration.get());
    }
}
BENCHMARK(Read)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
