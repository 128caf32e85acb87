// The swath file's bytes: a recording of a fixed scene gives the very bytes
// an earlier build of the writer gave for it (kept beside the tests), every
// record checks against the byte-wise CRC-32, and the earlier file still
// loads whole.
#include "Recording.h"

#include <AppSteward/ApplicationInterface.h>

#include <boost/crc.hpp>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace AppStewardTest;

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t little(const std::string& bytes, std::size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

const std::string earlierFile = std::string(APPSTEWARD_FIXTURES) + "/swath_recorded_before.gsw";

}  // namespace

TEST_F(Recording, SwathFilesKeepTheirBytes)
{
    Scene scene(configuration, {{0.05, 0.0, 0.6, 9000}});
    record(scene, 6);
    const std::string bytes = fileBytes(folder.data() + "/swath_1.gsw");
    EXPECT_EQ(bytes, fileBytes(earlierFile)) << "the recording no longer matches the earlier writer's";

    // Head and channel table (three channels), then records of kind, length,
    // payload and the byte-wise CRC-32 of all three.
    std::size_t at = 180 + 3 * 24 + 4;
    int sweeps = 0;
    while (at + 9 <= bytes.size()) {
        const uint32_t length = little(bytes, at + 1, 4);
        ASSERT_LE(at + 9 + length, bytes.size());
        boost::crc_32_type crc;
        crc.process_bytes(bytes.data() + at, 5 + length);
        EXPECT_EQ(little(bytes, at + 5 + length, 4), crc.checksum()) << "record at " << at;
        if (bytes[at] == 1) ++sweeps;
        at += 9 + length;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(sweeps, 3 * 6);
}

TEST(SwathWriter, AFileOfTheEarlierWriterLoadsWhole)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.data());
    std::filesystem::copy_file(earlierFile, folder.data() + "/swath_1.gsw");
    AppSteward::ApplicationInterface review;
    review.setRadarConfiguration(loadLine3());
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false)) << review.getLastError();
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* c = review.getChannel(id);
        c->updateInfo(DataManager::RawData);
        EXPECT_EQ(c->sweepCount(), 6) << "channel " << id;
    }
}
