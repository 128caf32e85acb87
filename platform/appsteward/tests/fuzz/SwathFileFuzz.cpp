// Fuzz target of the swath file reader: any bytes as "Data/swath_1.gsw" of
// a survey of the three-channel fixture configuration, opened for review
// and read channel by channel. With bit 0 of byte 0 set, the target first
// puts right CRC-32s into the head, the channel table and each record, so
// that mutations reach the fields behind them. No channel holds more
// sweeps than the file has sweep records.
#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/ChannelData.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <boost/crc.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kHead = 180;

uint32_t little(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

void putCrc(std::string& bytes, std::size_t from, std::size_t n)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data() + from, n);
    const uint32_t value = crc.checksum();
    for (int i = 0; i < 4; ++i)
        bytes[from + n + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Right CRCs where the layout has room for them; the number of sweep records.
std::size_t fixCrcs(std::string& bytes)
{
    if (bytes.size() < kHead)
        return 0;
    putCrc(bytes, 0, kHead - 4);
    const uint32_t channels = little(bytes, 32);
    if (channels > 1024 || bytes.size() < kHead + channels * 24 + 4)
        return 0;
    putCrc(bytes, kHead, channels * 24);
    std::size_t at = kHead + channels * 24 + 4;
    std::size_t sweeps = 0;
    while (at + 9 <= bytes.size()) {
        const uint32_t length = little(bytes, at + 1);
        if (length > bytes.size() - at - 9)
            break;
        putCrc(bytes, at, 5 + length);
        sweeps += bytes[at] == 1;
        at += 9 + length;
    }
    return sweeps;
}

std::size_t countSweeps(const std::string& bytes)
{
    std::string copy = bytes;
    return fixCrcs(copy);
}

std::shared_ptr<RadarSetup::RadarConfiguration> configuration()
{
    static const auto configuration = [] {
        std::shared_ptr<RadarSetup::RadarConfiguration> read;
        const std::string path = std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/Line3.xml";
        RadarSetup::RadarConfigurationReader::read(std::wstring(path.begin(), path.end()), read);
        return read;
    }();
    return configuration;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || !configuration())
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        fixCrcs(bytes);
    const std::size_t records = countSweeps(bytes);
    static TestSupport::TempFolder folder("swath-fuzz");
    folder.write("Data/swath_1.gsw", bytes);
    AppSteward::ApplicationInterface review;
    review.setRadarConfiguration(configuration());
    const std::wstring path = folder.dir().wstring();
    if (!review.processing_init(path, L"Survey", "Data") || !review.processing_setCurrentSwath(1, false))
        return 0;
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* channel = review.getChannel(id);
        if (!channel)
            continue;
        channel->updateInfo(DataManager::RawData);
        GPR_FUZZ_CHECK(channel->sweepCount() >= 0 && static_cast<std::size_t>(channel->sweepCount()) <= records);
    }
    return 0;
}
