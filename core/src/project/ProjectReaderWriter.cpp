#include <CoreRT/ProjectReader.h>
#include <CoreRT/ProjectWriter.h>

namespace CoreRT {

ProjectReader::~ProjectReader() = default;
ProjectWriter::~ProjectWriter() = default;

}  // namespace CoreRT
