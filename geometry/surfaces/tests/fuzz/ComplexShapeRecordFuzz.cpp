// Reads untrusted bytes as COMPLEX_SHAPE records through the surface
// dispatcher. A shape read back must survive its own writer and reader with
// the same curve records, and its queries must run on whatever it holds.
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/FuzzCheck.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Returns what saveGeometry writes, so two shapes can be compared as text; it is empty when no
// temporary file can be made.
std::string textOf(const QRNSurface& s)
{
  std::FILE* f = std::tmpfile();
  if (!f)
    return {};
  s.saveGeometry(f);
  std::rewind(f);
  std::string text;
  // An int keeps EOF apart from a byte of 255.
  for (int c; (c = std::fgetc(f)) != EOF;)
    text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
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
  char keyword[100];
  // At most four records a run; 99 characters and the terminator fill the keyword buffer.
  for (int records = 0; records < 4 && std::fscanf(in, " %99s", keyword) == 1; ++records) {
    if (std::strcmp(keyword, "COMPLEX_SHAPE") != 0)
      break;
    std::unique_ptr<QRNSurface> read(QRNSurface::readGeometry(in, keyword, &record));
    if (!read)
      break;
    // Must precede the cast below, which does not check the type itself.
    GPR_FUZZ_CHECK(read->getType() == QRNGeometricalObject::COMPLEX_SHAPE);
    auto& a = static_cast<QRNComplexShape&>(*read);
    const std::string first = textOf(a);
    std::FILE* out = std::tmpfile();
    GPR_FUZZ_CHECK(out != nullptr);
    std::fputs(first.c_str(), out);
    std::rewind(out);
    char again[100];
    // The reader takes the keyword as an argument, so it is consumed from the file first.
    GPR_FUZZ_CHECK(std::fscanf(out, " %99s", again) == 1);
    std::unique_ptr<QRNSurface> copy(QRNSurface::readGeometry(out, again, &record));
    std::fclose(out);
    GPR_FUZZ_CHECK(copy && copy->getType() == QRNGeometricalObject::COMPLEX_SHAPE);
    GPR_FUZZ_CHECK(static_cast<QRNComplexShape&>(*copy).getBoundaryCurves().size() ==
                   a.getBoundaryCurves().size());
    // Both texts come from the writer, so spacing or number formats in the raw input cannot cause
    // a difference.
    GPR_FUZZ_CHECK(textOf(*copy) == first);
    // The queries every importer runs end.
    a.contains(0.5, 0.5, record.tolerance);
    a.isPlanar(record.tolerance);
    // The caller owns each tract and deletes it; the limit of 64 bounds the time spent on shapes
    // with many.
    for (int i = 0; i < a.getNumExternalBoundaryTracts() && i < 64; ++i)
      delete a.getExternalBoundaryTract(i);
    double u = 0, v = 0, t = 0;
    a.intersectsStraightLine(QRNReal3D(0, 0, 0), QRNReal3D(0.3, 0.2, 1), u, v, t, record.tolerance);
  }
  std::fclose(in);
  return 0;
}
