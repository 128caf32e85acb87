// Untrusted bytes through the skin's own file readers; the first byte picks
// the skin model file, SRF, SGM, DXF, or the port and load files. Whatever a
// reader accepts or refuses, nothing crashes or leaks and elements stand on
// vertices. Edges have both end nodes, except after the skin model loader:
// it keeps what a damaged or shortened file gave (the end of the file ends
// the sections still to come), so that skin is saved again instead.
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The readers tell the format by the name's extension.
const char* const kExtensions[] = {".skin", ".srf", ".sgm", ".dxf", ".pts", ".lds"};
constexpr int kReaders = sizeof kExtensions / sizeof kExtensions[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const int which = data[0] % kReaders;
  const TestSupport::FuzzInputFile input(data + 1, size - 1, "skinforge-files-fuzz", kExtensions[which]);
  if (input) {
    const std::string name = input.path();
    // Questions to the host are answered no: nothing is saved or replaced.
    QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return false; });
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    QRN::CompGeom::Mesher::AntennaImpl antenna(&skin);
    std::vector<std::string> names;
    std::string messages;
    switch (which) {
    case 0:
      if (reader.loadSkinModel(name.c_str())) {
        const std::string again = name + ".again.skin";
        reader.saveSkinModel(again.c_str());
        std::remove(again.c_str());
      }
      break;
    case 1:
      reader.loadMeshSRF(name.c_str(), QRNSkinReader::solverLetterOf(name.c_str()), false, true);
      break;
    case 2: {
      std::map<int, QRNMeshWire*> wires;
      reader.loadMeshSGM(name.c_str(), wires, true);
      break;
    }
    case 3:
      reader.loadDXFModel(name.c_str(), 1);
      break;
    case 4:
      antenna.loadPTSfile(name.c_str(), names, messages);
      break;
    default:
      antenna.loadLDSfile(name.c_str(), names, messages);
      break;
    }
    for (int i = 0; which != 0 && skin.getEdge(i); ++i)
      GPR_FUZZ_CHECK(skin.getEdge(i)->firstNode && skin.getEdge(i)->lastNode);
    for (QRNMeshElem* e : skin.getMeshElements(0))
      for (int k = 0; k < e->numVerts; ++k)
        GPR_FUZZ_CHECK(e->verts[k] != nullptr);
    QRNSkin::setMessageCB(nullptr);
  }
  return 0;
}
