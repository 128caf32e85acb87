#pragma once
// The checks of the mesh before a solver run against horizontal planes: the
// ground, one layer's top or bottom, the aperture planes. Read-only walks
// that stop at the first offending object, heights compared with the skin's
// mesh tolerance.

#include <functional>

class QRNSkin;

class SkinLayerChecks
{
public:
  explicit SkinLayerChecks(QRNSkin& skin);

  // Nothing below the ground, no element on it, and a wire touches it with
  // one end only, an end no other real wire shares.
  bool ground() const;
  // Everything at or below (`top`) or above the plane z; strict: nothing
  // lies in it.
  bool layer(double z, bool strict, bool top) const;
  // Nothing crosses one of the m planes; the mesh of the groups named
  // "Aperture" lies in one of them and nothing else does.
  bool apertures(int m, const double* heights) const;

private:
  struct Piece;
  // The four families in their order: the groups' wire meshes, the edge
  // meshes of grouped edges, the patch meshes, the groups' surface meshes.
  // The visit answers false to stop the walk; so does the walk.
  bool visitFamilies(const std::function<bool(const Piece&)>& visit) const;

  QRNSkin& skin;
  const double t;
};
