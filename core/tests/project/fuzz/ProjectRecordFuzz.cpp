// Fuzz target of the project's byte records: byte 0 picks a narrow string,
// a wide string, a marker, a pipe, a manhole cover or the assisted grid;
// the rest is the record. A record that reads writes back, and that writing
// reads to the same record again (written again, the same bytes).
//
// GPR_FUZZ_SEEDS=<folder> also writes a record of each kind there.
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/Marker.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/Serializable.h>
#include <CoreRT/TargetManHole.h>
#include <CoreRT/TargetPipe.h>

#include <TestSupport/FuzzCheck.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>

using namespace CoreRT;

namespace {

// Reads `bytes` into a fresh record; when that succeeds, the record's
// writing must read and write again to the same bytes.
// A pipe orders its markers along its axis as it reads them, and the axis
// found may point either way: for pipes only the record's length must stay.
template <class Record>
void roundTrip(const std::string& bytes, const std::function<std::unique_ptr<Record>()>& make,
               const std::function<bool(Record&, std::istream&)>& read, bool sameLengthOnly = false)
{
    std::unique_ptr<Record> first = make();
    std::istringstream in(bytes);
    if (!read(*first, in))
        return;
    std::ostringstream written;
    first->toBinary(written);
    std::unique_ptr<Record> second = make();
    std::istringstream again(written.str());
    GPR_FUZZ_CHECK(read(*second, again));
    std::ostringstream rewritten;
    second->toBinary(rewritten);
    if (sameLengthOnly)
        GPR_FUZZ_CHECK(rewritten.str().size() == written.str().size());
    else
        GPR_FUZZ_CHECK(rewritten.str() == written.str());
}

Marker marker(double l, double t, int channel)
{
    Marker m(PropagationVelocity(1e8));
    m.setCoords(l, t, 1.0);
    m.setUTMCoords(500123.25 + l, 4649776.5 + t);
    m.setChannel(channel);
    m.setSwath(3);
    return m;
}

void seed(const char* folder, const char* name, char kind, const Serializable& record)
{
    std::ostringstream out;
    out << kind;
    record.toBinary(out);
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("GPR_FUZZ_SEEDS");
    if (!folder)
        return 0;
    std::ostringstream text;
    text << '\0';
    Serializable().serializeString("Gas main", text);
    std::ofstream(std::string(folder) + "/string.bin", std::ios::binary) << text.str();
    std::ostringstream wide;
    wide << '\1';
    Serializable().serializeWString(L"Conduite \u00e9t\u00e9 \U0001F4A7", wide);
    std::ofstream(std::string(folder) + "/wstring.bin", std::ios::binary) << wide.str();
    seed(folder, "marker.bin", 2, marker(12.5, -0.25, 7));
    TargetPipe pipe;
    pipe.addMarkers({marker(1.0, 0.5, 1), marker(4.0, 0.75, 2)});
    seed(folder, "pipe.bin", 3, pipe);
    TargetManHole cover;
    cover.addMarkers({marker(2.0, 1.0, 3)});
    seed(folder, "manhole.bin", 4, cover);
    seed(folder, "grid.bin", 5, AssistedTrajectory(nullptr));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Serializable codec;
    switch (data[0] % 6) {
    case 0: {
        std::istringstream in(bytes);
        std::string text;
        if (codec.deserializeString(in, text)) {
            std::ostringstream out;
            GPR_FUZZ_CHECK(codec.serializeString(text, out));
            std::istringstream back(out.str());
            std::string again;
            GPR_FUZZ_CHECK(codec.deserializeString(back, again) && again == text);
        }
        break;
    }
    case 1: {
        std::istringstream in(bytes);
        std::wstring text;
        if (codec.deserializeWString(in, text)) {
            std::ostringstream out;
            GPR_FUZZ_CHECK(codec.serializeWString(text, out));
            std::istringstream back(out.str());
            std::wstring again;
            GPR_FUZZ_CHECK(codec.deserializeWString(back, again) && again == text);
        }
        break;
    }
    case 2:
        roundTrip<Marker>(
            bytes, [] { return std::make_unique<Marker>(PropagationVelocity(1e8)); },
            [](Marker& m, std::istream& in) { return m.fromBinary(in, 1); });
        break;
    case 3:
        roundTrip<TargetPipe>(
            bytes, [] { return std::make_unique<TargetPipe>(); },
            [](TargetPipe& t, std::istream& in) { return t.fromBinary(in); }, true);
        break;
    case 4:
        roundTrip<TargetManHole>(
            bytes, [] { return std::make_unique<TargetManHole>(); },
            [](TargetManHole& t, std::istream& in) { return t.fromBinary(in); });
        break;
    default:
        roundTrip<AssistedTrajectory>(
            bytes, [] { return std::make_unique<AssistedTrajectory>(nullptr); },
            [](AssistedTrajectory& t, std::istream& in) { return t.fromBinary(in, 1); });
        break;
    }
    return 0;
}
