// The SRF export: the mesh of one solver letter as SRF records, with the
// canonical objects, group and volume materials and macro groups. Every byte
// goes through the record library; the file is written as "<path>.part" and
// renamed only once it closed cleanly, so a solver never reads a cut file
// under the target name.

#include <SkinForge/QRNSkinReader.h>

#include <FacetFile/FacetFile.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshBulk.h>
#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalEllipse.h>
#include <SkinForge/QRNMeshCanonicalNURBSSurface.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SurfKit/AttributeImpl.h>

#include "SrfMeshWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace SrfMesh {

namespace {

// Absolute tolerance for treating two semi-axes as equal, applied to the double values before they
// are narrowed: 1.0 and 1.000000001 count as equal, 1.0 and 1.0000001 do not. It picks the record
// type for cones and ellipses in writeCanonicalRecord and is unrelated to the mesh tolerance used
// in findConeWithBase.
constexpr double kExact = 1e-8;

// Wraps the array so that a function can return it by value, while .v still decays to the float
// pointer the record setters take.
struct Floats3
{
  float v[3];
};

// Narrows to the single precision of the records. Callers do all placement arithmetic in double
// and convert last, so rounding happens once per coordinate.
Floats3 toFloats(const QRNReal3D& p)
{
  return {{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}};
}

// The match is one-way: letter 'M' also accepts 'F' groups, but letter 'F' does not accept 'M'
// groups. Wires, canonical objects and edge meshes compare types directly and do not get this
// widening.
bool letterMatches(char type, char letter)
{
  return type == letter || (letter == 'M' && type == 'F');
}

}  // namespace

// Maps a point of a mesh reference into model space by rotating first and then adding the origin.
// With a quarter turn about z and origin (10,0,0), the point (1,0,0) becomes (0,1,0) and then
// (10,1,0). A null ref is the identity, which lets the same writing code serve the skin's own
// meshes.
QRNReal3D Placement::point(const QRNReal3D& p) const
{
  if (!ref)
    return p;
  return direction(p) + ref->origin;
}

// Rotation without the origin, for normals: adding the origin would change where a normal points.
// It is also the first half of point().
QRNReal3D Placement::direction(const QRNReal3D& d) const
{
  if (!ref)
    return d;
  QRNReal3D out;
  // Each output component is one matrix row times the input, so rotation is stored as
  // [row][column]; writeCanonicalRecord copies it with the same index order.
  for (int r = 0; r < 3; ++r)
    out[r] = ref->rotation[r][0] * d[0] + ref->rotation[r][1] * d[1] + ref->rotation[r][2] * d[2];
  return out;
}

// Builds the text put in front of a material name. With the variable set to "/db" the result is
// "QRN_MAT_DB:/db/"; when it is unset the folder part is empty and the result is "QRN_MAT_DB:/".
std::string materialPrefix()
{
  const char* folder = std::getenv("TESSARO_MATERIAL_DB");
  return std::string("QRN_MAT_DB:") + (folder ? folder : "") + "/";
}

// An FSS group names its own database file, so material "grid" gives "QRN_FSS_DB:grid.db/grid" and
// the prefix is ignored. Other types give the prefix followed by the name.
std::string groupMaterialReference(const QRNGroup& group, const std::string& prefix)
{
  if (QRNFSSMaterialList::isFssMaterialType(group.materialType))
    return "QRN_FSS_DB:" + group.material + ".db/" + group.material;
  return prefix + group.material;
}

// An empty result stands for an export without volumes, whether the caller declined them or the
// table has none. saveMeshSRF derives its null volume table from that.
std::vector<QRNMeshBulk*> exportedBulks(QRNSkin& skin, bool withVolumes)
{
  return withVolumes ? skin.getVolumeTable().getBulkList() : std::vector<QRNMeshBulk*>{};
}

// Each initialiser uses the one before it, and C++ initialises members in declaration order, so
// the class must keep declaring target, part and file in this order. A failed open leaves file
// null, which the caller has to check before writing.
PartFile::PartFile(const char* path) : target(path), part(target + ".part"), file(SRF_OpenWriteFile(part.c_str())) {}

