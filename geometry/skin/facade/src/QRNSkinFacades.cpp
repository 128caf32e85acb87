// The geometry, topology and mesh interface objects: thin entries that hand
// a fresh progress object to the skin, and the whole-skin mesher for a solver.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNFastModeler.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSurface.h>

#include <Basics/QRNComputation.h>

#include <memory>
#include <vector>

namespace QM = QRN::CompGeom::Mesher;

QM::Node* Skin_Geometry_Impl::insNode(const double point[3])
{
  if (!point)
    return nullptr;
  return skin->insNode(point[0], point[1], point[2]);
}

QM::Edge* Skin_Geometry_Impl::insertSegment(const QRNReal3D& p, const QRNReal3D& q, int group)
{
  return skin->insSegment(p, q, group);
}

bool Skin_Geometry_Impl::insertWire(QRNNUBSCurve* curve, const std::function<std::vector<QRNSurface*>()>& tube,
                                    double wireRadius, int group, QM::Edge** edge)
{
  if (wireRadius < skin->getTolerance()) {
    std::unique_ptr<QRNNUBSCurve> owned(curve);
    if (!owned || !owned->init(true))
      return false;
    QRNEdge* made = skin->insNURBSCurve(*owned, group);
    if (edge)
      *edge = made;
    return true;
  }
  delete curve;
  const std::vector<QRNSurface*> surfaces = tube();
  if (skin->isCADskin()) {
    std::vector<QRNPatch*> patches;
    for (QRNSurface* surface : surfaces) {
      if (QRNPatch* patch = skin->insSurface(surface, group, true))
        patches.push_back(patch);
      else
        delete surface;
    }
    skin->insComplexSolid(patches, group);
  } else {
    // A surface the skin refuses stays ours.
    for (QRNSurface* surface : surfaces)
      if (!skin->insSurface(surface, group, true))
        delete surface;
  }
  if (edge)
    *edge = nullptr;
  return true;
}

bool Skin_Geometry_Impl::insertHelix(double endRadius, double startRadius, double turns, double pitch,
                                     double startAngle, double wireRadius, const QRNReal3D& centre,
                                     const QRNMatrix3D& orientation, int group, QM::Edge** edge)
{
  QRNReal3D c = centre;
  QRNMatrix3D m = orientation;
  QRNNUBSCurve* curve = wireRadius < skin->getTolerance()
                            ? QRNNUBSCurve::createHelix(endRadius, startRadius, turns, pitch, startAngle, c, m, skin)
                            : nullptr;
  return insertWire(
      curve,
      [&] {
        return QRNFastModeler::createHelix(endRadius, startRadius, turns, pitch, startAngle, wireRadius, centre,
                                           orientation, skin);
      },
      wireRadius, group, edge);
}

bool Skin_Geometry_Impl::insertSpiral(SpiralCurve curveBuilder, SpiralTube tubeBuilder, double startRadius,
                                      double endRadius, double startAngle, double endAngle, double wireRadius,
                                      const QRNReal3D& centre, const QRNMatrix3D& orientation, int group,
                                      QM::Edge** edge)
{
  QRNReal3D c = centre;
  QRNMatrix3D m = orientation;
  QRNNUBSCurve* curve = wireRadius < skin->getTolerance()
                            ? curveBuilder(startRadius, endRadius, startAngle, endAngle, c, m, skin)
                            : nullptr;
  return insertWire(
      curve,
      [&] {
        return tubeBuilder(startRadius, endRadius, startAngle, endAngle, wireRadius, centre, orientation, skin);
      },
      wireRadius, group, edge);
}

bool Skin_Geometry_Impl::insertArchimedesSpiral(double startRadius, double endRadius, double startAngle,
                                                double sweptAngle, double wireRadius, const QRNReal3D& centre,
                                                const QRNMatrix3D& orientation, int group, QM::Edge** edge)
{
  return insertSpiral(&QRNNUBSCurve::createArchimedesSpiral, &QRNFastModeler::createArchimedesSpiral, startRadius,
                      endRadius, startAngle, sweptAngle, wireRadius, centre, orientation, group, edge);
}

