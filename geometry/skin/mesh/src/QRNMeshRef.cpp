/*
 * Keeps one placed set of meshes together and applies drawing, visibility, selection and refresh
 * to the whole of it. Patch meshes, edge meshes and canonical objects sit in three lists of base
 * pointers, which the forEach helpers downcast before handing each entry to a small lambda. Points
 * stay in model coordinates and reach space through transformModelPointToSpace, which canonical
 * objects also use. setRotationMatrix keeps the angles and the matrix in step, since saving writes
 * the angles while the transform reads the matrix.
 */
#include <SkinForge/QRNMeshRef.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRefAngles.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/QRNPainter.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

PainterHook QRNMeshRef::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::MeshRef};

namespace {


void refreshPaint(QRNPaintSetting* object)
{
  if (object && object->getDisplayData())
    object->getDisplayData()->refresh();
}

}  // namespace

QRNMeshRef::QRNMeshRef(QRNSkinParameters* parameters, Type kind)
    : QRNMeshObject(parameters, kind), vertexMesh(new QRNMesh(parameters, MESH, 0, nullptr))
{
}

QRNMeshRef::QRNMeshRef(QRNSkinParameters* parameters, Type kind, const QRNReal3D& point, double a, double b,
                       double c)
    : QRNMeshRef(parameters, kind)
{
  origin = point;
  setRotationMatrix(a, b, c);
}

QRNMeshRef::~QRNMeshRef()
{
  bool bad = false;
  // Each list holds one kind; anything else there was never ours to delete.
  auto release = [&bad](ListImpl<QRN::CompGeom::Utility::Object*>& list, auto* kind) {
    using Kind = std::remove_pointer_t<decltype(kind)>;
    // Deletes through the concrete type that dynamic_cast finds. An entry of another kind, or a
    // null one, is left alone and only raises the flag, so one odd entry does not stop the rest
    // from being freed.
    list.forEach([&bad](QRN::CompGeom::Utility::Object* o) {
      if (auto* typed = dynamic_cast<Kind*>(o))
        delete typed;
      else
        bad = true;
    });
    list.clear();
  };
  release(patchMeshes, static_cast<QRNMesh2D*>(nullptr));
  release(canonicalObjects, static_cast<QRNMeshCanonicalObj*>(nullptr));
  release(edgeMeshes, static_cast<QRNMesh1D*>(nullptr));
  // Wedges are only emptied here, not deleted as the entries of the three lists above are.
  wedges[0].clear();
  wedges[1].clear();
  // The vertex mesh goes after the patch and edge meshes. The constructor always allocates it, so
  // a null here counts as a bad pointer too.
  if (vertexMesh) {
    vertexMesh->clear();
    delete vertexMesh;
  } else {
    bad = true;
  }
  if (bad)
    SkinContext::Message("Bad pointers detected while deallocating!", SkinContext::Error);
}

void QRNMeshRef::draw()
{
  // With no painter installed the hook tests false and drawing does nothing.
  if (painter)
    painter->draw(this);
}

void QRNMeshRef::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

void QRNMeshRef::setRotationMatrix(double a, double b, double c)
{
  angles[0] = a;
  angles[1] = b;
  angles[2] = c;
  // The matrix is derived from the angles just stored. Changing either one elsewhere would make
  // saved files disagree with what is shown.
  const QRNMatrix3D r = QRN::CompGeom::Mesher::rotationMatrix(a, b, c);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      rotation[i][j] = r(i, j);
}

void QRNMeshRef::rotAntennaFromMatrix(double& thetaZ, double& phiZ, double& thetaX, double& phiX) const
{
  const QRNMatrix3D r(rotation[0][0], rotation[0][1], rotation[0][2], rotation[1][0], rotation[1][1], rotation[1][2],
                      rotation[2][0], rotation[2][1], rotation[2][2]);
  QRNMath::anglesFromRotation(r, thetaZ, phiZ, thetaX, phiX);
}

// Rotates first, then shifts by the origin. With origin (1,2,3) and rotation rows (0,-1,0),
// (1,0,0), (0,0,1), the model point (1,0,0) turns into (0,1,0) and lands at (1,3,3).
QRNReal3D QRNMeshRef::transformModelPointToSpace(const QRNReal3D& p) const
{
  const double (*r)[3] = rotation;
  return QRNReal3D(origin.x + r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
                   origin.y + r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
                   origin.z + r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z);
}

void QRNMeshRef::saveMeshRef(std::FILE* file) const
{
  if (!file)
    return;
  // Thirty significant digits are more than the 17 a double needs to survive a round trip through
  // text.
  std::fprintf(file, "M: (%.30g,%.30g,%.30g),(%.30g,%.30g,%.30g)\n", origin.x, origin.y, origin.z, angles[0],
               angles[1], angles[2]);
  // The count comes before the pairs, so a reader knows how many lines belong to the group map.
  std::fprintf(file, "\t%d\n", static_cast<int>(groupMap.size()));
  for (const auto& entry : groupMap)
    std::fprintf(file, "\t%d,%d\n", entry.first, entry.second);
  writeAttributes(file);
}

namespace {

template <typename T>
bool appendUnique(std::vector<T>& list, const T& item, const char* refusal)
{
  // Names are the key: the first item with a name stays, and a later one is reported and dropped.
  // The scan is linear.
  if (std::any_of(list.begin(), list.end(), [&](const T& x) { return x.name == item.name; })) {
    SkinContext::Message(refusal, SkinContext::Error);
    return false;
  }
  list.push_back(item);
  return true;
}

template <typename T>
T copyNamed(const std::vector<T>& list, const std::string& name)
{
  for (const T& x : list)
    if (x.name == name)
      return x;
  // A name that is not found gives a default-constructed item, not an error, so callers of getPort
  // and getLoad must tell the two apart themselves.
  return T();
}

}  // namespace

