// Untrusted bytes through the mesh exchange readers' format records; the
// first byte picks Nastran, GiD, STL or PLY. Whatever a reader accepts or
// refuses, every element it made stands on vertices of the skin's global
// mesh, and a refusal says what failed.
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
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
  if (size == 0)
    return 0;
  const TestSupport::FuzzInputFile input(data + 1, size - 1, "skinforge-exchange-fuzz");
  if (input) {
    const char* name = input.path();
    QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return true; });
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    static const char* const kFormats[] = {"Nastran", "GiD", "STL", "PLY"};
    const SkinFormatRecord* format = skinFormats().byName(kFormats[data[0] % 4]);
    GPR_FUZZ_CHECK(format != nullptr);
    const SkinReadReport report = format->read(reader, name, SkinFormatOptions());
    GPR_FUZZ_CHECK(report.ok() || !report.message.empty());
    checkElementsOnGlobalVertices(skin);
    QRNSkin::setMessageCB(nullptr);
  }
  return 0;
}
