#pragma once
// The processing-command interpreter: a host sends one command line per
// call; the lines name the input and output, set run settings, append step
// lines and run the chain. Steps pass their data through scratch files.
#include <cstdint>
#include <string>
#include <string_view>

#include "SharedState.h"

namespace TraceMath {

// The step list holds 32 lines, but a run needs one more file name than it
// has steps: only 31 are kept.
constexpr int kMaxStepLines = 32;
constexpr int kMaxRunSteps = kMaxStepLines - 1;

struct CommandState {
    int32_t STEP_COUNT;
    char STEP_LIST[kMaxStepLines + 1][kNameLength];  // 1-based
    char IN_NAME[kNameLength];
    char OUT_NAME[kNameLength];
    char STEP_FILES[kMaxStepLines][kNameLength];
};

CommandState& commandState();

// Interprets one command line; unknown lines are ignored.
void ProcessCommand(std::string_view line);
// Runs one step line from the input file to the output file.
void ProcessStep(std::string_view line, float xMin, float xMax, const std::string& in, const std::string& out);
// Appends the step line's caption to the processing history, if it has one.
void ProcessStepCaption(std::string_view line);
// The scratch file that step i (1-based) writes in a chain of several.
std::string ScratchName(int32_t i);

}  // namespace TraceMath