// Cleans up when the object dies without finish(), for example through an exception: the handle is
// closed before the partial file is deleted. After finish(), or after a failed open, file is null
// and nothing happens here.
PartFile::~PartFile()
{
  if (file) {
    SRF_CloseFile(file);
    std::remove(part.c_str());
  }
}

// Ends the export, successful or not. The target name appears only if the writes, the close and
// the rename all succeeded; otherwise the partial file is removed. Call it with an open file, at
// most once.
bool PartFile::finish(bool ok, const std::string& failure)
{
  // The close stands on the left of && so that it runs even when ok is already false. Swapping the
  // operands would leave the handle open after a failed export.
  ok = SRF_CloseFile(file) != 0 && ok;
  // Tells the destructor that the handle is gone, which prevents a second close.
  file = nullptr;
  if (ok && std::rename(part.c_str(), target.c_str()) == 0)
    return true;
  std::remove(part.c_str());
  // A failed library write records no text, so in that case the caller gets false without a
  // message.
  if (!failure.empty())
    QRNSkin::Message(("Error: " + failure).c_str(), QRNSkin::Error);
  return false;
}

Writer::Writer(QRNSkin& owner, SRF_File* target, char solverLetter) : skin(owner), file(target), letter(solverLetter)
{
}

// Puts a number in the first or second group slot of the pending record and turns a refusal by the
// library into a readable failure. Volume ids pass through here too, so they share the range of
// group numbers. The what argument only words the message.
bool Writer::setGroup(int number, bool second, const char* what)
{
  if (second ? SRF_SetGroup2(file, number) : SRF_SetGroup(file, number))
    return true;
  fail(std::string("The ") + what + " number " + std::to_string(number) + " does not fit an SRF record (-127 to 127).");
  return false;
}

// Keeps the first text and ignores later ones, so the report names the original cause and not a
// follow-up.
void Writer::fail(const std::string& text)
{
  if (message.empty())
    message = text;
}

// Writes one triangle or quad and gives the element its polygon number. The corners are collected
// before the record is reset, so a missing vertex is caught before the pending record is touched.
bool Writer::writePolygonRecord(QRNMeshElem& element, const QRNGroup& group, const QRNVolumeTable* volumes,
                                const Placement& placement)
{
  // Any vertex count other than 4 is handled as a triangle, which fills the first nine of the
  // twelve floats.
  const int sides = element.numVerts == 4 ? 4 : 3;
  float corners[12] = {};
  for (int i = 0; i < sides; ++i) {
    if (!element.verts[i]) {
      fail("An element has a missing vertex.");
      return false;
    }
    const Floats3 p = toFloats(placement.point(element.verts[i]->coord()));
    for (int k = 0; k < 3; ++k)
      corners[i * 3 + k] = p.v[k];
  }
  // The setters fill one pending record held by the file, so it is reset before each new one;
  // otherwise fields of the previous record could carry over.
  SRF_ResetRecord(file);
  if (sides == 3)
    SRF_SetTriangleVertices(file, corners);
  else
    SRF_SetQuadVertices(file, corners);
  // FSS takes precedence over volumes: an element of an FSS group gets an orientation and no
  // volume pair, even when a volume table was passed.
  if (QRNFSSMaterialList::isFssMaterialType(group.materialType)) {
    // This changes the mesh itself: an element without an orientation keeps the zero one after the
    // export.
    if (!element.hasFSSorientation())
      element.setFSSorientation(QRNReal3D(0.0, 0.0, 0.0));
    const Floats3 o = toFloats(element.getFSSorientation());
    SRF_SetPolygonFSSorientation(file, o.v);
  } else if (volumes) {
    // The element holds lookup keys for the table, while the record receives the id of the volume
    // found. Both sides must resolve, or the export stops.
    const QRNMeshBulk* front = volumes->getBulk(element.frontVolume);
    const QRNMeshBulk* back = volumes->getBulk(element.backVolume);
    if (!front || !back) {
      fail("An element names a volume that the volume table does not hold.");
      return false;
    }
    SRF_SetPolygonVolumes(file, front->id, back->id);
  }
  // The sign of the group number carries the double-face flag: a double-face element of group 5 is
  // written as -5. Groups of type 'F' and 'G' keep the positive number.
  const bool negate = element.isDoubleFace() && group.elementType != 'F' && group.elementType != 'G';
  if (!setGroup(negate ? -group.id : group.id))
    return false;
  if (!SRF_WriteRecord(file))
    return false;
  // Numbers start at 1 and follow the order of written polygons, counting after a successful
  // write. writeWedgeRecords refers to polygons by these numbers, so the meshes must be written
  // before the wedges.
  element.number = ++polygonCount;
  return true;
}

