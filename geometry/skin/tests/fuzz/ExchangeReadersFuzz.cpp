// Untrusted bytes through the mesh exchange readers; the first byte picks
// Nastran, GiD, STL or PLY. Whatever a reader accepts or refuses, every
// element it made stands on vertices of the skin's global mesh.
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include "GlobalMeshCheck.h"

#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const TestSupport::FuzzInputFile input(data + 1, size - 1, "skinforge-exchange-fuzz");
  if (input) {
    const char* name = input.path();
    QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return true; });
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    switch (data[0] % 4) {
    case 0:
      reader.loadMeshNASTRAN(name, 'M', 1.0);
      break;
    case 1:
      reader.loadMeshGiD(name, 'M', 1.0);
      break;
    case 2:
      reader.loadMeshStl(name, 1);
      break;
    default:
      reader.loadMeshPly(name, 1);
      break;
    }
    checkElementsOnGlobalVertices(skin);
    QRNSkin::setMessageCB(nullptr);
  }
  return 0;
}
