/*
 * Gives an edge's end nodes in the tract's direction, swapped when sense is false, or null without
 * an edge.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNTract.h>

QRNNode* QRNTract::firstNode() const
{
  if (!edge)
    return nullptr;
  return sense ? edge->firstNode : edge->lastNode;
}

QRNNode* QRNTract::lastNode() const
{
  if (!edge)
    return nullptr;
  return sense ? edge->lastNode : edge->firstNode;
}
