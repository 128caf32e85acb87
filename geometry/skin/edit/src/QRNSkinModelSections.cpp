// The named sections a skin model file carries beside its entities:
// PARAMETERS and VALIDATION written from the skin's state, TERMINAL naming
// its terminal sets, CAD marking a CAD skin; and what a loaded model's
// sections and attributes set up once the reader is done.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTerminal.h>

#include "AntennaTokens.h"


namespace {

// Check identifiers with a name: 0 (the empty one) to 18.
constexpr int kLastCheck = 18;

}  // namespace

const char* QRNSkin::checkCategoryName(int id)
{
  const char* name = getCheckName(id);
  return name ? name : "";
}

int QRNSkin::checkCategoryIndex(const std::string& name)
{
  const std::string wanted = AntennaTokens::upper(name);
  for (int id = 0; id <= kLastCheck; ++id)
    if (AntennaTokens::upper(checkCategoryName(id)) == wanted)
      return id;
  return 0;
}

void QRNSkin::prepareModelSectionsForSave()
{
  std::map<std::string, std::string>& parameters = attributeSections["PARAMETERS"];
  parameters["AutoSmoothing"] = autosmoothing ? "1" : "0";
  parameters["MaxNumTriPerPatch"] = std::to_string(maxNumTriPerPatch);
  std::map<std::string, std::string>& validation = attributeSections["VALIDATION"];
  validation.clear();
  for (int id : checksPassed)
    validation[checkCategoryName(id)] = "passed";
  if (QRNTerminalList* list = terminalList) {
    std::map<std::string, std::string>& terminals = attributeSections["TERMINAL"];
    for (unsigned i = 0; i < list->getNumTerminalSets(); ++i)
      if (QRN::CompGeom::Mesher::TerminalSet* set = list->getTerminalSet(i))
        terminals[std::to_string(i)] = set->getName() ? set->getName() : "";
  }
}

bool QRNSkin::isEmptyForModelLoad() const
{
  return nodeList.isEmpty() && tempNodeList.isEmpty() && (!globalMesh || !globalMesh->getFirstVertex());
}

void QRNSkin::applyModelParameters()
{
  std::map<std::string, std::string>& parameters = attributeSections["PARAMETERS"];
  const std::string smoothing = parameters["AutoSmoothing"];
  if (!smoothing.empty()) {
    const std::string text = AntennaTokens::upper(smoothing);
    autosmoothing = !(text == "FALSE" || text == "0");
  }
  const std::string limit = parameters["MaxNumTriPerPatch"];
  // A text without a number, or one out of range, keeps the current limit.
  if (!limit.empty()) {
    const int n = AntennaTokens::integer(limit);
    if (n >= 1 && n <= kMostTrianglesPerPatch)
      maxNumTriPerPatch = n;
  }
}

void QRNSkin::applyLoadedModel(bool wasEmpty)
{
  refreshBoundingBox();
  applyModelParameters();
  if (attributeSections.count("CAD"))
    cadSkin = true;
  fromTopologyToMesh_portList();
  fromTopologyToMesh_loadList();
  if (wasEmpty) {
    checksToRun.clear();
    for (const auto& entry : attributeSections["VALIDATION"])
      checksPassed.insert(checkCategoryIndex(entry.first));
  } else {
    invalidateAllChecks();
  }
  patchList.forEach([](QRNPatch* p) {
    if (p)
      p->loadFSSattributes();
  });
  for (QRNMeshElem* element : getMeshElements(0))
    element->loadFSSattributes();
  loadHarnessAttributes();
  loadTerminalAttributes();
  loadLinkAttributes();
  int loose = 0;
  edgeList.forEach([&](QRNEdge* edge) {
    if (!edge || edge->group != -1 || !edge->incPatches.isEmpty())
      return;
    if (loose == 0) {
      for (int g = 127; g >= 1 && loose == 0; --g)
        if (!groupMap.count(g))
          loose = g;
      if (loose == 0) {
        loose = 127;
      } else {
        insGroup(loose);
        setGroupName(loose, "Ungrouped edges");
      }
    }
    edge->group = loose;
  });
}
