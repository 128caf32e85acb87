#pragma once
// Mesh vertex objects at the corners of the mesh's boundary edges and
// wedges, and switching CAD-skin mode.

class QRNSkin;
class QRNComputation;

class SkinCadMode
{
public:
  explicit SkinCadMode(QRNSkin& skin);

  // Rebuilds the mesh vertex objects at the corners of the boundary edges
  // and wedges (three or more partners, or two meeting at more than `angle`
  // degrees); selectedOnly keeps the objects of unselected groups.
  void computeMeshVertices(double angle, bool selectedOnly);
  // In CAD-skin mode sewing only moves new entities into the sewn lists.
  // Leaving it dissolves the skin solids into new patches and sews them;
  // sewFully sews the whole skin again when the model was in CAD-skin mode.
  void setCADskin(bool on, bool sewFully, QRNComputation& progress);

private:
  QRNSkin& skin;
};
