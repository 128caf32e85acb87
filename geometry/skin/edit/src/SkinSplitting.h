#pragma once
// Cutting entities apart: an edge at a node on it, a patch whose boundary
// holds several external loops into one patch per loop, tree-shaped holes
// outside a patch cleaned away, and a spline patch at a parameter value.

#include <vector>

class QRNSkin;
class QRNNode;
class QRNEdge;
class QRNLoop;
class QRNPatch;

class SkinSplitting
{
public:
  explicit SkinSplitting(QRNSkin& skin);

  // 0 split (first, second the two halves), 1 the node at an end, 2 not on
  // the edge or the curve could not be split.
  int splitEdge(QRNEdge* edge, QRNEdge*& first, QRNEdge*& second, QRNNode* node);
  // One patch per external loop; the number that remain. New patches are
  // appended to `out` when given.
  int splitPatch(QRNPatch* patch, std::vector<QRNPatch*>* out);
  // The loop's region (with the holes inside it) cut out as a new patch on
  // a copy of the surface; null when that fails.
  QRNPatch* extractPatchOutOf(QRNPatch* patch, QRNLoop* loop);
  // Tree-shaped holes lying outside the first external loop leave the patch.
  void collapseExternalScratches(QRNPatch* patch);
  // A spline patch cut at the parameter (strictly inside (0, 1)) in 'u' or
  // 'v'; on refusal the skin is left unchanged.
  bool splitSurface(QRNPatch* patch, char direction, double x);

private:
  QRNSkin& skin;
};
