#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <algorithm>
#include <vector>

bool QRNSkin::unsuppressNode(QRNNode* node, QRNEdge* edge)
{
  if (!node || !node->suppressed)
    return false;
  std::vector<QRNEdge*> open;
  node->incEdges.forEach([&](QRNEdge* e) {
    if (e && e != edge && !e->suppressed)
      open.push_back(e);
  });
  if (open.size() != 2)
    return false;
  for (QRNEdge* e : open)
    clearMesh(e);
  node->suppressed = false;
  node->attributeSet().setAttribute("suppressed", "0");
  node->setUpdateMustDraw();
  return true;
}

bool QRNSkin::unsuppressEdge(QRNEdge* edge)
{
  if (!edge || !edge->suppressed)
    return false;
  std::vector<QRNPatch*> joined;
  edge->incPatches.forEach([&](QRNPatch* p) {
    if (p)
      joined.push_back(p);
  });
  for (QRNPatch* p : joined)
    clearMesh(p, false);
  for (QRNNode* node : {edge->firstNode, edge->lastNode}) {
    if (node && node->suppressed) {
      node->suppressed = false;
      node->attributeSet().setAttribute("suppressed", "0");
      node->setUpdateMustDraw();
    }
  }
  edge->suppressed = false;
  edge->group = -1;
  if (edge->attributeSet().hasAttribute("suppressed"))
    edge->attributeSet().setAttribute("suppressed", "0");
  edge->setUpdateMustDraw();
  // Patches that shared one mesh across the edge get one each.
  for (QRNPatch* p : joined) {
    QRNMesh2D* shared = p->mesh;
    if (!shared || shared->patches.size() < 2)
      continue;
    auto self = std::find(shared->patches.begin(), shared->patches.end(), p);
    if (self == shared->patches.end())
      continue;
    *self = shared->patches.back();
    shared->patches.pop_back();
    p->mesh = new QRNMesh2D(p);
  }
  return true;
}
