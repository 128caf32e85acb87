// Runs one processing step on a trace file as the command interpreter
// does: open, header, create the output, the step, close. The tests read
// what it writes with their own reader.
//
//   StepRunner <in> <out> vertical <kind> <line> [xMin xMax]
//   StepRunner <in> <out> horizontal <kind> <line>
//   StepRunner <in> <out> soil <manual 0|1> <line>
//   StepRunner <in> <out> srs <manual 0|1> <line> <start> <offset> <keepPeak 0|1>
//       (the estimate only; the output is then created again and copied)
//   StepRunner <in> <out> profile <manual 0|1> <line>
//   StepRunner <in> <out> second-ext|second-apply
//   StepRunner <in> <out> line <line> [xMin xMax]
//       (the step that the line's keyword names); for STC_UD the
//       depth and dB pairs of the gain curve follow the range. With
//       TRACEMATH_NEXT set a further output is created after the step.
//       For IMAGE_PROCESS the divisor and 289 weights (column by column)
//       follow the range; after SRS_CLEAN_MAP the main header is rewritten.
//   StepRunner <in> <out> migration <mode> <velMode> <halfWidth> <step> <freqMode> [xMin xMax]
//   StepRunner <in> <out> mezzo <n> <all> <envelope> <absolute> <neighbour files...>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "BackgroundSteps.h"
#include "FilterSteps.h"
#include "GainSteps.h"
#include "MigrationKernels.h"
#include "MigrationSteps.h"
#include "RunSettings.h"
#include "ImageKernel.h"
#include "SectionSteps.h"
#include "CopySteps.h"
#include "OutputFile.h"
#include "SoilSteps.h"
#include "StepFixture.h"
#include "StepSupport.h"

using namespace TraceMath;
using namespace TraceMath::Testing;

namespace {

// The steps that take the whole line and the position range, by keyword.
bool runLine(const std::string& line, float xMin, float xMax, int argc, char** argv, int curveFrom)
{
    const std::string key = line.substr(0, line.find(' '));
    if (key == "CLEAR_X")
        BackgroundRemovalStep(line, xMin, xMax);
    else if (key == "SUBTRACT_MEAN_X")
        MovingMeanStep(line, xMin, xMax);
    else if (key == "SRS_SOIL_SUBRACT_MEAN_X")
        SoilMovingMeanStep(line, xMin, xMax);
    else if (key == "STC_LIN")
        LinearGainStep(xMin, xMax);
    else if (key == "STC_SMOOTH")
        SmoothGainStep(std::strtof(FromColumn(line, 12).data(), nullptr), xMin, xMax);
    else if (key == "STC_UD") {
        GainRecord record {};
        for (int k = curveFrom; k + 1 < argc && record.n < kMaxUserGain; k += 2, ++record.n) {
            record.depth[record.n] = std::strtof(argv[k], nullptr);
            record.db[record.n] = std::strtof(argv[k + 1], nullptr);
        }
        setUserGain(record);
        UserGainStep(xMin, xMax);
    } else if (key == "MAX_Y")
        MaxEnvelopeStep(line);
    else if (key == "IMAGE_PROCESS") {
        int32_t kernel[kImageKernelSize * kImageKernelSize] = {};
        for (int k = 0; k < kImageKernelSize * kImageKernelSize && curveFrom + 1 + k < argc; ++k)
            kernel[k] = std::atoi(argv[curveFrom + 1 + k]);
        setImageProcess(0, curveFrom < argc ? std::strtof(argv[curveFrom], nullptr) : 0.0f, kernel);
        ImageProcessStep(xMin, xMax);
    } else if (key == "SRS_CLEAN_MAP") {
        DecimationStep(line);
        RewriteMainHeader(state().HEADER.N_SWEEPS, state().HEADER.N_SAMPLES);
    } else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <in> <out> <step> ...\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    const std::string step = argv[3];
    const auto arg = [&](int k) { return k < argc ? std::string(argv[k]) : std::string(); };
    setOutputExtension(out);
    openInput(in);
    if (CreateOutputFile(out) != 0)
        return 1;
    const float inf = std::numeric_limits<float>::infinity();
    if (step == "vertical") {
        const float xMin = argc > 7 ? std::strtof(argv[6], nullptr) : -inf;
        const float xMax = argc > 7 ? std::strtof(argv[7], nullptr) : inf;
        VerticalFilterStep(std::atoi(argv[4]), arg(5), xMin, xMax);
    } else if (step == "horizontal") {
        HorizontalFilterStep(std::atoi(argv[4]), arg(5), 0.0f, 0.0f);
    } else if (step == "soil") {
        soilSample(arg(4) == "1", arg(5));
    } else if (step == "srs") {
        soilSampleSrs(arg(4) == "1", arg(5), std::atoi(arg(6).c_str()), std::atoi(arg(7).c_str()), arg(8) == "1");
        if (RecreateOutputFile() != 0)
            return 1;
        copyTraces();
    } else if (step == "profile") {
        profileSoilSample(arg(4) == "1", arg(5));
    } else if (step == "line") {
        const float xMin = argc > 6 ? std::strtof(argv[5], nullptr) : -inf;
        const float xMax = argc > 6 ? std::strtof(argv[6], nullptr) : inf;
        if (!runLine(arg(4), xMin, xMax, argc, argv, 7)) {
            std::fprintf(stderr, "unknown line %s\n", arg(4).c_str());
            return 2;
        }
    } else if (step == "migration") {
        RunSettings& r = runSettings();
        r.MIGR_VEL_MODE = std::atoi(arg(5).c_str());
        r.MIGR_HALF_WIDTH = std::atoi(arg(6).c_str());
        r.MIGR_STEP = std::strtof(arg(7).c_str(), nullptr);
        r.MIGR_FREQ_MODE = std::atoi(arg(8).c_str());
        const float xMin = argc > 10 ? std::strtof(argv[9], nullptr) : -inf;
        const float xMax = argc > 10 ? std::strtof(argv[10], nullptr) : inf;
        MigrationStep(std::atoi(arg(4).c_str()), xMin, xMax);
    } else if (step == "mezzo") {
        RunSettings& r = runSettings();
        r.ALL_NEIGHBOURS = arg(5) == "1";
        r.ENVELOPE = arg(6) == "1";
        r.ABSOLUTE = arg(7) == "1";
        // Loading a neighbour makes it the current file: the step's input
        // is opened again after the list.
        for (int k = 8; k < argc; ++k)
            if (!addNeighbour(argv[k]))
                std::printf("refused %s\n", argv[k]);
        closeStep();
        openInput(in);
        if (CreateOutputFile(out) != 0)
            return 1;
        Migration25DStep(std::atoi(arg(4).c_str()));
    } else if (step == "second-ext") {
        secondSoilSampleExtract();
    } else if (step == "second-apply") {
        secondSoilSampleApply();
    } else {
        std::fprintf(stderr, "unknown step %s\n", step.c_str());
        return 2;
    }
    closeStep();
    if (const char* next = std::getenv("TRACEMATH_NEXT")) {
        if (CreateOutputFile(next) != 0)
            return 1;
        state().units.close(kOutputUnit);
    }
    return 0;
}