// Writes one wire segment. Unlike polygons, the group number is not negated, and the radius comes
// from the group, so all wires of a group share it.
bool Writer::writeSegmentRecord(const QRNMeshWire& wire, const QRNGroup& group, const QRNVolumeTable* volumes,
                                const Placement& placement)
{
  SRF_ResetRecord(file);
  if (!setGroup(group.id))
    return false;
  for (int i = 0; i < 2; ++i) {
    if (!wire.verts[i]) {
      fail("A wire has a missing vertex.");
      return false;
    }
    const Floats3 p = toFloats(placement.point(wire.verts[i]->coord()));
    SRF_SetSegmentVertex(file, i, p.v);
  }
  if (volumes) {
    const QRNMeshBulk* bulk = volumes->getBulk(wire.volume);
    if (!bulk) {
      fail("A wire names a volume that the volume table does not hold.");
      return false;
    }
    SRF_SetSegmentVolume(file, bulk->id);
  }
  SRF_SetSegmentRadius(file, static_cast<float>(group.wireRadius));
  return SRF_WriteRecord(file) != 0;
}

// Walks the linked element list and stops at the first failure. A null mesh counts as success,
// which lets callers pass a group's mesh without testing it.
bool Writer::writePolygons(QRNMesh2D* mesh, const QRNGroup& group, const QRNVolumeTable* volumes,
                           const Placement& placement)
{
  for (QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next)
    if (!writePolygonRecord(*e, group, volumes, placement))
      return false;
  return true;
}

bool Writer::writeSegments(QRNMesh1D* mesh, const QRNGroup& group, const QRNVolumeTable* volumes,
                           const Placement& placement)
{
  for (QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next)
    if (!writeSegmentRecord(*w, group, volumes, placement))
      return false;
  return true;
}

// Writes group meshes, then patch meshes, then edge meshes for 'P', then the meshes of references.
// This order fixes the polygon numbers. forEach cannot be left early, so each callback checks ok
// first and does nothing after a failure.
bool Writer::writeMeshes(const QRNVolumeTable* volumes)
{
  bool ok = true;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    if (!ok || !g || !letterMatches(g->elementType, letter))
      return;
    ok = writePolygons(g->getSurfaceMesh(), *g, volumes, Placement{});
    if (ok && letter == 'P')
      ok = writeSegments(g->getWireMesh(), *g, volumes, Placement{});
  });
  // A mesh shared by several patches (edges) is written once.
  std::set<QRNMesh2D*> patchMeshes;
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (!ok || !p || !p->mesh || !letterMatches(skin.getGroupType(p->getGroup()), letter))
      return;
    // The mesh is marked after the type test above, so a patch of another type does not block a
    // later patch that shares the mesh and qualifies.
    if (!patchMeshes.insert(p->mesh).second)
      return;
    const QRNGroup* group = skin.getGroup(p->getGroup());
    if (group)
      ok = writePolygons(p->mesh, *group, volumes, Placement{});
  });
  if (ok && letter == 'P') {
    std::set<QRNMesh1D*> edgeMeshes;
    skin.getEdgeList().forEach([&](QRNEdge* e) {
      // The insert is the last condition for the same reason: an edge whose group is not 'P' must
      // not claim a shared mesh.
      if (!ok || !e || !e->mesh || skin.getGroupType(e->group) != 'P' || !edgeMeshes.insert(e->mesh).second)
        return;
      if (const QRNGroup* group = skin.getGroup(e->group))
        ok = writeSegments(e->mesh, *group, volumes, Placement{});
    });
  }
  skin.getMeshRefList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* ref = dynamic_cast<QRNMeshRef*>(o);
    if (!ok || !ref)
      return;
    const Placement placement{ref};
    // Here the group comes from the mesh itself, and no set filters repeats: the same mesh under
    // two references has to be written twice, once at each placement.
    ref->patchMeshes.forEach([&](QRN::CompGeom::Utility::Object* m) {
      auto* mesh = dynamic_cast<QRNMesh2D*>(m);
      const QRNGroup* group = mesh ? mesh->getGroupPointer() : nullptr;
      if (ok && group && letterMatches(group->elementType, letter))
        ok = writePolygons(mesh, *group, volumes, placement);
    });
    if (!ok || letter != 'P')
      return;
    ref->edgeMeshes.forEach([&](QRN::CompGeom::Utility::Object* m) {
      auto* mesh = dynamic_cast<QRNMesh1D*>(m);
      const QRNGroup* group = mesh ? mesh->getGroupPointer() : nullptr;
      if (ok && group && group->elementType == 'P')
        ok = writeSegments(mesh, *group, volumes, placement);
    });
  });
  return ok;
}

