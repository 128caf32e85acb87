// Untrusted bytes as a reflector grid file: the builder gives a surface or
// null, never reads past what the file holds and never allocates for counts
// the file cannot back.
#include <SurfKit/QRNFastModeler.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cstdint>
#include <fstream>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static TestSupport::TempFolder folder("reflector-fuzz");
  const std::string path = folder.path() + "/grid.txt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  QRNSkinParameters record;
  const double ellipse[4] = {0.0, 0.0, 0.5, 0.5};
  std::unique_ptr<QRNNUBSSurface> surface(
      QRNFastModeler::createGraspReflector(path.c_str(), true, true, ellipse, QRNReal3D(), QRNMatrix3D(), &record));
  if (surface) {
    GPR_FUZZ_CHECK(surface->getUDegree() == 1 && surface->getVDegree() == 1);
    GPR_FUZZ_CHECK(surface->boundaryLoops.size() <= 1);
  }
  return 0;
}
