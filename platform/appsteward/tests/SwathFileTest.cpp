/*
 * Records swaths through the Recording fixture, then cuts, alters, copies or deletes files in the
 * survey's data folder and checks what a review interface makes of them. The edits come after
 * record() has stopped the acquisition, and a new ApplicationInterface then opens the folder, so
 * what it shows has to come from the disk. Some files are assembled by hand with matching
 * checksums, so that loading gets past the head and reaches the checks behind it.
 */
#include "Recording.h"

#include <AppSteward/ApplicationInterface.h>

#include <boost/crc.hpp>

#include <sys/resource.h>

#include <cstring>
#include <fstream>

using namespace AppStewardTest;
using AppSteward::ApplicationInterface;
using DataManager::RawData;

namespace {

// Opens the folder afresh and returns how many sweeps channel 3 has in the swath. Negative results
// keep failures apart from an empty swath: -1 when the folder does not open, -2 when the swath
// cannot be selected. The error text is fetched only after both steps succeed, so it holds what a
// successful load still reported.
int sweepCountInReview(const TempFolder& folder, std::shared_ptr<RadarSetup::RadarConfiguration> configuration,
                       int swath, std::string* error = nullptr)
{
    ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    if (!review.processing_init(folder.wide(), L"Survey", "Data")) return -1;
    if (!review.processing_setCurrentSwath(swath, false)) return -2;
    if (error) *error = review.getLastError();
    AppSteward::ChannelData* c = review.getChannel(3);
    c->updateInfo(RawData);
    return c->sweepCount();
}

// Changes one byte in place. XOR with a nonzero value alters the byte whatever it held, and a
// second call at the same offset would restore it.
void corrupt(const std::string& path, std::streamoff offset)
{
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(offset);
    char byte = 0;
    f.get(byte);
    // A file stream needs a reposition when it turns from reading to writing; this also goes back
    // over the byte that get() consumed.
    f.seekp(offset);
    f.put(static_cast<char>(byte ^ 0x5A));
}

// Overwrites four existing bytes, lowest first, so at + 3 must lie inside the string. 65536
// becomes 00 00 01 00.
void putLE(std::string& bytes, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t crcOf(const std::string& bytes, std::size_t from, std::size_t n)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data() + from, n);
    return crc.checksum();
}

}  // namespace

// A recording cut short (power lost mid-write) loads the sweeps that were
// complete; a damaged record ends the swath there; neither crashes.
TEST_F(Recording, ACutOrDamagedSwathLoadsWhatWasComplete)
{
    Scene scene(configuration, {{1.0, 0.0, 0.8, 8000}});
    record(scene, 40);
    std::string path = folder.data() + "/swath_1.gsw";
    auto size = std::filesystem::file_size(path);
    // Every record of this swath is 5 + 22 + 512 + 4 bytes; channel 3's is
    // the last of each sweep.
    const std::uintmax_t record = 5 + 22 + 512 + 4;
    // Half of the last record goes, which is channel 3's sweep 39, so that channel keeps sweeps 0
    // to 38. From here on `record` is the byte count and hides the fixture's method.
    std::filesystem::resize_file(path, size - record / 2);
    std::string error;
    EXPECT_EQ(sweepCountInReview(folder, configuration, 1, &error), 39);
    EXPECT_NE(error.find("incomplete"), std::string::npos) << error;

    // The offset counts from the size before the cut. Of the 120 records, numbered from 0, it hits
    // the start of number 110 = 36 * 3 + 2, channel 3's sweep 36, which leaves sweeps 0 to 35.
    corrupt(path, static_cast<std::streamoff>(size - 10 * record));
    EXPECT_EQ(sweepCountInReview(folder, configuration, 1), 36);
}

// The samples stay in the file while a swath is shown: a file cut after it
// was loaded gives pages of zeros and says why, and a whole one reads back
// what was sent.
TEST_F(Recording, SweepsReadBackFromTheFileOrTheFailureIsReported)
{
    Scene scene(configuration, {{1.0, 0.0, 0.8, 8000}});
    record(scene, 300);  // past the first chunk of sweeps
    ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false));
    AppSteward::ChannelData* c = review.getChannel(2);
    ASSERT_TRUE(c->updateData(RawData, 0.f, 100.f));
    // Column j is sweep j only while the page is not thinned. 255 and 256 lie on either side of
    // the chunk boundary, and 299 is the last sweep.
    for (int j : {0, 255, 256, 299})
        EXPECT_EQ(c->data()->cellAt(100, j).value, scene.sweep(2, j).samples[100]) << "sweep " << j;
    EXPECT_EQ(review.getLastError(), "");

    ApplicationInterface cut;
    cut.setRadarConfiguration(configuration);
    ASSERT_TRUE(cut.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(cut.processing_setCurrentSwath(1, false));
    // The cut must follow the swath's selection; made earlier, the load would simply find fewer
    // sweeps. With 180 + 3 * 24 + 4 bytes before the records, channel 2's first record spans bytes
    // 799 to 1341, so not even that one is whole.
    std::filesystem::resize_file(folder.data() + "/swath_1.gsw", 1000);
    AppSteward::ChannelData* d = cut.getChannel(2);
    ASSERT_TRUE(d->updateData(RawData, 0.f, 100.f));
    EXPECT_EQ(d->data()->cellAt(100, 0).value, 0);
    EXPECT_NE(cut.getLastError().find("Cannot read swath file"), std::string::npos) << cut.getLastError();
}

