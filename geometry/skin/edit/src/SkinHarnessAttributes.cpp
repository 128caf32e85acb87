// Harnesses rebuilt from the keys a skin model file leaves on edges (which
// harness and tube, the orientation) and on nodes (which tube ends there,
// junction names and numbers).

#include "SkinHarnessAttributes.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNNode.h>

#include "AntennaTokens.h"
#include "AttributeText.h"

#include <list>
#include <map>
#include <string>

namespace {

// Rebuilds harnesses in passes whose order matters: the edge pass groups edges by harness and tube
// name, the node pass looks up end nodes for just those groups, and a last loop appends one
// QRNHarness per harness name to the skin. The sorted maps shared by the passes give the name
// order. Junction names and numbers go to static containers of QRNHarness instead, and their keys
// stay on the nodes.
std::string takeAttribute(AttributeImpl& a, const char* key)
{
  std::string value = SkinAttributes::text(a, key);
  a.removeAttribute(key);
  return value;
}

template <typename T>
using ByHarnessAndTube = std::map<std::string, std::map<std::string, T>>;

}  // namespace

SkinHarnessAttributes::SkinHarnessAttributes(QRNSkin& s) : skin(s) {}

bool SkinHarnessAttributes::load()
{
  ByHarnessAndTube<std::list<QRNTubePart>> parts;
  skin.getEdgeList().forEach([&](QRNEdge* edge) {
    if (!edge)
      return;
    AttributeImpl& a = edge->attributeSet();
    if (!a.hasAttribute(QRNHarness::HARNESS_NAME))
      return;
    const std::string harness = takeAttribute(a, QRNHarness::HARNESS_NAME);
    unsigned orientation = 0;
    if (a.hasAttribute(QRNHarness::HARNESS_ORIENTATION)) {
      // Zero and negative values become 0; a plain cast would turn -1 into a huge unsigned number.
      const int value = AntennaTokens::integer(takeAttribute(a, QRNHarness::HARNESS_ORIENTATION));
      orientation = value > 0 ? static_cast<unsigned>(value) : 0u;
    }
    const std::string tube = a.hasAttribute(QRNHarness::TUBE_NAME) ? takeAttribute(a, QRNHarness::TUBE_NAME) : "";
    parts[harness][tube].push_back(QRNTubePart{edge, orientation});
    // The name taken above is put back beside the HARNESS mark, while the orientation and tube
    // keys stay removed.
    a.setAttribute(QRNHarness::HARNESS, "1");
    a.setAttribute(QRNHarness::HARNESS_NAME, harness.c_str());
  });

  ByHarnessAndTube<QRNNode*> first, last;
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    auto* node = dynamic_cast<QRNNode*>(n);
    if (!node)
      return;
    AttributeImpl& a = node->attributeSet();
    if (a.hasAttribute(QRNHarness::JUNCTION_NAME))
      QRNHarness::junctionNames.insert(SkinAttributes::text(a, QRNHarness::JUNCTION_NAME));
    if (a.hasAttribute(QRNHarness::JUNCTION_NUMBER))
      QRNHarness::junctionIDs.insert(AntennaTokens::integer(SkinAttributes::text(a, QRNHarness::JUNCTION_NUMBER)));
    for (const auto& [harness, tubes] : parts) {
      if (!a.hasAttribute(harness.c_str()))
        continue;
      for (const auto& entry : tubes) {
        // Harness "H" with tube "T1" is looked up as "HT1"; an edge without a tube name falls
        // under the empty tube, whose key is the harness name alone.
        const std::string key = harness + entry.first;
        if (!a.hasAttribute(key.c_str()))
          continue;
        // Zero marks the tube's first node, another value its last; a later node claiming the same
        // end replaces the earlier.
        const int v = AntennaTokens::integer(takeAttribute(a, key.c_str()));
        (v != 0 ? last : first)[harness][entry.first] = node;
      }
    }
  });

  for (const auto& [harness, tubes] : parts) {
    std::list<QRNHarnessTube> built;
    // A tube end that no node claimed comes out of operator[] as a null pointer.
    for (const auto& [tube, tubeParts] : tubes)
      built.emplace_back(tube, nullptr, tubeParts, first[harness][tube], last[harness][tube]);
    skin.getHarnessList().push_back(new QRNHarness(harness, built));
  }
  return true;
}

bool QRNSkin::loadHarnessAttributes()
{
  return SkinHarnessAttributes(*this).load();
}
