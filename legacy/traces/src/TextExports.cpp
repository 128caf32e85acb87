// Exports that write the current trace file as text for other tools.
#include <string>

#include "ExportWriters.h"
#include "Guarded.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;


extern "C" {

// Both the name conversion and the writer steps run inside the lambda given to guarded, so neither
// executes outside it.
void WriteGSWork(const char* name, int32_t length)
{
    guarded([&] { WriteGSWorkSteps(NameArgument(name, length)); });
}

void WriteASCII(const char* name, int32_t length)
{
    guarded([&] { WriteASCIISteps(NameArgument(name, length)); });
}

// Each name comes with its own length and is converted separately: it passes through a
// 256-character field, loses its trailing blanks and ends at a zero byte if it holds one.
void WriteHDF5(const char* headerName, int32_t headerLength, const char* descriptionName, int32_t descriptionLength,
               const char* dataName, int32_t dataLength)
{
    guarded([&] {
        WriteHDF5Steps(NameArgument(headerName, headerLength), NameArgument(descriptionName, descriptionLength),
                       NameArgument(dataName, dataLength));
    });
}

void WriteVTK(const char* name, int32_t length)
{
    guarded([&] { WriteVTKSteps(NameArgument(name, length)); });
}

}  // extern "C"
