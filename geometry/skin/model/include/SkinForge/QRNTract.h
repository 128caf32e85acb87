#pragma once
// One use of an edge inside a loop: the edge and the sense the loop runs
// along it. Owns nothing; the loop deletes its tracts.

#include <SkinForge/SkinForgeExport.h>

class QRNEdge;
class QRNNode;

class SKINFORGE_EXPORT QRNTract
{
public:
  QRNTract() = default;
  QRNTract(QRNEdge* used, bool forward) : edge(used), sense(forward) {}

  // The edge's first node when the sense is true, its last otherwise.
  QRNNode* firstNode() const;
  QRNNode* lastNode() const;

  QRNTract* next = nullptr;
  QRNEdge* edge = nullptr;
  bool sense = true;
};
