#pragma once
// Mirror images of skin elements across a plane, inserted afresh through the
// skin's ordinary insertions (so they wait in the new lists for sewing).

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <vector>

class QRNComputation;
class QRNEdge;
class QRNNode;
class QRNPatch;
class QRNSkin;
class QRNSkinSolid;

class SkinMirror
{
public:
  explicit SkinMirror(QRNSkin& skin);

  // The mirror matrix R diag(1, 1, -1) R^-1 of the frame around the normal.
  static QRNMatrix3D matrix(const QRNReal3D& normal);
  // The images across the plane through `point`; 0, or -1 when cancelled
  // (what was inserted stays). A mirrored patch or solid brings its own
  // boundary curves: its edges are not mirrored again on their own.
  int mirror(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
             const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes, const QRNReal3D& point,
             const QRNReal3D& normal, QRNComputation& progress);
  // The same over the skin's sewn lists.
  int mirrorAll(const QRNReal3D& point, const QRNReal3D& normal, QRNComputation& progress);

private:
  QRNSkin& skin;
};
