#pragma once
// 16-bit copies of the file open for trace access, each trace shifted up to
// start at the ground surface: the pair file (ConvertToVTK) and the
// companion trace-image file with, for DT inputs, the tagged header file
// (ConvToVTK). Samples are read with the file's own sample type and put
// back in their natural order; the shared state is left as found except
// INDEX_Y_OFFSET. A copy whose name would be the input's is not written.
namespace TraceMath {

void ConvertToVTKSteps();
void ConvToVTKSteps();

}  // namespace TraceMath
