// Runs one processing step on a trace file as the command interpreter
// does: open, header, create the output, the step, close. The tests read
// what it writes with their own reader.
//
//   StepRunner <in> <out> vertical <kind> <line> [xMin xMax]
//   StepRunner <in> <out> horizontal <kind> <line>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "FilterSteps.h"
#include "OutputFile.h"
#include "StepFixture.h"

using namespace TraceMath;
using namespace TraceMath::Testing;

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
    } else {
        std::fprintf(stderr, "unknown step %s\n", step.c_str());
        return 2;
    }
    closeStep();
    return 0;
}
