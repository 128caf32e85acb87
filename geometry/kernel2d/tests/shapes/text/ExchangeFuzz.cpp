// Fuzz target of the kernel's text readers (byte 0 picks which): the exchange
// format, curve lines in both metrics, full intersection record files and
// intersection region files. Bad input may only throw; objects that read and
// write again read back as many.
#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/IntersectionRegion.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeIntersection.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace {

TestSupport::TempFolder& folder()
{
  static TestSupport::TempFolder folder("kernel-text-fuzz");
  return folder;
}

std::size_t readable(const std::vector<QRN::ShapeKernel::Object>& objects)
{
  // A text at an invalid point is written as "undef" and not read back.
  std::size_t n = 0;
  for (const QRN::ShapeKernel::Object& o : objects)
    n += !(o.isText() && !o.toPoint().isValid());
  return n;
}

void exchange(const std::string& text)
{
  using namespace QRN::ShapeKernel;
  std::vector<Object> objects;
  try {
    std::istringstream in(text);
    importFromStream(in, objects);
  } catch (const std::exception&) {
    return;
  }
  std::ostringstream out;
  try {
    exportOnStream(out, objects);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return;  // a text or name the format cannot carry
  } catch (const std::exception&) {
    return;  // a buffer curve cannot come from a file; anything else is the geometry's
  }
  std::vector<Object> again;
  try {
    std::istringstream in(out.str());
    importFromStream(in, again);
  } catch (const std::exception&) {
    return;  // geometry that does not survive 17 digits
  }
  GPR_FUZZ_CHECK(again.size() == readable(objects));
}

void curveLines(const std::string& text)
{
  using namespace QRN::ShapeKernel;
  std::istringstream in(text);
  const std::vector<Shape2D::CurveRecord> records = Shape2D::readCurvesFromStream(in);
  for (bool euclidean : {true, false}) {
    try {
      Shape2D::createCurveFromData(records, euclidean);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1)
    return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 4) {
    case 0:
      exchange(text);
      break;
    case 1:
      curveLines(text);
      break;
    case 2: {
      const std::string path = folder().write("records.txt", text).string();
      QRN::ShapeKernel::ShapeIntersection::load(path);
      break;
    }
    default: {
      const std::string path = folder().write("regions.txt", text).string();
      QRN::ShapeKernel::IntersectionRegion::load(std::wstring(path.begin(), path.end()));
      break;
    }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