// Returns the first cone in the list with an end that coincides with the given ellipse, or null
// when there is none or the object is not an ellipse. Either the lower or the upper end may match.
const QRNMeshCanonicalCone* findConeWithBase(ListImpl<QRN::CompGeom::Utility::Object*>& list,
                                             const QRNMeshCanonicalObj* object, double tol)
{
  const auto* ellipse = dynamic_cast<const QRNMeshCanonicalEllipse*>(object);
  if (!ellipse)
    return nullptr;
  const double sx = ellipse->getA(), sy = ellipse->getB();
  const QRNReal3D e = ellipse->getCenter();
  auto matches = [&](double a, double b, const QRNReal3D& c) {
    const QRNReal3D d = c - e;
    // The per-axis test is a cheap reject; the squared distance below decides. With tol 0.01, an
    // offset of (0.008, 0.008, 0) passes here but fails there, as 0.000128 exceeds 0.0001.
    if (std::fabs(d[0]) > tol || std::fabs(d[1]) > tol || std::fabs(d[2]) > tol)
      return false;
    if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] >= tol * tol)
      return false;
    // The semi-axes may match in swapped order, so a 2 by 1 ellipse fits a 1 by 2 cone end.
    return (std::fabs(a - sx) < tol && std::fabs(b - sy) < tol) ||
           (std::fabs(a - sy) < tol && std::fabs(b - sx) < tol);
  };
  const QRNMeshCanonicalCone* found = nullptr;
  list.forEach([&](QRN::CompGeom::Utility::Object* o) {
    const auto* cone = dynamic_cast<const QRNMeshCanonicalCone*>(o);
    if (found || !cone)
      return;
    double la = 0, lb = 0, ua = 0, ub = 0;
    QRNReal3D lc, uc;
    if (!cone->getPhysicalProperties(la, lb, lc, ua, ub, uc, false))
      return;
    if (matches(la, lb, lc) || matches(ua, ub, uc))
      found = cone;
  });
  return found;
}

