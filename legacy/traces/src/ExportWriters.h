#pragma once
// Text exports of the current trace file, open for trace access: the work
// file, the ASCII data file, the HDF text set and the VTK structured points.
// Samples are the stored 16-bit codes put back in their natural order; a
// file of real32 samples is not exported (nothing is written). The first
// trace that cannot be read ends the data; what was written stays.
#include <string>

namespace TraceMath {

void WriteGSWorkSteps(const std::string& name);
void WriteASCIISteps(const std::string& name);
void WriteHDF5Steps(const std::string& headerName, const std::string& descriptionName, const std::string& dataName);
void WriteVTKSteps(const std::string& name);

}  // namespace TraceMath
