// Reads untrusted bytes as an IGES file into a skin: whatever the reader
// accepts, the import ends, and every edge it leaves has both end nodes.
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNSkin.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include <cstdint>

namespace {

bool quiet(const char*, QRNSkin::MessageType)
{
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const TestSupport::FuzzInputFile input(data, size, "skinforge-iges-fuzz");
  if (input) {
    QRNSkin::setMessage(quiet);
    QRNSkin skin;
    GPR_FUZZ_CHECK(skin.loadIGESModel(input.path()));
    for (int i = 0; skin.getEdge(i); ++i)
      GPR_FUZZ_CHECK(skin.getEdge(i)->firstNode && skin.getEdge(i)->lastNode);
    QRNSkin::setMessage(nullptr);
  }
  return 0;
}
