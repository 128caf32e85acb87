// Reads untrusted bytes as POLYGON records through the surface dispatcher. A
// polygon read back must survive its own writer and reader bit for bit, and
// its containment, tracts and line crossings must run on whatever it holds.
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/FuzzCheck.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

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
    if (std::strcmp(keyword, "POLYGON") != 0)
      break;
    std::unique_ptr<QRNSurface> read(QRNSurface::readGeometry(in, keyword, &record));
    if (!read)
      break;
    GPR_FUZZ_CHECK(read->getType() == QRNGeometricalObject::POLYGON);
    auto& a = static_cast<QRNPolygon&>(*read);
    std::FILE* out = std::tmpfile();
    GPR_FUZZ_CHECK(out && a.saveGeometry(out));
    std::rewind(out);
    char again[64];
    GPR_FUZZ_CHECK(std::fscanf(out, "\t%63s", again) == 1);
    std::unique_ptr<QRNSurface> copy(QRNSurface::readGeometry(out, again, &record));
    std::fclose(out);
    GPR_FUZZ_CHECK(copy && copy->getType() == QRNGeometricalObject::POLYGON);
    const auto& b = static_cast<QRNPolygon&>(*copy);
    GPR_FUZZ_CHECK(a.getVertices().size() == b.getVertices().size());
    GPR_FUZZ_CHECK(std::memcmp(a.getVertices().data(), b.getVertices().data(),
                               a.getVertices().size() * sizeof(QRNReal3D)) == 0);
    // The queries every importer runs end.
    a.contains(a.getVertices()[0], record.tolerance);
    a.contains(0.5, 0.5, record.tolerance);
    for (int i = 0; i < a.getNumExternalBoundaryTracts() && i < 64; ++i)
      delete a.getExternalBoundaryTract(i);
    double u = 0, v = 0, t = 0;
    a.intersectsStraightLine(QRNReal3D(0, 0, 0), QRNReal3D(0.3, 0.2, 1), u, v, t, record.tolerance);
  }
  std::fclose(in);
  return 0;
}
