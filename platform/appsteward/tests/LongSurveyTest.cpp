// A long survey within a memory limit: 1,000,000 sweeps of 16 channels of
// 64 samples (2 GiB of samples) recorded in a child process whose address
// space is limited below that, then the products built over the whole
// swath: pages at both ends, a section, a disk and the depth slice of the
// array. The samples stay in the swath file; what the products read comes
// back through the engine's bounded cache, and it must be what was sent.
#include "TestRadar.h"

#include <AppSteward/AcquisitionInterface.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

using namespace AppStewardTest;
using DataManager::RawData;

namespace {

const int channels = 16;
const int samples = 64;
const int sweepsPerChannel = 1000000;
// Below the samples alone (2 GiB), so a design that keeps them in memory
// fails; above what the engine needs beside them.
const std::size_t addressSpaceLimit = std::size_t(1792) << 20;

int16_t sampleOf(int channel, int k, int i)
{
    return static_cast<int16_t>(((i * 37 + k * 11 + channel * 101) % 4001) - 2000);
}

std::shared_ptr<RadarSetup::RadarConfiguration> loadLong16()
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::string path = std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/Long16.xml";
    RadarSetup::RadarConfigurationReader::read(std::wstring(path.begin(), path.end()), configuration);
    return configuration;
}

long peakKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, std::strlen(field), field) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// Runs in the child; the exit code says which step failed.
int recordAndBuild(const std::string& folder)
{
    auto fail = [](int code, const std::string& what) {
        std::cerr << "long survey: " << what << std::endl;
        return code;
    };
    try {
        auto configuration = loadLong16();
        if (!configuration) return fail(2, "configuration not read");
        auto* driver = new FakeDriver;
        AppSteward::AcquisitionInterface acquisition{std::unique_ptr<AppSteward::RadarDriver>(driver)};
        acquisition.setRadarConfiguration(configuration);
        const std::wstring wide(folder.begin(), folder.end());
        if (!acquisition.processing_init(wide, L"Long", L"Data") || !acquisition.system_initRadar(nullptr, nullptr, nullptr) ||
            !acquisition.system_startAcquisition(false, 1000))
            return fail(3, "acquisition not started: " + acquisition.getLastError());
        const std::string file = folder + "/Data/swath_1.gsw";
        const std::uintmax_t backlog = 64u << 20;
        std::error_code ec;
        std::vector<int16_t> trace(samples);
        for (int k = 0; k < sweepsPerChannel; ++k) {
            for (int c = 1; c <= channels; ++c) {
                for (int i = 0; i < samples; ++i) trace[i] = sampleOf(c, k, i);
                driver->queue(c, static_cast<uint16_t>((4 * k) & 0xFFFF), trace);
            }
            // Well below half the wheel counter between the engine's looks,
            // and no faster than the disk: sweeps that the file does not
            // hold yet stay in memory, a backlog that this test does not
            // measure (a radar at the line rate writes 18 MB/s here).
            if (k % 1000 == 999) {
                const std::uintmax_t sent = std::uintmax_t(k + 1) * channels * (31 + 2 * samples);
                for (;;) {
                    const std::uintmax_t onDisk = std::filesystem::file_size(file, ec);
                    if (ec) return fail(4, "no swath file " + file);
                    if (driver->pendingSweeps() <= 4000 && onDisk + backlog >= sent) break;
                    // A failed intake drains nothing: end instead of waiting.
                    const std::string error = acquisition.getLastError();
                    if (!error.empty()) return fail(4, "recording at sweep " + std::to_string(k) + ": " + error);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }
        acquisition.system_stopAcquisition();
        if (!acquisition.getLastError().empty()) return fail(4, "recording: " + acquisition.getLastError());
        std::cerr << "long survey: recorded, resident " << peakKiB("VmRSS") / 1024 << " MiB, peak "
                  << peakKiB("VmHWM") / 1024 << " MiB" << std::endl;

        // Pages at the start (read back from the file) and at the end.
        AppSteward::ChannelData* channel = acquisition.getChannel(5);
        channel->updateInfo(RawData);
        if (channel->sweepCount() != sweepsPerChannel) return fail(5, "sweeps lost");
        for (float start : {0.f, (sweepsPerChannel - 1000) * 0.01f}) {
            if (!channel->updateData(RawData, start, start + 9.995f)) return fail(6, "no page");
            const auto& grid = *channel->data();
            const int first = static_cast<int>(std::lround(start / 0.01f));
            for (int j = 0; j < grid.secondSize(); j += 97)
                for (int i = 0; i < samples; ++i)
                    if (grid.cellAt(i, j).value != sampleOf(5, first + j, i))
                        return fail(7, "page differs at sweep " + std::to_string(first + j));
        }
        if (!channel->updateData(DataManager::ProcessedData, false)) return fail(6, "no newest page");
        // The whole swath in one page, every k-th sweep.
        channel->setPageSize(1000);
        if (!channel->updateData(RawData, 0.f, 1e7f) || channel->data()->cellAt(3, 500).value != sampleOf(5, 500 * 1000, 3))
            return fail(8, "whole-swath page");
        std::cerr << "long survey: pages, resident " << peakKiB("VmRSS") / 1024 << " MiB" << std::endl;
        if (!acquisition.processing_loadTransversalData(1, RawData, 5000.f)) return fail(9, "no section");
        float maxValue = 0.f;
        acquisition.processing_updateDiskData(DataManager::ProcessedData, 5000.f, 0.f, 0.5f, 0.5f, maxValue, 0.f);
        if (!acquisition.processing_loadTomographyData(1, RawData, 0.3f, 0.3f, true, false))
            return fail(10, "no depth slice");
        const auto* slice = acquisition.getTomography()->data();
        if (slice->secondSize() != sweepsPerChannel) return fail(11, "depth slice short");
        std::cerr << "long survey: peak address space " << peakKiB("VmPeak") / 1024 << " MiB, peak resident "
                  << peakKiB("VmHWM") / 1024 << " MiB" << std::endl;
    } catch (const std::exception& e) {
        return fail(12, std::string("exception: ") + e.what());
    }
    return 0;
}

}  // namespace

TEST(LongSurvey, RecordsAMillionSweepsWithinAMemoryLimitBelowItsSamples)
{
    const std::size_t sampleBytes = std::size_t(2) * samples * channels * sweepsPerChannel;
    ASSERT_LT(addressSpaceLimit, sampleBytes);
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = addressSpaceLimit;
        ::setrlimit(RLIMIT_AS, &limit);
        ::_exit(recordAndBuild(folder.path()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's message above";
}
