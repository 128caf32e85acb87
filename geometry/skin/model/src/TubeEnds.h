#pragma once
// The far end of a tube part's edge from a node, the node itself when it is
// neither end: the tube ordering (model/) and the points along a tube's edge
// meshes (mesh/) walk a tube through it alike.

#include <SkinForge/QRNEdge.h>

namespace SkinHarness {

inline QRNNode* otherEnd(QRNEdge* edge, QRNNode* node)
{
  if (edge->firstNode == node)
    return edge->lastNode;
  if (edge->lastNode == node)
    return edge->firstNode;
  return node;
}

}  // namespace SkinHarness
