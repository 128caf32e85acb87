// Untrusted bytes as a 3D Studio file. The chunk tree is checked before
// lib3ds reads it: nothing crashes or hangs, a refused file adds nothing,
// and every triangle made stands on vertices of the skin's global mesh.
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SkinForge/SkinFormats.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include "GlobalMeshCheck.h"

#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  // The name ends as the 3DS record says a 3DS file does.
  static const std::string extension = "." + skinFormats().byName("3DS")->extensions.front();
  const TestSupport::FuzzInputFile input(data, size, "skinforge-3ds-fuzz", extension.c_str());
  if (!input)
    return 0;
  QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return true; });
  {
    QRNSkin skin;
    const bool loaded = QRNSkinReader(&skin).load3DSFile(input.path(), 1);
    GPR_FUZZ_CHECK(loaded || skin.getGroup(1) == nullptr);
    checkElementsOnGlobalVertices(skin);
  }
  QRNSkin::setMessageCB(nullptr);
  return 0;
}