TEST_F(Recording, ADamagedHeadIsReportedAndTheOtherSwathsStillLoad)
{
    Scene scene(configuration, {});
    record(scene, 10);
    // The lengths differ, so the count of 12 at the end also proves which swath was loaded.
    record(scene, 12);
    // Byte 20 lies within the 180 byte head, which its own checksum covers.
    corrupt(folder.data() + "/swath_1.gsw", 20);
    std::ofstream(folder.data() + "/swath_7.gsw") << "not a swath";

    ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    EXPECT_EQ(review.processing_getSavedSwathIDs(), std::vector<int>({2}));
    std::string error = review.getLastError();
    EXPECT_NE(error.find("swath_1.gsw is damaged"), std::string::npos) << error;
    EXPECT_NE(error.find("swath_7.gsw is damaged"), std::string::npos) << error;
    EXPECT_FALSE(review.processing_setCurrentSwath(1, false));
    EXPECT_EQ(sweepCountInReview(folder, configuration, 2), 12);
}

TEST_F(Recording, AMissingDataFolderOrSwathIsAnError)
{
    Scene scene(configuration, {});
    record(scene, 5);
    // Erasing the current swath removes its file and resets the current id to 0; a second erase
    // finds nothing and fails.
    EXPECT_TRUE(acquisition->processing_eraseSwath(1));
    EXPECT_FALSE(std::filesystem::exists(folder.data() + "/swath_1.gsw"));
    EXPECT_EQ(acquisition->processing_getCurrentSwath(), 0);
    EXPECT_FALSE(acquisition->processing_eraseSwath(1));

    ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    EXPECT_FALSE(review.processing_setCurrentSwath(1, false));
    EXPECT_FALSE(review.processing_init(folder.wide() + L"/elsewhere", L"Survey", "Data"));
    EXPECT_NE(review.getLastError().find("Data folder not found"), std::string::npos);
    // An existing but empty data folder is a valid survey without swaths; only a missing folder
    // makes the call fail. The same interface can be initialized again after a failure.
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    EXPECT_TRUE(review.processing_getSavedSwathIDs().empty());
    std::filesystem::remove_all(folder.data());
    EXPECT_FALSE(review.processing_init(folder.wide(), L"Survey", "Data"));
}

// Forged heads: a head is read no further than the file holds, a declared
// table of 4096 channels x 65536 samples reserves nothing per sample before
// a sweep comes, and a copy under another swath's name is not taken for it.
TEST_F(Recording, AForgedHeadCostsNoMoreThanTheFileAndAForeignIdIsRefused)
{
    Scene scene(configuration, {});
    record(scene, 10);
    const std::string original = folder.data() + "/swath_1.gsw";
    std::filesystem::copy_file(original, folder.data() + "/swath_4.gsw");

    const std::size_t headSize = 180, entrySize = 24;
    const uint32_t channels = 4096;
    std::string head(headSize, '\0');
    // Starting from a real head keeps its other fields valid, so only the fields patched below
    // differ.
    std::ifstream(original, std::ios::binary).read(&head[0], headSize);
    putLE(head, 12, 3);  // swath id
    putLE(head, 32, channels);
    // The head's last four bytes hold the checksum of everything before them. It must be renewed
    // after each patch, or the head itself would be refused and the table never looked at.
    putLE(head, headSize - 4, crcOf(head, 0, headSize - 4));
    // The head promises 4096 * 24 = 98304 bytes of table, but only 100 follow.
    std::ofstream(folder.data() + "/swath_3.gsw", std::ios::binary) << head << std::string(100, 'x');

    std::string table(channels * entrySize, '\0');
    for (uint32_t i = 0; i < channels; ++i) {
        putLE(table, i * entrySize, i);              // channel id
        putLE(table, i * entrySize + 8, 65536);      // samples
    }
    // The id is stored lowest byte first and its upper bytes are already zero, so one byte turns 3
    // into 5.
    head[12] = 5;
    putLE(head, headSize - 4, crcOf(head, 0, headSize - 4));
    std::string crc(4, '\0');
    putLE(crc, 0, crcOf(table, 0, table.size()));
    // Head and table are both consistent here and no sweep follows, so this swath must be listed
    // and selectable despite its declared size.
    std::ofstream(folder.data() + "/swath_5.gsw", std::ios::binary) << head << table << crc;

    // A review in a child under an address-space limit far below what the
    // declared samples would take (4096 x 65536 x 2 bytes = 512 MiB).
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            std::ifstream status("/proc/self/statm");
            std::size_t pages = 0;
            status >> pages;
            limit.rlim_cur = pages * 4096 + (256u << 20);
            setrlimit(RLIMIT_AS, &limit);
            ApplicationInterface review;
            review.setRadarConfiguration(configuration);
            if (!review.processing_init(folder.wide(), L"Survey", "Data")) std::_Exit(2);
            const std::string error = review.getLastError();
            const bool refused = error.find("swath_3.gsw is damaged: channel table incomplete") != std::string::npos &&
                                 error.find("swath_4.gsw does not match its name") != std::string::npos;
            const bool listed = review.processing_getSavedSwathIDs() == std::vector<int>({1, 5});
            if (!refused || !listed) std::_Exit(3);
            if (!review.processing_setCurrentSwath(5, false)) std::_Exit(4);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
