#pragma once
// Taking meshes away again, at the scope of one edge, one patch, one group
// or the whole skin, with what depends on them. Null edges and patches and
// unknown groups are ignored.

#include <string>

class QRNSkin;
class QRNEdge;
class QRNPatch;
class QRNMesh2D;
class QRNMeshCanonicalObj;

class SkinMeshClearing
{
public:
  explicit SkinMeshClearing(QRNSkin& skin);

  // Empties the edge mesh and the mesh-vertex lists of the edges it covers,
  // unless a patch mesh with elements still rests on the edge.
  void clearEdge(QRNEdge* edge);
  // Drops the canonical object from every patch using it and empties the
  // patch mesh (with the suppressed edges meshed inside it); with
  // `withEdges` also the meshes of the edges of the patch's loops.
  void clearPatch(QRNPatch* patch, bool withEdges);
  // The group's canonical objects, meshes, patches, free edges and wedges;
  // group 0 clears the whole mesh.
  void clearGroup(int group);
  // No mesh, canonical object, wedge, network connection or terminal mesh
  // reference stays; ports and loads placed only on the mesh are erased,
  // or kept empty for the solvers "PECPATCH" and "ADF_EMIND". Every check
  // is invalidated.
  void clearAll(const std::string& solver);
  // Empties the patch mesh and the meshes of the suppressed edges of the
  // patches it covers.
  void clearInternalMesh(QRNMesh2D* mesh);
  // Destroys the object when the skin holds it; the patches that point to
  // it are the caller's. Always true.
  bool removeCanonicalObject(QRNMeshCanonicalObj* object);
  // Removes the object and clears it from the patches that used it.
  void releaseCanonicalObject(QRNMeshCanonicalObj* object);
  // One of the edge's patches has a patch mesh with elements.
  bool hasAdjacentMesh(QRNEdge* edge);

private:
  void notifyTerminalsCleared();

  QRNSkin& skin;
};
