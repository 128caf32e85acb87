#pragma once
// The header reader of trace files: every header read of the library goes
// through ReadHeader, which fills HEADER and the shared state from the
// file's tagged header records. The file is untrusted: a record that does
// not hold what its tag promises ends the read as a read error.
#include <cstdint>
#include <string>

#include "HeaderRecord.h"

namespace TraceMath {

// Names the current file: FILE_NAME, FILE_EXT and FILE_IS_DT.
void SetCurrentFile(const char* name, int32_t length);

void ReadHeader(HeaderRecord& rec);
// Record length of FILE_NAME, or of `path` when given (the file being opened).
void FindRecordLength();
void FindRecordLength(const std::string& path);
void ScanDtMarkers();

}  // namespace TraceMath
