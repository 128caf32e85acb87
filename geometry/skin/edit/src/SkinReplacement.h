#pragma once
// Replacing a node or an edge by another: every use of the old entity moves
// to the new one and the old one leaves the skin. Geometry is not changed,
// so the host is asked first when the two are far apart.

#include <vector>

class QRNSkin;
class QRNNode;
class QRNEdge;

class SkinReplacement
{
public:
  explicit SkinReplacement(QRNSkin& skin);

  // As QRNSkin's members of the same names.
  bool replaceNode(QRNNode* old, QRNNode* fresh);
  void replaceNodePreserveEdges(QRNNode* old, QRNNode* fresh, std::vector<QRNEdge*>& touched);
  bool replaceEdge(QRNEdge* old, QRNEdge* fresh);
  bool replaceEdgeNoGapCheck(QRNEdge* old, QRNEdge* fresh);
  bool replaceCoextremalEdge(QRNEdge* old, QRNEdge* fresh);
  bool collapseSelectedEdges(std::vector<QRNEdge*>& edges, double maxGap);
  int fixEdgeExtremes(QRNEdge* edge);

private:
  // Those of the edges still in the skin that bound no patch leave it.
  void dropCollapsedEdges(const std::vector<QRNEdge*>& collapsed);

  QRNSkin& skin;
};
