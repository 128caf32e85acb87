#pragma once
// Setters that rewrite header records of a trace file in place. A record is
// read whole, changed in memory and written back whole to its own number;
// the main header's binary words (bytes 4 to 47), the tag filler bytes and
// every record the setter does not handle keep their bytes.
#include <string>

#include "HeaderRecord.h"

namespace TraceMath {

void SetHeaderSteps(const HeaderRecord& rec);
void NewSetHeaderSteps(HeaderRecord& rec, const std::string& name);
void SetXStartSteps(float x, const std::string& name);
void SetXCellSteps(float x, const std::string& name);
void SetPropVelSteps(float v, const std::string& name);
// Reverses the traces of the file open for trace access, whole records.
void MirrorSteps();

}  // namespace TraceMath
