/*
 * Turns skin settings, passed checks and terminal names into text sections before a save, and
 * applies such sections to the skin after a load. Both directions share the skin's
 * attributeSections, a map from section name to key and value texts. Checks are stored by name and
 * found again by number, so the two lookups must agree on the names. After a load, the parameters
 * are applied first, then ports, loads and attributes are attached, and last the edges without a
 * group are given one.
 */
#include "SkinFileSections.h"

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

SkinFileSections::SkinFileSections(QRNSkin& s) : skin(s) {}

const char* SkinFileSections::checkCategoryName(int id)
{
  const char* name = QRNSkin::getCheckName(id);
  return name ? name : "";
}

// Upper and lower case are treated alike and the lowest matching number wins. An unknown name
// gives 0, the same answer as a match on number 0.
int SkinFileSections::checkCategoryIndex(const std::string& name)
{
  const std::string wanted = AntennaTokens::upper(name);
  for (int id = 0; id <= kLastCheck; ++id)
    if (AntennaTokens::upper(QRNSkin::checkCategoryName(id)) == wanted)
      return id;
  return 0;
}

void SkinFileSections::prepareModelSectionsForSave()
{
  std::map<std::string, std::string>& parameters = skin.attributeSections["PARAMETERS"];
  parameters["AutoSmoothing"] = skin.autosmoothing ? "1" : "0";
  parameters["MaxNumTriPerPatch"] = std::to_string(skin.maxNumTriPerPatch);
  std::map<std::string, std::string>& validation = skin.attributeSections["VALIDATION"];
  // Emptied first, so that a check which has passed once but no longer does is not saved as
  // passed.
  validation.clear();
  for (int id : skin.checksPassed)
    validation[QRNSkin::checkCategoryName(id)] = "passed";
  if (QRNTerminalList* list = skin.terminalList) {
    std::map<std::string, std::string>& terminals = skin.attributeSections["TERMINAL"];
    // The key is the set's index as text, so the third set is stored under 2. A set without a name
    // still gets its entry.
    for (unsigned i = 0; i < list->getNumTerminalSets(); ++i)
      if (QRN::CompGeom::Mesher::TerminalSet* set = list->getTerminalSet(i))
        terminals[std::to_string(i)] = set->getName() ? set->getName() : "";
  }
}

bool SkinFileSections::isEmptyForModelLoad(const QRNSkin& skin)
{
  return skin.nodeList.isEmpty() && skin.tempNodeList.isEmpty() &&
         (!skin.globalMesh || !skin.globalMesh->getFirstVertex());
}

void SkinFileSections::applyModelParameters()
{
  std::map<std::string, std::string>& parameters = skin.attributeSections["PARAMETERS"];
  // Reading a missing key creates it with an empty text, which leaves the setting as it is.
  const std::string smoothing = parameters["AutoSmoothing"];
  if (!smoothing.empty()) {
    const std::string text = AntennaTokens::upper(smoothing);
    skin.autosmoothing = !(text == "FALSE" || text == "0");
  }
  const std::string limit = parameters["MaxNumTriPerPatch"];
  // A text without a number, or one out of range, keeps the current limit.
  if (!limit.empty()) {
    const int n = AntennaTokens::integer(limit);
    // A text of 0, for example, fails the lower bound, and the old limit stays.
    if (n >= 1 && n <= QRNSkin::kMostTrianglesPerPatch)
      skin.maxNumTriPerPatch = n;
  }
}

void SkinFileSections::applyLoadedModel(bool wasEmpty)
{
  skin.refreshBoundingBox();
  skin.applyModelParameters();
  if (skin.attributeSections.count("CAD"))
    skin.cadSkin = true;
  skin.fromTopologyToMesh_portList();
  skin.fromTopologyToMesh_loadList();
  // Stored check results describe the loaded model alone, so they count only if the skin held
  // nothing before; otherwise all checks are invalidated. Only the names are read from the
  // section, not the values.
  if (wasEmpty) {
    skin.checksToRun.clear();
    for (const auto& entry : skin.attributeSections["VALIDATION"])
      skin.checksPassed.insert(QRNSkin::checkCategoryIndex(entry.first));
  } else {
    skin.invalidateAllChecks();
  }
  skin.patchList.forEach([](QRNPatch* p) {
    if (p)
      p->loadFSSattributes();
  });
  for (QRNMeshElem* element : skin.getMeshElements(0))
    element->loadFSSattributes();
  skin.loadHarnessAttributes();
  skin.loadTerminalAttributes();
  skin.loadLinkAttributes();
  int loose = 0;
  skin.edgeList.forEach([&](QRNEdge* edge) {
    // Only edges that have no patch and still carry group -1 are collected.
    if (!edge || edge->group != -1 || !edge->incPatches.isEmpty())
      return;
    // The group is made when the first such edge turns up, and later edges reuse it. The search
    // runs downwards: with 127 and 126 taken, 125 is used.
    if (loose == 0) {
      for (int g = 127; g >= 1 && loose == 0; --g)
        if (!skin.groupMap.count(g))
          loose = g;
      if (loose == 0) {
        // With all numbers from 1 to 127 taken, the edges join group 127, which keeps its name.
        loose = 127;
      } else {
        skin.insGroup(loose);
        skin.setGroupName(loose, "Ungrouped edges");
      }
    }
    edge->group = loose;
  });
}

const char* QRNSkin::checkCategoryName(int id)
{
  return SkinFileSections::checkCategoryName(id);
}

int QRNSkin::checkCategoryIndex(const std::string& name)
{
  return SkinFileSections::checkCategoryIndex(name);
}

void QRNSkin::prepareModelSectionsForSave()
{
  SkinFileSections(*this).prepareModelSectionsForSave();
}

bool QRNSkin::isEmptyForModelLoad() const
{
  return SkinFileSections::isEmptyForModelLoad(*this);
}

void QRNSkin::applyModelParameters()
{
  SkinFileSections(*this).applyModelParameters();
}

void QRNSkin::applyLoadedModel(bool wasEmpty)
{
  SkinFileSections(*this).applyLoadedModel(wasEmpty);
}