bool Skin_Geometry_Impl::insertLogarithmicSpiral(double startRadius, double endRadius, double startAngle,
                                                 double endAngle, double wireRadius, const QRNReal3D& centre,
                                                 const QRNMatrix3D& orientation, int group, QM::Edge** edge)
{
  return insertSpiral(&QRNNUBSCurve::createLogarithmicSpiral, &QRNFastModeler::createLogarithmicSpiral, startRadius,
                      endRadius, startAngle, endAngle, wireRadius, centre, orientation, group, edge);
}

QM::Patch* Skin_Geometry_Impl::insPolygon(int count, const QRNReal3D* points, int group)
{
  if (count <= 0 || !points)
    return nullptr;
  const std::vector<QRNReal3D> vertices(points, points + count);
  return skin->insPolygon(vertices, group);
}

QM::Patch* Skin_Geometry_Impl::insCircle(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& orientation,
                                         int group)
{
  QRNPatch* disk = skin->insDisk(a, b, centre, orientation, group);
  QRNComputation progress;
  skin->sewNewEntities(progress);
  return disk;
}

bool Skin_Geometry_Impl::insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                                       const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation,
                                       double lowerTilt, double upperTilt, bool upperCap, bool lowerCap, int group,
                                       bool relaxed)
{
  return skin->insTiltedCone(lowerAxisX, lowerAxisY, upperAxisX, upperAxisY, lowerCentre, height, orientation,
                             lowerTilt, upperTilt, upperCap, lowerCap, group, relaxed);
}

bool Skin_Topology_Impl::glueAll()
{
  QRNComputation progress;
  return skin->sewNewEntities(progress);
}

int Skin_Mesh_Impl::mesh(QM::Patch* patch, const char* solver, int algorithm, double first, double second)
{
  auto* p = dynamic_cast<QRNPatch*>(patch);
  return p ? p->computeMesh(solver, algorithm, first, second) : 0;
}

int Skin_Mesh_Impl::mesh(QM::Edge* edge, int algorithm, double first, double second)
{
  auto* e = dynamic_cast<QRNEdge*>(edge);
  return e ? e->computeMesh(algorithm, first, second) : 0;
}

int Skin_Mesh_Impl::mesh(int group, const char* solver, int type, double first, double second, double wireRadius,
                         int& meshed, int& failed)
{
  meshed = 0;
  failed = 0;
  const char letter = QRNMesh2DSettings::solverLetter(solver);
  if (!letter)
    return -2;
  if (!(wireRadius > 0.0))
    return -3;
  QRNMesh2DSettings settings;
  if (const int refused =
          QRNMesh2DSettings::fromRequest(letter, type, first, second, skin->getMeshTolerance(), settings))
    return refused;
  if (type != 2 && settings.length < 2.0 * wireRadius)
    return -9;
  std::vector<QRNGroup*> groups;
  skin->getGroupList().forEach([&](QRNGroup* g) {
    if (g && (group == 0 || g->getId() == group))
      groups.push_back(g);
  });
  if (groups.empty())
    return -10;
  for (QRNGroup* g : groups) {
    g->elementType = letter;
    g->wireRadius = wireRadius;
    g->settings = settings;
    QRNComputation progress;
    QRNMeshComputationPatchesDetail detail;
    const std::vector<QRNPatch*> failures = skin->computeMesh(group, settings, progress, &detail);
    meshed += detail.counters[QRNMeshComputationPatchesDetail::meshedCount];
    failed += static_cast<int>(failures.size());
  }
  skin->fromTopologyToMesh_portList();
  skin->fromTopologyToMesh_loadList();
  skin->fromTopologyToMesh_terminalList();
  return 0;
}

void Skin_Mesh_Impl::optimizeMesh(int group)
{
  QRNComputation progress;
  skin->optimizeMesh(group, progress);
}

int Skin_Mesh_Impl::getNumMeshWires(int group)
{
  return skin->getNumMeshWires(group);
}

int Skin_Mesh_Impl::getNumMeshTriangles(int group)
{
  return skin->getNumMeshTriangles(group);
}

int Skin_Mesh_Impl::getNumMeshQuads(int group)
{
  return skin->getNumMeshQuads(group);
}

QM::VolumeList* Skin_Mesh_Impl::getVolumeList()
{
  return &skin->getVolumeTable();
}
