#pragma once
// The records of the paver's front: a front edge (a directed side between two
// mesh vertices in a ring of edges), a front loop (one closed ring, the region
// still to be meshed on its right in the (u, v) plane, linked to the next loop
// of the front) and a paver point (an existing vertex or a new place).
// The patch mesh owns its loops; a loop's ring is freed by delEdge.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

class QRNMeshVert;
class QRNPatch;

class SKINFORGE_EXPORT QRNMeshEdge
{
public:
  QRNMeshEdge() = default;
  QRNMeshEdge(QRNMeshVert* start, QRNMeshVert* end) : start(start), end(end) {}
  QRNMeshEdge(const QRNMeshEdge&) = delete;
  QRNMeshEdge& operator=(const QRNMeshEdge&) = delete;
  virtual ~QRNMeshEdge() = default;

  QRNMeshVert* start = nullptr;
  QRNMeshVert* end = nullptr;
  QRNMeshEdge* next = nullptr;
  QRNMeshEdge* previous = nullptr;
  // The paver's skip mark.
  double skip = 0.0;
  double value = 0.0;
};

class SKINFORGE_EXPORT QRNMeshLoop
{
public:
  QRNMeshLoop() = default;
  QRNMeshLoop(QRNMeshEdge* current, QRNPatch* patch, bool singleSegment)
      : current(current), patch(patch), singleSegment(singleSegment)
  {
  }
  QRNMeshLoop(const QRNMeshLoop&) = delete;
  QRNMeshLoop& operator=(const QRNMeshLoop&) = delete;
  // The ring stays: delEdge frees it.
  ~QRNMeshLoop() = default;

  // Deletes every edge of the ring (each once); the loop is then empty.
  void delEdge();
  // False when some edge occurs twice in this loop and the loops after it.
  bool checkDuplicateEdge() const;

  QRNMeshEdge* current = nullptr;
  QRNMeshLoop* next = nullptr;
  QRNPatch* patch = nullptr;
  // The loop runs out and back along one segment and is meshed all the same.
  bool singleSegment = false;
};

struct Mesh2DPoint
{
  // Null for a new point.
  QRNMeshVert* vert = nullptr;
  QRNReal3D position;
  QRNReal2D parameters;
};
