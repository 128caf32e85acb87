// Reads untrusted bytes as surface records through the surface dispatcher
// and checks the B-spline ones: a surface read back must survive its own
// writer and reader bit for bit and evaluate anywhere without leaving its
// tables.
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/FuzzCheck.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool sameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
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
  for (int records = 0; records < 4 && std::fscanf(in, "\t%63s", keyword) == 1; ++records) {
    std::unique_ptr<QRNSurface> read(QRNSurface::readGeometry(in, keyword, &record));
    if (!read)
      break;
    const std::int32_t kind = read->getType();
    // The dispatcher reads every surface kind; the polygon's, the complex
    // shape's and the quadrics' records have their own targets.
    if (kind != QRNGeometricalObject::NUBS_SURFACE && kind != QRNGeometricalObject::NURBS_SURFACE)
      continue;
    auto& a = static_cast<QRNNUBSSurface&>(*read);
    std::FILE* out = std::tmpfile();
    GPR_FUZZ_CHECK(out && a.saveGeometry(out));
    std::rewind(out);
    char again[64];
    GPR_FUZZ_CHECK(std::fscanf(out, "\t%63s", again) == 1);
    std::unique_ptr<QRNSurface> copy(QRNSurface::readGeometry(out, again, &record));
    std::fclose(out);
    GPR_FUZZ_CHECK(copy && copy->getType() == kind);
    auto& b = static_cast<QRNNUBSSurface&>(*copy);
    GPR_FUZZ_CHECK(a.getUKnots().size() == b.getUKnots().size() && a.getVKnots().size() == b.getVKnots().size());
    GPR_FUZZ_CHECK(a.getNumUControlPoints() == b.getNumUControlPoints() &&
                   a.getNumVControlPoints() == b.getNumVControlPoints());
    for (std::size_t k = 0; k < a.getUKnots().size(); ++k)
      GPR_FUZZ_CHECK(sameBits(a.getUKnots()[k], b.getUKnots()[k]));
    for (std::size_t k = 0; k < a.getVKnots().size(); ++k)
      GPR_FUZZ_CHECK(sameBits(a.getVKnots()[k], b.getVKnots()[k]));
    for (long long k = 0; k < a.getControlPoints().count(); ++k)
      for (int c = 0; c < 3; ++c)
        GPR_FUZZ_CHECK(sameBits(a.getControlPoints().data()[k][c], b.getControlPoints().data()[k][c]));
    if (kind == QRNGeometricalObject::NURBS_SURFACE) {
      const QRNMatrix& wa = static_cast<QRNNURBSSurface&>(a).getWeights();
      const QRNMatrix& wb = static_cast<QRNNURBSSurface&>(b).getWeights();
      for (int i = 0; i < a.getNumUControlPoints(); ++i)
        for (int j = 0; j < a.getNumVControlPoints(); ++j) {
          GPR_FUZZ_CHECK(sameBits(wa(i, j), wb(i, j)));
          GPR_FUZZ_CHECK(wa(i, j) > 0.0 && std::isfinite(wa(i, j)));
        }
    }
    QRNReal3D p, su, sv, suu, svv, suv;
    for (double u : {-1.0, 0.0, 0.37, 0.5, 1.0, 2.0})
      for (double v : {0.0, 0.61, 1.0})
        a.derivativesAt(u, v, p, su, sv, suu, svv, suv);
  }
  std::fclose(in);
  return 0;
}
