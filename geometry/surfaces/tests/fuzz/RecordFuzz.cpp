// Reads untrusted bytes as a curve record: a keyword, then the dispatcher. A
// curve read back must survive its own writer and reader unchanged.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/FuzzCheck.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <memory>

namespace {

bool same(double a, double b)
{
  // Comparing bytes separates 0.0 from -0.0, which == would not; the second test accepts NaNs
  // whose payloads differ.
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::FILE* in = std::tmpfile();
  if (!in)
    return 0;
  std::fwrite(data, 1, size, in);
  std::rewind(in);
  QRNSkinParameters record;
  char keyword[64];
  // Up to eight records are taken from one input. A word longer than 63 characters is cut there
  // and its rest stays in the stream for the next read.
  for (int records = 0; records < 8 && std::fscanf(in, "\t%63s", keyword) == 1; ++records) {
    // No list of keywords is kept here: the dispatcher decides, and a null result ends the run
    // with the remaining bytes unread.
    std::unique_ptr<QRNLine> line(QRNLine::readGeometry(in, keyword, &record));
    if (!line)
      break;
    std::FILE* out = std::tmpfile();
    GPR_FUZZ_CHECK(out && line->saveGeometry(out));
    // A stream needs a repositioning call between writing and reading; rewind also puts the reader
    // at the start of the record.
    std::rewind(out);
    char again[64];
    GPR_FUZZ_CHECK(std::fscanf(out, "\t%63s", again) == 1);
    std::unique_ptr<QRNLine> copy(QRNLine::readGeometry(out, again, &record));
    std::fclose(out);
    // The keyword read again is not compared, only the resulting type. The casts below rest on
    // this equality, because they test the type of line alone and then cast copy as well.
    GPR_FUZZ_CHECK(copy && copy->getType() == line->getType());
    // A curve of a type other than the four tested from here on gets only the type check above and
    // the sampling at the end.
    if (line->getType() == QRNGeometricalObject::SEGMENT) {
      const auto& a = static_cast<QRNSegment&>(*line);
      const auto& b = static_cast<QRNSegment&>(*copy);
      for (int k = 0; k < 3; ++k) {
        GPR_FUZZ_CHECK(same(a.getStart()[k], b.getStart()[k]));
        GPR_FUZZ_CHECK(same(a.getEnd()[k], b.getEnd()[k]));
      }
    }
    if (line->getType() == QRNGeometricalObject::ARC) {
      const auto& a = static_cast<QRNArc&>(*line);
      const auto& b = static_cast<QRNArc&>(*copy);
      // Axes, angles and center have to come back bit for bit; the frame alone is given a
      // tolerance.
      GPR_FUZZ_CHECK(same(a.getMajorAxis(), b.getMajorAxis()) && same(a.getMinorAxis(), b.getMinorAxis()));
      GPR_FUZZ_CHECK(same(a.getStartAngle(), b.getStartAngle()) && same(a.getSweepAngle(), b.getSweepAngle()));
      for (int k = 0; k < 3; ++k)
        GPR_FUZZ_CHECK(same(a.getCenter()[k], b.getCenter()[k]));
      // The frame is orthonormalised again on reading: rounding only.
      for (int k = 0; k < 9; ++k)
        GPR_FUZZ_CHECK(std::fabs(a.getOrientation().m[k] - b.getOrientation().m[k]) <= 1e-12);
    }
    if (line->getType() == QRNGeometricalObject::NURBS_CURVE) {
      const auto& a = static_cast<QRNNURBSCurve&>(*line);
      const auto& b = static_cast<QRNNURBSCurve&>(*copy);
      // The sizes come first because the loops index b with the bounds of a, and a shorter b would
      // be read past its end.
      GPR_FUZZ_CHECK(a.getKnots().size() == b.getKnots().size() && a.getWeights().size() == b.getWeights().size() &&
                     a.getControlPoints().size() == b.getControlPoints().size());
      for (std::size_t i = 0; i < a.getKnots().size(); ++i)
        GPR_FUZZ_CHECK(same(a.getKnots()[i], b.getKnots()[i]));
      for (std::size_t i = 0; i < a.getWeights().size(); ++i)
        GPR_FUZZ_CHECK(same(a.getWeights()[i], b.getWeights()[i]));
      for (std::size_t i = 0; i < a.getControlPoints().size(); ++i)
        for (int k = 0; k < 3; ++k)
          GPR_FUZZ_CHECK(same(a.getControlPoints()[i][k], b.getControlPoints()[i][k]));
    }
    if (line->getType() == QRNGeometricalObject::NUBS_CURVE) {
      const auto& a = static_cast<QRNNUBSCurve&>(*line);
      const auto& b = static_cast<QRNNUBSCurve&>(*copy);
      // The same size rule applies as for the NURBS curve, but here knots and control points are
      // the whole comparison, without weights.
      GPR_FUZZ_CHECK(a.getKnots().size() == b.getKnots().size());
      GPR_FUZZ_CHECK(a.getControlPoints().size() == b.getControlPoints().size());
      for (std::size_t i = 0; i < a.getKnots().size(); ++i)
        GPR_FUZZ_CHECK(same(a.getKnots()[i], b.getKnots()[i]));
      for (std::size_t i = 0; i < a.getControlPoints().size(); ++i)
        for (int k = 0; k < 3; ++k)
          GPR_FUZZ_CHECK(same(a.getControlPoints()[i][k], b.getControlPoints()[i][k]));
    }
    // The sampling every exporter runs ends.
    GPR_FUZZ_CHECK(line->minSample(record.tolerance).size() >= 2);
  }
  std::fclose(in);
  return 0;
}
