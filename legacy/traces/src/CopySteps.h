#pragma once
// The copy steps: the whole input to the output, optionally averaged over
// blocks of COMPRESS_X traces by COMPRESS_Y samples, or the traces between
// two positions. The output file and its header exist already.
#include <string_view>

namespace TraceMath {

void copyTraces();
// arguments: the step line from column 13 on, two positions.
void partialCopy(std::string_view arguments);

}  // namespace TraceMath