// Writes one canonical object, choosing the record type from its class, the solver letter and its
// proportions. An object in a reference is transformed as a copy, leaving the original unchanged
// for other references and later exports.
bool Writer::writeCanonicalRecord(const QRNMeshCanonicalObj& original, const Placement& placement)
{
  // The placed copy is owned here, so every return frees it.
  std::unique_ptr<QRNMeshCanonicalObj> copy;
  const QRNMeshCanonicalObj* object = &original;
  if (placement.ref) {
    copy.reset(original.copy());
    if (!copy)
      return false;
    QRNMatrix3D rotation;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        rotation(r, c) = placement.ref->rotation[r][c];
    // Rotate before move, the same order as Placement::point, so that objects line up with the
    // meshes of the same reference.
    copy->rotate(rotation);
    copy->move(placement.ref->origin);
    object = copy.get();
  }
  SRF_ResetRecord(file);
  if (!setGroup(object->getGroup()))
    return false;
  if (const auto* cone = dynamic_cast<const QRNMeshCanonicalCone*>(object)) {
    const Floats3 lower = toFloats(cone->getCenter());
    const Floats3 z = toFloats(cone->getOrientation().column(2));
    const Floats3 x = toFloats(cone->getOrientation().column(0));
    // For 'G', lower and upper X semi-axes of 2 and 2 give an elliptical cylinder record, while 2
    // and 1 give a cone record. Other letters use the plain cylinder below.
    if (letter == 'G' && std::fabs(cone->getLowerA() - cone->getUpperA()) < kExact) {
      SRF_SetEllipticalCylinderLowerCenter(file, lower.v);
      SRF_SetEllipticalCylinderZdirection(file, z.v);
      SRF_SetEllipticalCylinderXdirection(file, x.v);
      SRF_SetEllipticalCylinderXsemiAxis(file, static_cast<float>(cone->getLowerA()));
      SRF_SetEllipticalCylinderYsemiAxis(file, static_cast<float>(cone->getLowerB()));
      SRF_SetEllipticalCylinderHeight(file, static_cast<float>(cone->getHeight()));
      SRF_SetEllipticalCylinderLowerTiltAngle(file, static_cast<float>(cone->getLowerTilt()));
      SRF_SetEllipticalCylinderUpperTiltAngle(file, static_cast<float>(cone->getUpperTilt()));
    } else if (letter == 'G') {
      SRF_SetConeLowerCenter(file, lower.v);
      SRF_SetConeZdirection(file, z.v);
      SRF_SetConeXdirection(file, x.v);
      SRF_SetConeLowerXsemiAxis(file, static_cast<float>(cone->getLowerA()));
      SRF_SetConeLowerYsemiAxis(file, static_cast<float>(cone->getLowerB()));
      SRF_SetConeUpperXsemiAxis(file, static_cast<float>(cone->getUpperA()));
      SRF_SetConeUpperYsemiAxis(file, static_cast<float>(cone->getUpperB()));
      SRF_SetConeHeight(file, static_cast<float>(cone->getHeight()));
      SRF_SetConeLowerTiltAngle(file, static_cast<float>(cone->getLowerTilt()));
      SRF_SetConeUpperTiltAngle(file, static_cast<float>(cone->getUpperTilt()));
    } else {
      // The plain cylinder record takes two end centres instead of a height: centre (0,0,1), axis
      // (0,0,1) and height 3 give an upper centre of (0,0,4).
      const Floats3 upper =
          toFloats(cone->getCenter() + cone->getOrientation().column(2) * cone->getHeight());
      SRF_SetCylinderLowerCenter(file, lower.v);
      SRF_SetCylinderUpperCenter(file, upper.v);
      SRF_SetCylinderRadius(file, static_cast<float>(cone->getLowerA()));
    }
  } else if (const auto* sphere = dynamic_cast<const QRNMeshCanonicalSphere*>(object)) {
    const Floats3 centre = toFloats(sphere->getCenter());
    if (sphere->isScatterer()) {
      SRF_SetScatterCenter(file, centre.v);
      SRF_SetScatterRadius(file, static_cast<float>(sphere->getRadius()));
      SRF_SetScatterEMRadius(file, static_cast<float>(sphere->getEMRadius()));
    } else {
      SRF_SetSphereCenter(file, centre.v);
      SRF_SetSphereRadius(file, static_cast<float>(sphere->getRadius()));
    }
  } else if (const auto* ellipse = dynamic_cast<const QRNMeshCanonicalEllipse*>(object)) {
    const Floats3 centre = toFloats(ellipse->getCenter());
    const Floats3 normal = toFloats(ellipse->getOrientation().column(2));
    // Equal semi-axes make a disk, which needs no X direction. Any other ellipse is expressed as
    // an elliptical cylinder of zero height and zero tilt.
    if (std::fabs(ellipse->getA() - ellipse->getB()) < kExact) {
      SRF_SetDiskCenter(file, centre.v);
      SRF_SetDiskNormal(file, normal.v);
      SRF_SetDiskRadius(file, static_cast<float>(ellipse->getA()));
    } else {
      const Floats3 x = toFloats(ellipse->getOrientation().column(0));
      SRF_SetEllipticalCylinderLowerCenter(file, centre.v);
      SRF_SetEllipticalCylinderZdirection(file, normal.v);
      SRF_SetEllipticalCylinderXdirection(file, x.v);
      SRF_SetEllipticalCylinderXsemiAxis(file, static_cast<float>(ellipse->getA()));
      SRF_SetEllipticalCylinderYsemiAxis(file, static_cast<float>(ellipse->getB()));
      SRF_SetEllipticalCylinderHeight(file, 0.0f);
      SRF_SetEllipticalCylinderLowerTiltAngle(file, 0.0f);
      SRF_SetEllipticalCylinderUpperTiltAngle(file, 0.0f);
    }
  } else if (const auto* nurbs = dynamic_cast<const QRNMeshCanonicalNURBSSurface*>(object)) {
    writeNurbs(*nurbs);
  } else {
    // An object of no known class fails the export; the reset drops the group number already set.
    SRF_ResetRecord(file);
    return false;
  }
  return SRF_WriteRecord(file) != 0;
}

