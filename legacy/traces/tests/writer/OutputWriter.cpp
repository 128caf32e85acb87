// Runs the output writers on a trace file as a processing step would: the
// input's header read and its traces opened, then the output created and
// written. The tests read what it writes with their own reader.
//
//   OutputWriter copy <in> <out> <compressX> <compressY> [caption]
//   OutputWriter partial <in> <out> <arguments>
//   OutputWriter tomo <in> <out>
//   OutputWriter grid3d <in> <out>
//   OutputWriter ignore-markers <in> <out>   (a copy read with IGNORE_MARKER = 1)
//   OutputWriter load <in> <out>             (LoadTraceFile's array as raw floats)
//   OutputWriter bmp <scale> <out> <width> <height> <xFactor> <yFactor> <mode> <pixel>...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "BitmapWriter.h"
#include "CopySteps.h"
#include "HeaderReader.h"
#include "OutputFile.h"
#include "RunSettings.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceAccess.h"
#include "StepFixture.h"

using namespace TraceMath;
using namespace TraceMath::Testing;

namespace {

void appendCaption(const std::string& caption)
{
    SharedState& s = state();
    if (caption.empty() || s.N_COMMENTS >= kMaxComments)
        return;
    s.N_COMMENTS += 1;
    StoreText(s.COMMENT[s.N_COMMENTS], kCommentLength, caption.data(), static_cast<int32_t>(caption.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s copy|partial|tomo|grid3d <in> <out> ...\n", argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    const std::string in = argv[2];
    const std::string out = argv[3];
    setOutputExtension(out);
    if (command == "load") {
        const HeaderRecord& h = state().HEADER;
        SetCurrentFile(in.data(), static_cast<int32_t>(in.size()));
        HeaderRecord rec {};
        ReadHeader(rec);
        std::vector<float> data(static_cast<std::size_t>(std::max(h.N_SWEEPS, 0)) * std::max(h.N_SAMPLES, 0), -1.0f);
        int32_t nSweeps = -1, nSamples = -1, soil = -1;
        float xOffset = 0.0f, lCoord = 0.0f;
        LoadTraceFile(in, nSweeps, nSamples, xOffset, lCoord, soil, data.data(), static_cast<int64_t>(data.size()));
        FILE* file = std::fopen(out.c_str(), "wb");
        if (!file)
            return 1;
        const int32_t head[3] = {nSweeps, nSamples, soil};
        std::fwrite(head, 4, 3, file);
        std::fwrite(data.data(), 4, data.size(), file);
        std::fclose(file);
        return 0;
    }
    if (command == "bmp" && argc >= 9) {
        // The bitmap writer alone: in is the colour scale here.
        const int32_t width = std::atoi(argv[4]);
        const int32_t height = std::atoi(argv[5]);
        std::vector<unsigned char> pixels;
        for (int k = 9; k < argc; ++k)
            pixels.push_back(static_cast<unsigned char>(std::atoi(argv[k])));
        if (static_cast<int64_t>(pixels.size()) != static_cast<int64_t>(width) * height)
            return 2;
        WriteBmp(width, height, pixels.data(), out.c_str(), in.c_str(), static_cast<uint32_t>(std::atoi(argv[6])),
                 static_cast<uint32_t>(std::atoi(argv[7])), static_cast<uint32_t>(std::atoi(argv[8])));
        return 0;
    }
    if (command == "ignore-markers")
        state().IGNORE_MARKER = 1;
    openInput(in);
    if (command == "copy" || command == "ignore-markers") {
        if (argc >= 6) {
            runSettings().COMPRESS_X = std::atoi(argv[4]);
            runSettings().COMPRESS_Y = std::atoi(argv[5]);
        }
        if (argc >= 7)
            appendCaption(argv[6]);
        if (CreateOutputFile(out) != 0)
            return 1;
        copyTraces();
    } else if (command == "partial" && argc >= 5) {
        if (CreateOutputFile(out) != 0)
            return 1;
        partialCopy(argv[4]);
    } else if (command == "tomo") {
        WriteTomo2D(out);
    } else if (command == "grid3d") {
        WriteGrid3D(out);
    } else {
        std::fprintf(stderr, "unknown command %s\n", command.c_str());
        return 2;
    }
    state().units.close(kOutputUnit);
    CloseTraceFile();
    return 0;
}
