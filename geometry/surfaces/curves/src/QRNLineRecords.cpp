/*
 * Reads one curve whose keyword the caller has already taken from the file: the keyword picks the
 * class that reads the rest, and init(true) must accept the curve before it is handed over.
 */
#include <SurfKit/QRNLine.h>

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNSegment.h>

#include <cstring>
#include <memory>

QRNLine* QRNLine::readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* record)
{
  if (!file || !keyword)
    return nullptr;
  std::unique_ptr<QRNLine> curve;
  if (std::strcmp(keyword, "ARC") == 0) {
    curve.reset(QRNArc::readGeometry(file, record));
  } else if (std::strcmp(keyword, "NURBS") == 0) {
    curve.reset(QRNNURBSCurve::readGeometry(file, record));
  } else if (std::strcmp(keyword, "NUBS") == 0) {
    curve.reset(QRNNUBSCurve::readGeometry(file, record));
  } else if (std::strcmp(keyword, "SEGMENT") == 0) {
    curve.reset(QRNSegment::readGeometry(file, record));
  } else {
    return nullptr;
  }
  // A refused curve is freed by the unique_ptr; an accepted one belongs to the caller.
  if (!curve || !curve->init(true))
    return nullptr;
  return curve.release();
}
