// Untrusted bytes as a skin model file of one version: the first byte picks
// the version line (1.0 to 1.9) put before the rest, so every reader is
// reached whatever the rest holds. Nothing crashes, hangs or reads freed
// memory; what loads has incidences that agree with its ends and loops,
// saves, and reads back.
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

namespace {

void checkIncidences(QRNSkin& skin)
{
  std::set<const void*> edges;
  skin.getEdgeList().forEach([&](QRNEdge* e) { edges.insert(e); });
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* item) {
    auto* n = dynamic_cast<QRNNode*>(item);
    GPR_FUZZ_CHECK(n != nullptr);
    n->incEdges.forEach([&](QRNEdge* e) {
      GPR_FUZZ_CHECK(edges.count(e) == 1);
      GPR_FUZZ_CHECK(e->firstNode == n || e->lastNode == n);
    });
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::string text = "Skin_Model_v1." + std::to_string(data[0] % 10) + "\n" +
                           std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  const TestSupport::FuzzInputFile input(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                         "skinforge-versions-fuzz", ".skin");
  if (!input)
    return 0;
  // Questions are answered no: a damaged skin is not saved over anything.
  QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return false; });
  {
    QRNSkin skin;
    if (QRNSkinReader(&skin).loadSkinModel(input.path())) {
      checkIncidences(skin);
      const std::string again = std::string(input.path()) + ".again.skin";
      QRNSkin::setMessageCB([](const char*, QRNSkin::MessageType) { return true; });
      if (QRNSkinReader(&skin).saveSkinModel(again.c_str())) {
        QRNSkin back;
        GPR_FUZZ_CHECK(QRNSkinReader(&back).loadSkinModel(again.c_str()));
        checkIncidences(back);
      }
      std::remove(again.c_str());
    }
  }
  QRNSkin::setMessageCB(nullptr);
  return 0;
}
