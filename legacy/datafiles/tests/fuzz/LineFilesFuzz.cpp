// The line and matrix readers on untrusted bytes: the file is read as an HD3
// line file, an HD3 data file, a scan file and a DXI matrix, each with a few
// line lengths (HD3 lines of no samples too). The output arrays are as large
// as the interface asks for what the file can hold.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataMill/DataMill.h"

namespace {

constexpr int32_t kRecordsRead = 6;

int32_t recordsIn(std::size_t size, std::size_t recordLength)
{
    return static_cast<int32_t>(std::min<std::size_t>(size / recordLength + 1, 1 << 20));
}

void readHd3Lines(const std::string& path, std::size_t size)
{
    const auto length = static_cast<int32_t>(path.size());
    for (const int32_t n : {0, 7, 512}) {
        if (OpenInFileHD3(&n, path.data(), length) != 0)
            continue;
        // Every header record the file can hold, W words each.
        const int32_t w = n / 2 + 8;
        std::vector<int32_t> words(static_cast<std::size_t>(std::max(n / 2 + 6, recordsIn(size, 1056) * w)));
        int32_t version = 0, count = 0;
        ReadHeaderHD3(&version, &count, words.data());
        std::vector<float> samples(static_cast<std::size_t>(std::max(n, 1)));
        std::vector<int16_t> codes(samples.size());
        int32_t w2 = 0, w3 = 0, w4 = 0, w6 = 0;
        float r7 = 0, r8 = 0;
        for (int32_t r = 1; r <= kRecordsRead; ++r) {
            int32_t record = r;
            ReadLineHD3(&record, &w2, &w3, &w4, &w6, &r7, &r8, samples.data());
            record = r;
            ReadRecordHD3(&record, &w2, &w3, &w4, &w6, &r7, &r8, codes.data());
        }
        CloseInFileHD3();
    }
}

void readHd3Data(const std::string& path, std::size_t size)
{
    SetName(path.data(), static_cast<int32_t>(path.size()));
    for (const int32_t n : {2, 8}) {
        const int32_t traces = std::min(recordsIn(size, 2 * static_cast<std::size_t>(n)), 64);
        std::vector<float> samples(static_cast<std::size_t>(n) * static_cast<std::size_t>(traces));
        LoadFromHD3File(&traces, &n, samples.data());
    }
}

void readScan(const std::string& path)
{
    const auto length = static_cast<int32_t>(path.size());
    for (const int32_t n : {2, 9, 512}) {
        if (OpenInFileScan(&n, path.data(), length) != 0)
            continue;
        // Header triples up to what one record holds.
        std::vector<int32_t> a(n / 6 + 2), b(a.size()), c(a.size());
        int32_t k = 0;
        ReadHeaderScan(&k, a.data(), b.data(), c.data());
        std::vector<int16_t> codes(static_cast<std::size_t>(n));
        std::vector<float> samples(static_cast<std::size_t>(n));
        std::vector<unsigned char> A(static_cast<std::size_t>(n)), B(A.size()), C(4);
        int32_t w1 = 0, w2 = 0, w4 = 0;
        float r3 = 0;
        for (int32_t r = 1; r <= kRecordsRead; ++r) {
            int32_t record = r;
            ReadLineScan(&record, &w1, &r3, &w2, codes.data());
            record = r;
            ReadAndCovertLineScan(&record, &w1, &w2, &r3, &w4, samples.data());
            record = r;
            ReadPrcLineScan(&record, &w1, &w2, &r3, &w4, A.data(), B.data(), C.data());
        }
        CloseInFileScan();
    }
}

void readDxi(const std::string& path, std::size_t size)
{
    const auto length = static_cast<int32_t>(path.size());
    for (const int32_t n : {1, 4, 33}) {
        DXIOpen(&n, path.data(), length);
        const int32_t last = std::min(recordsIn(size, 4 * static_cast<std::size_t>(n)), kRecordsRead);
        const int32_t first = 1, j1 = 1, j2 = n;
        std::vector<float> values(static_cast<std::size_t>(n)), layer(static_cast<std::size_t>(last));
        for (int32_t r = first; r <= last; ++r)
            DXIRead(&r, values.data());
        DXIGetLayer(&first, &last, &j1, &j2, layer.data());
        DXIMeanSweep(&first, &last, values.data());
        DXIMeanPower(&first, &last, values.data());
        DXIClose();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/datamill-lines-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    const std::string path = folder + "/LINES.HD3";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    readHd3Lines(path, size);
    readHd3Data(path, size);
    readScan(path);
    // Last: a DXI file is opened for writing too (nothing is written here).
    readDxi(path, size);
    std::remove(path.c_str());
    return 0;
}
