#pragma once
// The last step of sewing: the boundary of every changed patch rebuilt from
// its topological loops, and a patch whose boundary fell apart split into
// one patch per outer loop. Beside it, the merging of coincident sewn nodes
// and edges that precedes a full re-sewing.

#include <vector>

class QRNSkin;
class QRNComputation;
class QRNNode;
class QRNEdge;

class SkinReconstruction
{
public:
  explicit SkinReconstruction(QRNSkin& skin);

  // Rebuilds and splits every new patch, then moves them to the main list;
  // false only when cancelled. markOldPatch tags a patch and its pieces
  // with "oldPatch", the patch's address in hexadecimal.
  bool reconstructTopology(QRNComputation& computation, bool markOldPatch);
  // Sewn nodes (edges) coincident within the tolerance become one; the
  // number of merges. The vector forms sort the vector by address and scan
  // only from its members.
  int mergeCoincidentNodes(QRNComputation& computation);
  int mergeCoincidentNodes(QRNComputation& computation, std::vector<QRNNode*>& nodes);
  int mergeCoincidentEdges(QRNComputation& computation);
  int mergeCoincidentEdges(QRNComputation& computation, std::vector<QRNEdge*>& edges);

private:
  // Scans from every node, or only from those of the sorted vector.
  int mergeCoincidentNodesFrom(QRNComputation& computation, const std::vector<QRNNode*>* sorted);

  QRNSkin& skin;
};