void QRNMeshRef::addPort(QRNPort& port)
{
  appendUnique(ports, port, "A port with the same name already exist in this antenna");
}

void QRNMeshRef::addLoad(QRNLoad& load)
{
  appendUnique(loads, load, "A load with the same name already exist in this antenna");
}

QRNPort QRNMeshRef::getPort(const std::string& name) const
{
  return copyNamed(ports, name);
}

QRNLoad QRNMeshRef::getLoad(const std::string& name) const
{
  return copyNamed(loads, name);
}

namespace {

template <typename F>
void forEachMesh2D(const ListImpl<QRN::CompGeom::Utility::Object*>& list, F f)
{
  // Entries of another type, and null ones, fail the cast and are skipped silently, so the
  // callback can use its pointer without a test.
  list.forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* m = dynamic_cast<QRNMesh2D*>(o))
      f(m);
  });
}

template <typename F>
void forEachMesh1D(const ListImpl<QRN::CompGeom::Utility::Object*>& list, F f)
{
  list.forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* m = dynamic_cast<QRNMesh1D*>(o))
      f(m);
  });
}

template <typename F>
void forEachCanonical(const ListImpl<QRN::CompGeom::Utility::Object*>& list, F f)
{
  list.forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* c = dynamic_cast<QRNMeshCanonicalObj*>(o))
      f(c);
  });
}

}  // namespace

void QRNMeshRef::allVisible()
{
  forEachMesh2D(patchMeshes, [](QRNMesh2D* m) { m->allVisible(); });
  forEachMesh1D(edgeMeshes, [](QRNMesh1D* m) { m->allVisible(); });
  forEachCanonical(canonicalObjects, [](QRNMeshCanonicalObj* c) { c->setVisible(true); });
}

bool QRNMeshRef::setVisible(bool visible)
{
  // Elements are drawn through their own cells, so each cell is refreshed in turn; wires have one
  // refresh for their whole mesh, made after the last wire is set.
  forEachMesh2D(patchMeshes, [visible](QRNMesh2D* m) {
    for (QRNMeshElem* e = m->firstElement; e; e = e->next) {
      e->setVisible(visible);
      if (e->cell)
        e->cell->Refresh(true);
    }
  });
  forEachMesh1D(edgeMeshes, [visible](QRNMesh1D* m) {
    for (QRNMeshWire* w = m->firstWire; w; w = w->next)
      w->setVisible(visible);
    refreshPaint(m);
  });
  forEachCanonical(canonicalObjects, [visible](QRNMeshCanonicalObj* c) { c->setVisible(visible); });
  return true;
}

// Returns pointers to the items whose selected flag is set, still owned by their meshes. Only the
// cells of those elements are refreshed, while each edge mesh is refreshed whether or not it held
// a selected wire.
std::list<QRNObject*> QRNMeshRef::unSelected()
{
  std::list<QRNObject*> out;
  forEachMesh2D(patchMeshes, [&out](QRNMesh2D* m) {
    for (QRNMeshElem* e = m->firstElement; e; e = e->next) {
      if (e->isSelected()) {
        out.push_back(e);
        if (e->cell)
          e->cell->Refresh(true);
      }
    }
  });
  forEachMesh1D(edgeMeshes, [&out](QRNMesh1D* m) {
    for (QRNMeshWire* w = m->firstWire; w; w = w->next)
      if (w->isSelected())
        out.push_back(w);
    refreshPaint(m);
  });
  forEachCanonical(canonicalObjects, [&out](QRNMeshCanonicalObj* c) {
    if (c->isSelected())
      out.push_back(c);
  });
  return out;
}

int QRNMeshRef::addToVector(int group, std::vector<QRNMeshWire*>& wires, std::vector<QRNMeshElem*>& elements)
{
  forEachMesh1D(edgeMeshes, [&](QRNMesh1D* m) {
    const int g = m->getGroup();
    // Group 0 belongs to every request: asking for group 3 takes meshes of groups 3 and 0 but not
    // 5, while asking for 0 takes only group 0. Results are appended, so whatever the vectors held
    // before stays.
    if (g == group || g == 0)
      for (QRNMeshWire* w = m->firstWire; w; w = w->next)
        wires.push_back(w);
  });
  forEachMesh2D(patchMeshes, [&](QRNMesh2D* m) {
    const int g = m->getGroup();
    if (g == group || g == 0)
      for (QRNMeshElem* e = m->firstElement; e; e = e->next)
        elements.push_back(e);
  });
  return 1;
}

void QRNMeshRef::cachingRefresh()
{
  forEachMesh1D(edgeMeshes, [](QRNMesh1D* m) { refreshPaint(m); });
  forEachMesh2D(patchMeshes, [](QRNMesh2D* m) { refreshPaint(m); });
  forEachCanonical(canonicalObjects, [](QRNMeshCanonicalObj* c) { refreshPaint(c); });
}

// A canonical object (model/) placed by the reference that holds it: kept
// beside the placement it reads.
QRNReal3D QRNMeshCanonicalObj::placed(const QRNReal3D& point) const
{
  // A point already in world coordinates must not be transformed twice, and without a reference
  // there is no placement to apply.
  if (world || !meshRef)
    return point;
  return meshRef->transformModelPointToSpace(point);
}
