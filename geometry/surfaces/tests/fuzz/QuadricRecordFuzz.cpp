// Reads untrusted bytes as CONE, CYLINDER, SPHERE, DISK and ELLIPSOID records through the surface
// dispatcher. A surface read back must survive its own writer and reader bit
// for bit, keep an orthonormal or zero frame and evaluate without trouble.
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>

#include <TestSupport/FuzzCheck.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// NaN reads back as a NaN, not necessarily with the same payload.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }
// Goes coordinate by coordinate through the scalar overload, so 0.0 and -0.0 count as different
// while two NaNs in the same place count as equal.
bool same(const QRNReal3D& a, const QRNReal3D& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }

// Every column of unit length or zero, and square to the others.
bool orthonormalOrZero(const QRNMatrix3D& m)
{
  for (int i = 0; i < 3; ++i) {
    const double length = m.column(i).norm();
    // The negated comparison also turns away NaN: a NaN length is not 0.0, and the < test on it is
    // false, so the function returns false. A length of 1 + 1e-10 fails too, and only an exact 0.0
    // passes as a zero column.
    if (length != 0.0 && !(std::fabs(length - 1.0) < 1e-12))
      return false;
    // With j below i each pair is visited once: (1,0), (2,0), (2,1). A zero column gives a dot
    // product of 0 and passes.
    for (int j = 0; j < i; ++j)
      if (!(std::fabs(m.column(i).dot(m.column(j))) < 1e-12))
        return false;
  }
  return true;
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
  // The tab in the format skips any run of white space, and 63 characters plus the terminating
  // zero just fill keyword. An empty input fails the first scan and ends the loop.
  for (int records = 0; records < 4 && std::fscanf(in, "\t%63s", keyword) == 1; ++records) {
    // Filtering before the read keeps other surface kinds out; the final branch below relies on
    // this when it expects a cylinder.
    if (std::strcmp(keyword, "CONE") != 0 && std::strcmp(keyword, "CYLINDER") != 0 &&
        std::strcmp(keyword, "SPHERE") != 0 && std::strcmp(keyword, "DISK") != 0 &&
        std::strcmp(keyword, "ELLIPSOID") != 0)
      break;
    std::unique_ptr<QRNSurface> read(QRNSurface::readGeometry(in, keyword, &record));
    if (!read)
      break;
    std::FILE* out = std::tmpfile();
    GPR_FUZZ_CHECK(out && read->saveGeometry(out));
    std::rewind(out);
    char again[64];
    // Scanning the keyword first leaves this stream just behind it, where the first read also
    // began, so both reads start alike.
    GPR_FUZZ_CHECK(std::fscanf(out, "\t%63s", again) == 1 && std::strcmp(again, keyword) == 0);
    std::unique_ptr<QRNSurface> copy(QRNSurface::readGeometry(out, again, &record));
    std::fclose(out);
    // Each branch below casts both objects after testing the type of the first alone, so the types
    // must be known to be equal here.
    GPR_FUZZ_CHECK(copy && copy->getType() == read->getType());
    if (read->getType() == QRNGeometricalObject::CONE_SURFACE) {
      const auto& a = static_cast<QRNCone&>(*read);
      const auto& b = static_cast<QRNCone&>(*copy);
      GPR_FUZZ_CHECK(same(a.lowerBaseRadius, b.lowerBaseRadius));
      GPR_FUZZ_CHECK(same(a.upperBaseRadius, b.upperBaseRadius));
      GPR_FUZZ_CHECK(same(a.height, b.height));
      GPR_FUZZ_CHECK(same(a.baseCenter, b.baseCenter));
      // Only the shape of the frame first read is tested; it is not compared with the copy's.
      GPR_FUZZ_CHECK(orthonormalOrZero(a.orientation));
    } else if (read->getType() == QRNGeometricalObject::ELLIPSOID) {
      const auto& a = static_cast<QRNEllipsoid&>(*read);
      const auto& b = static_cast<QRNEllipsoid&>(*copy);
      GPR_FUZZ_CHECK(same(a.center, b.center));
      GPR_FUZZ_CHECK(same(a.axes, b.axes));
      GPR_FUZZ_CHECK(orthonormalOrZero(a.orientation) && orthonormalOrZero(a.projectionOrientation));
    } else if (read->getType() == QRNGeometricalObject::DISK) {
      const auto& a = static_cast<QRNDisk&>(*read);
      const auto& b = static_cast<QRNDisk&>(*copy);
      GPR_FUZZ_CHECK(same(a.majorAxis, b.majorAxis));
      GPR_FUZZ_CHECK(same(a.minorAxis, b.minorAxis));
      GPR_FUZZ_CHECK(same(a.center, b.center));
      GPR_FUZZ_CHECK(orthonormalOrZero(a.orientation));
    } else if (read->getType() == QRNGeometricalObject::SPHERE_SURFACE) {
      const auto& a = static_cast<QRNSphere&>(*read);
      const auto& b = static_cast<QRNSphere&>(*copy);
      GPR_FUZZ_CHECK(same(a.radius, b.radius));
      GPR_FUZZ_CHECK(same(a.center, b.center));
      GPR_FUZZ_CHECK(a.upperHalf == b.upperHalf);
    } else {
      GPR_FUZZ_CHECK(read->getType() == QRNGeometricalObject::CYLINDER_SURFACE);
      const auto& a = static_cast<QRNCylinder&>(*read);
      const auto& b = static_cast<QRNCylinder&>(*copy);
      GPR_FUZZ_CHECK(same(a.radius, b.radius));
      GPR_FUZZ_CHECK(same(a.height, b.height));
      GPR_FUZZ_CHECK(same(a.baseCenter, b.baseCenter));
      GPR_FUZZ_CHECK(orthonormalOrZero(a.orientation));
    }
    double u = 0.0, v = 0.0;
    std::vector<QRNReal2D> pairs;
    // The parameters fall below, on, inside and above the range 0 to 1, with the second one
    // halved: 3.0 evaluates at (3.0, 1.5). No result is compared; each computed point is fed back
    // to the inverse queries.
    for (double s : {-1.0, 0.0, 0.5, 3.0}) {
      const QRNReal3D p = read->evaluateAt(s, 0.5 * s);
      read->parametersAt(p, u, v);
      read->pointInversionAt(p, pairs, 1e-3);
      read->contains(p, 1e-3);
      read->normalAt(s, s);
    }
  }
  std::fclose(in);
  return 0;
}
