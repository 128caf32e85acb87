// Fuzz target of the NMEA reader: any line as a sentence, then as GGA and
// PGNV records. A sentence that parses parses again from its own text to
// the same fields; a record's numbers lie in their ranges.
#include <SerialCommunication/NmeaSentence.h>

#include <TestSupport/FuzzCheck.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using SerialCommunication::NmeaSentence;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    NmeaSentence sentence;
    if (!NmeaSentence::parse(line, sentence))
        return 0;
    NmeaSentence again;
    GPR_FUZZ_CHECK(NmeaSentence::parse(sentence.text(), again));
    GPR_FUZZ_CHECK(again.address() == sentence.address() && again.fields() == sentence.fields());
    sentence.matchesFilter("GGA");
    SerialCommunication::GgaRecord gga;
    if (SerialCommunication::parseGGA(sentence, gga)) {
        GPR_FUZZ_CHECK(gga.utcSeconds >= 0.0 && gga.utcSeconds < 86401.0);
        GPR_FUZZ_CHECK(std::fabs(gga.latitude) <= 90.0 && std::fabs(gga.longitude) <= 180.0);
        GPR_FUZZ_CHECK(std::isfinite(gga.altitude) && std::isfinite(gga.geoidSeparation) && std::isfinite(gga.hdop));
    }
    SerialCommunication::PgnvRecord pgnv;
    if (SerialCommunication::parsePGNV(sentence, pgnv)) {
        GPR_FUZZ_CHECK(pgnv.utcSeconds >= 0.0 && pgnv.utcSeconds < 86401.0);
        GPR_FUZZ_CHECK(std::isfinite(pgnv.easting) && std::isfinite(pgnv.northing) && std::isfinite(pgnv.height));
    }
    return 0;
}
