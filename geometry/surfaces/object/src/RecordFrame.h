#pragma once
// The orientation of a record: the frame's three rows, each "\t%.30g,%.30g,%.30g\n",
// as the arc, the quadrics and the solids write and read them.

#include <SurfKit/QRNMatrix3D.h>

#include <cstdio>

namespace RecordGrammar {

void writeFrame(std::FILE* file, const QRNMatrix3D& frame);
// The three rows, then orthonormalised; false (frame untouched) when a row falls short.
bool readFrame(std::FILE* file, QRNMatrix3D& frame);

}  // namespace RecordGrammar