// Fills the pending record only; writeCanonicalRecord has set the group and writes the record
// afterwards. The counts are set ahead of the arrays they describe.
void Writer::writeNurbs(const QRNMeshCanonicalNURBSSurface& nurbs)
{
  const int loops = nurbs.getNumLoops();
  const int total = nurbs.getNumLoopPoints();
  SRF_SetNurbsNumUknots(file, nurbs.getNumUKnots());
  SRF_SetNurbsNumVknots(file, nurbs.getNumVKnots());
  SRF_SetNurbsNumUcontrolPoints(file, nurbs.getNU());
  SRF_SetNurbsNumVcontrolPoints(file, nurbs.getNV());
  SRF_SetNurbsNumBounds(file, loops);
  SRF_SetNurbsNumPoints(file, total);
  SRF_SetNurbsHoleOrigin(file, nurbs.getOuterFlag());
  const std::vector<double>& u = nurbs.getUKnots();
  const std::vector<double>& v = nurbs.getVKnots();
  for (std::size_t i = 0; i < u.size(); ++i)
    SRF_SetNurbsUKnot(file, static_cast<int>(i), static_cast<float>(u[i]));
  for (std::size_t i = 0; i < v.size(); ++i)
    SRF_SetNurbsVKnot(file, static_cast<int>(i), static_cast<float>(v[i]));
  for (int i = 0; i < nurbs.getNU(); ++i)
    for (int j = 0; j < nurbs.getNV(); ++j) {
      const Floats3 p = toFloats(nurbs.getNet()(i, j));
      SRF_SetNurbsControlPoint(file, i, j, p.v);
      SRF_SetNurbsWeight(file, i, j, static_cast<float>(nurbs.getWeights()(i, j)));
    }
  // With a null size pointer the range has length 0 and the vector stays empty, so no null pointer
  // is read.
  std::vector<int> sizes(nurbs.getLoopSizes(), nurbs.getLoopSizes() + (nurbs.getLoopSizes() ? loops : 0));
  std::vector<float> points;
  if (const double* uv = nurbs.getLoopPoints())
    for (int i = 0; i < 2 * total; ++i)
      points.push_back(static_cast<float>(uv[i]));
  SRF_SetNurbsBoundaryDimensions(file, sizes.data());
  SRF_SetNurbsAllBoundaryPoints(file, points.data());
}

