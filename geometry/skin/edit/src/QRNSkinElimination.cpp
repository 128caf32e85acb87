// The removals of single entities: out of the skin's lists, with the ports
// and loads on them, then deleted.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>

namespace {

// Out of the sewn list, or else out of the new one.
template <typename T, typename U>
void dropFromLists(ListImpl<T>& sewn, ListImpl<T>& fresh, U* item)
{
  if (sewn.contains(item))
    sewn.remove(item);
  else
    fresh.remove(item);
}

}  // namespace

void QRNSkin::elimNode(QRNNode* node)
{
  if (!node)
    return;
  if (node->mark == 3)
    cellNodeList.remove(node);
  dropFromLists(nodeList, tempNodeList, node);
  erasePortsAndLoads(node, "");
  delete node;
}

void QRNSkin::elimEdge(QRNEdge* edge)
{
  if (!edge)
    return;
  dropFromLists(edgeList, tempEdgeList, edge);
  erasePortsAndLoads(edge, "");
  delete edge;
}

void QRNSkin::elimPatch(QRNPatch* patch)
{
  if (!patch)
    return;
  dropFromLists(patchList, tempPatchList, patch);
  erasePortsAndLoads(patch, "");
  delete patch;
}
