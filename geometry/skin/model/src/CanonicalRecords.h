#pragma once
// The frame lines shared by the canonical records: the three rows of a 3x3
// matrix, as "\t%.30g,%.30g,%.30g\n" each in the text record and as nine
// doubles row by row in the binary one.

#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/RecordGrammar.h>

#include <cstdio>

namespace CanonicalRecords {

inline void writeFrame(std::FILE* file, const QRNMatrix3D& frame)
{
  for (int r = 0; r < 3; ++r)
    RecordGrammar::writeTriple(file, QRNReal3D(frame(r, 0), frame(r, 1), frame(r, 2)));
}

// False, the frame untouched, when a row falls short.
inline bool readFrame(std::FILE* file, QRNMatrix3D& frame)
{
  QRNReal3D rows[3];
  for (QRNReal3D& row : rows)
    if (!RecordGrammar::readTriple(file, row))
      return false;
  frame = QRNMatrix3D(rows[0].x, rows[0].y, rows[0].z, rows[1].x, rows[1].y, rows[1].z, rows[2].x, rows[2].y,
                      rows[2].z);
  return true;
}

inline void writeFrame(QRNBinaryStream& stream, const QRNMatrix3D& frame)
{
  for (double v : frame.m)
    stream.writeDouble(v);
}

inline QRNMatrix3D readFrame(QRNBinaryStream& stream)
{
  QRNMatrix3D frame;
  for (double& v : frame.m)
    v = stream.readDouble();
  return frame;
}

}  // namespace CanonicalRecords
