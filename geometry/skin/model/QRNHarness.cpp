#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNSkin.h>

const char* const QRNHarness::HARNESS = "HARNESS";
const char* const QRNHarness::HARNESS_NAME = "HARNESS_NAME";
const char* const QRNHarness::JUNCTION_NAME = "TUBE_JUNCTION_NAME";
const char* const QRNHarness::JUNCTION_NUMBER = "TUBE_JUNCTION_NUMBER";
std::set<int> QRNHarness::junctionIDs;
std::set<std::string> QRNHarness::junctionNames;

namespace {

void unmarkParts(const QRNHarnessTube& tube)
{
  for (const QRNTubePart& part : tube.parts) {
    if (!part.edge)
      continue;
    part.edge->attributeSet().remove(QRNHarness::HARNESS);
    part.edge->attributeSet().remove(QRNHarness::HARNESS_NAME);
  }
}

}  // namespace

QRNHarness::~QRNHarness()
{
  for (const QRNHarnessTube& tube : tubes)
    unmarkParts(tube);
}

bool QRNHarness::deleteTube(const std::string& tubeName)
{
  for (auto it = tubes.begin(); it != tubes.end(); ++it) {
    if (it->name != tubeName)
      continue;
    unmarkParts(*it);
    if (!it->parts.empty() && it->parts.front().edge) {
      if (auto* skin = dynamic_cast<QRNSkin*>(it->parts.front().edge->getParameters())) {
        skin->invalidateCheck(16);
        skin->invalidateCheck(10);
      }
    }
    tubes.erase(it);
    return true;
  }
  return false;
}
