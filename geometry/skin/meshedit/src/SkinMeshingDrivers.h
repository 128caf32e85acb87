#pragma once
// The meshing drivers: an edge, a patch, a whole group (with its run report),
// edge sampling over a group and the remeshing of one edge with what rests on it.

#include <set>
#include <string>
#include <vector>

class QRNSkin;
class QRNComputation;
class QRNEdge;
class QRNMesh2D;
class QRNPatch;
class QRNMesh1DSettings;
class QRNMesh2DSettings;
struct QRNMeshComputationPatchesDetail;

class SkinMeshingDrivers
{
public:
  explicit SkinMeshingDrivers(QRNSkin& skin);

  // As QRNSkin's members of the same names.
  int computeMesh(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& computation);
  int computeMesh(QRNPatch* patch, const QRNMesh2DSettings& settings, QRNComputation& computation);
  std::vector<QRNPatch*> computeMesh(int group, const QRNMesh2DSettings& settings, QRNComputation& computation,
                                     QRNMeshComputationPatchesDetail* detail);
  void sampleEdges(int group, const QRNMesh1DSettings& settings, QRNComputation& computation, int* meshed,
                   int* second, int* alreadyMeshed);
  bool resample(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& computation);
  void discretizeUnmeshedEdge(QRNEdge* edge);

  // Samples the tracts of the covered patches: ownersOnly, the unmeshed edges
  // owning their mesh; otherwise those whose mesh has no wires. Null
  // settings keep each edge mesh's own. The triangulation's paver fallback
  // uses it too.
  void sampleUnmeshedTracts(QRNMesh2D* mesh, const QRNMesh1DSettings* settings, QRNComputation* progress,
                            bool ownersOnly);

private:
  QRNMesh2DSettings canonicalFallbackSettings(QRNPatch* patch) const;
  char groupLetterOf(const QRNPatch* patch) const;
  bool inFssGroup(const QRNPatch* patch, const std::set<std::string>& fssTypes) const;

  QRNSkin& skin;
};
