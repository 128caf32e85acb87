#pragma once
// What a processing step finds when the command interpreter runs it: the
// input's header read and its traces open, the output's extension code set
// and the output created; closed again after the step.
#include <cstring>
#include <string>

#include "HeaderReader.h"
#include "OutputFile.h"
#include "SharedState.h"
#include "TraceAccess.h"

namespace TraceMath::Testing {

// The output's extension code, as the step runner sets it.
inline void setOutputExtension(const std::string& out)
{
    SharedState& s = state();
    char ext[3] = {' ', ' ', ' '};
    for (std::size_t i = 0; i < 3 && i < out.size(); ++i)
        ext[2 - i] = out[out.size() - 1 - i];
    if (ext[0] == '.' && ext[1] == 'D' && ext[2] == 'T')
        std::memcpy(ext, "DT ", 3);
    if (ext[0] == 'd')
        ext[0] = 'D';
    std::memcpy(s.OUT_EXT, ext, 3);
}

inline void openInput(const std::string& in)
{
    SetCurrentFile(in.data(), static_cast<int32_t>(in.size()));
    HeaderRecord rec {};
    ReadHeader(rec);
    OpenTraceFile(in);
}

inline void closeStep()
{
    state().units.close(kOutputUnit);
    CloseTraceFile();
}

}  // namespace TraceMath::Testing