// Writes the skin's own canonical objects, then those of references. The group type must equal the
// letter exactly, and the object must be valid for that letter.
bool Writer::writeCanonicalObjects()
{
  bool ok = true;
  auto accepted = [&](const QRNMeshCanonicalObj* object) {
    return object && skin.getGroupType(object->getGroup()) == letter && object->isValid(letter);
  };
  ListImpl<QRN::CompGeom::Utility::Object*>& own = skin.getCanonicalObjList();
  own.forEach([&](QRN::CompGeom::Utility::Object* o) {
    const auto* object = dynamic_cast<const QRNMeshCanonicalObj*>(o);
    if (!ok || !accepted(object))
      return;
    // A cone's base cap is part of the cone record.
    if (letter == 'G' && findConeWithBase(own, object, skin.getMeshTolerance()))
      return;
    ok = writeCanonicalRecord(*object, Placement{});
  });
  skin.getMeshRefList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* ref = dynamic_cast<QRNMeshRef*>(o);
    if (!ok || !ref)
      return;
    ref->canonicalObjects.forEach([&](QRN::CompGeom::Utility::Object* c) {
      const auto* object = dynamic_cast<const QRNMeshCanonicalObj*>(c);
      if (ok && accepted(object))
        ok = writeCanonicalRecord(*object, Placement{ref});
    });
  });
  return ok;
}

// Writes a material record per matching group, then the macro groups, then a material record per
// volume. With fssForm false, FSS groups also get the ordinary prefix form.
bool Writer::writeMaterials(const std::vector<QRNMeshBulk*>& bulks, bool fssForm)
{
  const std::string prefix = materialPrefix();
  std::map<std::string, std::set<int>> macroGroups;
  bool ok = true;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    if (!ok || !g)
      return;
    const AttributeImpl& attributes = g->attributeSet();
    const auto found = attributes.find("MacroGroup");
    // Collected before the letter test, so a macro group lists its members of every type. The map
    // and set sort and remove duplicates: ids 7 and 3 under one name come out as 3, 7.
    if (found != attributes.end())
      macroGroups[AttributeImpl::getString(found->second)].insert(g->id);
    if (!letterMatches(g->elementType, letter))
      return;
    SRF_ResetRecord(file);
    // The && chain keeps the record from being written once the group number or the name is
    // refused.
    ok = setGroup(g->id) && SRF_SetGroupMaterialName(file, (fssForm ? groupMaterialReference(*g, prefix) : prefix + g->material).c_str()) &&
         SRF_WriteRecord(file);
  });
  for (const auto& macro : macroGroups) {
    if (!ok)
      break;
    const std::vector<int> groups(macro.second.begin(), macro.second.end());
    SRF_ResetRecord(file);
    ok = SRF_SetMacroGroupGroups(file, static_cast<int>(groups.size()), groups.data()) &&
         SRF_SetMacroGroupName(file, macro.first.c_str()) && SRF_WriteRecord(file);
  }
  for (const QRNMeshBulk* bulk : bulks) {
    if (!ok)
      break;
    SRF_ResetRecord(file);
    ok = setGroup(bulk->id) && SRF_SetVolumeMaterialName(file, (prefix + bulk->material.name).c_str()) &&
         SRF_WriteRecord(file);
  }
  return ok;
}

// Writes boundary edges and wedges alike. End points go through point() and normals through
// direction(), so a reference's origin does not affect the normals.
bool Writer::writeWedgeRecords(const std::vector<QRNMeshWedge>& wedges, bool withAdjacency, const Placement& placement)
{
  for (const QRNMeshWedge& w : wedges) {
    SRF_ResetRecord(file);
    if (!setGroup(w.group) || !setGroup(w.adjacentGroup, true))
      return false;
    const Floats3 first = toFloats(placement.point(w.first));
    const Floats3 second = toFloats(placement.point(w.second));
    const Floats3 left = toFloats(placement.direction(w.normal));
    const Floats3 right = toFloats(placement.direction(w.adjacentNormal));
    SRF_SetEWFirstVert(file, first.v);
    SRF_SetEWSecondVert(file, second.v);
    SRF_SetEWLeftNormal(file, left.v);
    SRF_SetEWRightNormal(file, right.v);
    if (withAdjacency) {
      // An edge refers to one polygon and a wedge to two. If an element pointer is missing, the
      // reference is left out but the record is still written.
      if (w.isEdge()) {
        if (w.element)
          SRF_SetEdgeAdjacentPolygon(file, w.element->number);
      } else if (w.element && w.adjacentElement) {
        SRF_SetWedgeLeftAdjacentPolygon(file, w.element->number);
        SRF_SetWedgeRightAdjacentPolygon(file, w.adjacentElement->number);
      }
    }
    if (!SRF_WriteRecord(file))
      return false;
  }
  return true;
}

// Requires writeMeshes to have run, because for 'G' the records refer to polygon numbers assigned
// there. Vertex records are also limited to 'G'.
bool Writer::writeEdgesAndWedges()
{
  const bool adjacency = letter == 'G';
  if (!writeWedgeRecords(skin.getMeshBoundaryEdges(), adjacency, Placement{}) ||
      !writeWedgeRecords(skin.getMeshWedges(), adjacency, Placement{}))
    return false;
  if (letter == 'G')
    for (const QRNMeshVertex* vertex : skin.getMeshVertexes()) {
      if (!vertex || !vertex->vertex)
        continue;
      SRF_ResetRecord(file);
      if (!setGroup(vertex->group))
        return false;
      const Floats3 p = toFloats(vertex->vertex->getPosition());
      SRF_SetScattVertexPosition(file, p.v);
      // The setter takes a pointer and a count, so the values are copied into contiguous storage
      // first.
      const std::vector<int> adjacent(vertex->values.begin(), vertex->values.end());
      SRF_SetScattVertexAdjacent(file, static_cast<int>(adjacent.size()), adjacent.data());
      if (!SRF_WriteRecord(file))
        return false;
    }
  bool ok = true;
  skin.getMeshRefList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* ref = dynamic_cast<QRNMeshRef*>(o);
    if (ok && ref)
      ok = writeWedgeRecords(ref->wedges[0], adjacency, Placement{ref}) &&
           writeWedgeRecords(ref->wedges[1], adjacency, Placement{ref});
  });
  return ok;
}

}  // namespace SrfMesh

// Runs the whole export: tolerance, meshes, canonical objects, materials, then the optional parts.
// Each step is guarded by ok, so the first failure skips the rest and still reaches finish(),
// which discards the partial file.
bool QRNSkinReader::saveMeshSRF(const char* path, char solverLetter, const char* name, bool withVolumes,
                                bool withWedges)
{
  noteCall({"saveMeshSRF", path ? path : "", std::string(1, solverLetter), name ? name : "",
            withVolumes ? "1" : "0", withWedges ? "1" : "0"});
  // Refused before any file is opened, so an existing target stays untouched when there is nothing
  // to export.
  if (!skin || !path || !*path || skin->SRFMeshIsEmpty(solverLetter))
    return false;
  const std::vector<QRNMeshBulk*> bulks = SrfMesh::exportedBulks(*skin, withVolumes);
  // A null table makes the polygon and segment writers leave out volume numbers, which matches a
  // file without volume material records.
  const QRNVolumeTable* volumes = bulks.empty() ? nullptr : &skin->getVolumeTable();
  SrfMesh::PartFile out(path);
  SRF_File* file = out.get();
  if (!file)
    return false;
  SrfMesh::Writer writer(*skin, file, solverLetter);
  bool ok = SRF_SetTolerance(file, static_cast<float>(skin->getMeshTolerance())) && SRF_WriteRecord(file);
  ok = ok && writer.writeMeshes(volumes);
  ok = ok && writer.writeCanonicalObjects();
  ok = ok && writer.writeMaterials(bulks);
  if (solverLetter == 'P' || solverLetter == 'G' || withWedges)
    ok = ok && writer.writeEdgesAndWedges();
  const std::string target = name ? name : "";
  // Junctions and hinges are written when no name is given, whatever the letter, or for "VIRAF"
  // with letter 'P'. Any other name leaves them out.
  if (target.empty() || (target == "VIRAF" && solverLetter == 'P'))
    ok = ok && writer.writeJunctions() && writer.writeHinges();
  return out.finish(ok, writer.failure());
}
