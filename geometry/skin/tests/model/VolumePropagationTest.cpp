// The volume flood fill as it was before its faster walk, kept here as the
// reference: the faces each face's boundary continues on (every coordinate,
// the tolerance and the normal read up front) and the fill that counted
// materials face by face and compared every face with the shell's extreme
// face in full. The library's answers must be the same on the volume
// benchmark's sphere in a box and on small meshes with ground sides,
// non-manifold sides, materials and free sides.

#include "FaceMeshFixture.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshFaces.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

QRNReal3D at(const QRNMeshElem* e, int i)
{
  const int n = e->numVerts;
  const QRNMeshVert* v = e->verts[((i % n) + n) % n];
  return v ? v->coord() : QRNReal3D();
}

void referenceAdjacent(const QRNMeshElemFace& face, std::vector<QRNMeshElemFace>& out, bool ground,
                       double groundHeight)
{
  QRNMeshElem* element = face.getElement();
  const bool side = face.getSide();
  const double mt = element->getParameters() ? element->getParameters()->meshTolerance : 1e-5;
  const QRNReal3D normal = face.getNormal();
  for (int i = 0; i < element->numVerts; ++i) {
    const QRNReal3D r = at(element, i), s = at(element, i + 1);
    const bool onGround = ground && r.z < groundHeight + mt && s.z < groundHeight + mt;
    const QRNMeshAdjElem* list = element->adjacent[i];
    if (!list) {
      if (!onGround)
        out.push_back(face.getOppositeFace());
      continue;
    }
    const QRNMeshVert* vr = element->verts[i];
    const QRNMeshVert* vs = element->verts[(i + 1) % element->numVerts];
    if (!list->next) {
      QRNMeshElem* q = list->elem;
      if (!q)
        continue;
      for (int j = 0; j < q->numVerts; ++j) {
        const QRNMeshVert* prev = q->verts[(j + q->numVerts - 1) % q->numVerts];
        const QRNMeshVert* cur = q->verts[j];
        QRNMeshElemFace candidate;
        if (prev == vs && cur == vr)
          candidate = QRNMeshElemFace(q, side);
        else if (prev == vr && cur == vs)
          candidate = QRNMeshElemFace(q, !side);
        else
          continue;
        if (!onGround || normal.dot(at(q, j + 1) - at(element, i + 2)) > 0.0)
          out.push_back(candidate);
      }
      continue;
    }
    QRNReal3D d = s - r;
    const double length = d.norm();
    d = length > 1e-16 ? d / length : QRNReal3D();
    if (!side)
      d = -d;
    const QRNReal3D b = normal.cross(d);
    QRNMeshElemFace best = face.getOppositeFace();
    double bestAngle = 2.0 * M_PI;
    for (const QRNMeshAdjElem* a = list; a; a = a->next) {
      QRNMeshElem* q = a->elem;
      if (!q)
        continue;
      int k = 0;
      while (k < q->numVerts && (q->verts[k] == vr || q->verts[k] == vs))
        ++k;
      if (k == q->numVerts)
        continue;
      const QRNReal3D v = at(q, k) - r;
      if (std::fabs(v.dot(normal)) <= 1e-16 && std::fabs(v.dot(b)) <= 1e-16)
        continue;
      double angle = std::atan2(v.dot(normal), v.dot(b));
      if (angle < 0.0)
        angle += 2.0 * M_PI;
      if (angle < bestAngle) {
        bestAngle = angle;
        best = QRNMeshElemFace(q, v.cross(q->getNormal()).dot(d) < 0.0);
      }
    }
    if (!onGround || bestAngle < M_PI)
      out.push_back(best);
  }
}

// What the fill leaves behind for one volume it made.
struct Filled
{
  std::string material;
  QRNMeshElemFace extreme;
  unsigned faces = 0;
};

struct ReferenceVolume
{
  std::string material = "Free Space";
  bool shell = false;
};

// The fill over the faces in order, every face counted and compared on its
// own; `volumes` is the table's state when the fill starts (identifier and
// material). Element identifiers are rewritten as the library does.
std::map<int, Filled> referenceFill(const std::vector<QRNMeshElemFace>& faces, std::map<int, ReferenceVolume> volumes,
                                    bool ground, double groundHeight)
{
  std::map<int, Filled> made;
  std::vector<QRNMeshElemFace> stack, adjacent;
  for (const QRNMeshElemFace& start : faces) {
    const auto current = volumes.find(start.getVolumeId());
    if (current != volumes.end() && current->second.shell)
      continue;
    const int n = volumes.empty() ? 0 : volumes.rbegin()->first + 1;
    volumes[n].shell = true;
    Filled& shell = made[n];
    std::vector<std::pair<std::string, long>> tally;
    stack.assign(1, start);
    while (!stack.empty()) {
      const QRNMeshElemFace g = stack.back();
      stack.pop_back();
      if (g.getVolumeId() == n)
        continue;
      adjacent.clear();
      referenceAdjacent(g, adjacent, ground, groundHeight);
      for (const QRNMeshElemFace& a : adjacent)
        if (a.getVolumeId() != n)
          stack.push_back(a);
      const auto old = volumes.find(g.getVolumeId());
      const std::string name = old != volumes.end() ? old->second.material : "Free Space";
      auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& t) { return t.first == name; });
      if (it == tally.end())
        tally.emplace_back(name, 1);
      else
        ++it->second;
      g.setVolumeId(n);
      if (shell.faces == 0 || g.compare(shell.extreme))
        shell.extreme = g;
      ++shell.faces;
    }
    const std::pair<std::string, long>* top = nullptr;
    for (const auto& t : tally)
      if (!top || t.second > top->second)
        top = &t;
    if (top)
      volumes[n].material = shell.material = top->first;
  }
  return made;
}

// The fixture's triangles as one patch mesh of a fresh skin (as the volume
// benchmark builds it).
struct Meshed
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  std::vector<QRNMeshElem*> elems;

  Meshed(const FaceMesh& source, bool ground)
  {
    skin.setGroundFlag(ground);
    elems = meshIntoPatch(skin, source, &patch);
  }
  // Both sides of each element in the mesh's order, as the fill takes them.
  std::vector<QRNMeshElemFace> faces() const
  {
    std::vector<QRNMeshElemFace> out;
    for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
      out.emplace_back(e, true);
      out.emplace_back(e, false);
    }
    return out;
  }
};

struct Case
{
  const char* name;
  std::function<void(FaceMesh&)> build;
  bool ground = false;
  // Materials of the identifiers the mesh starts with.
  std::map<int, std::string> materials;
};

std::vector<Case> cases()
{
  return {
      {"benchmark sphere in a box",
       [](FaceMesh& m) {
         m.sphere(QRNReal3D(0, 0, 0), 1.0, 224, 224);
         m.box(QRNReal3D(-2, -2, -2), QRNReal3D(2, 2, 2));
       }},
      {"two spheres of materials in a box",
       [](FaceMesh& m) {
         m.sphere(QRNReal3D(-0.6, 0, 0), 0.5, 8, 10, 2, 1);
         m.sphere(QRNReal3D(0.7, 0.1, 0), 0.4, 7, 9, 3, 1);
         m.box(QRNReal3D(-2, -2, -2), QRNReal3D(2, 2, 2), 4, 1);
       },
       false,
       {{1, "glass"}, {2, "water"}, {3, "water"}, {4, "air"}}},
      // A box on the ground and a fin of three triangles on one side of a
      // square, the fin and a flap making the square's side non-manifold.
      {"ground sides and non-manifold sides",
       [](FaceMesh& m) {
         m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1), 1, 0);
         const int k = static_cast<int>(m.verts.size());
         m.vertex(2, 0, 0);
         m.vertex(3, 0, 0);
         m.vertex(2.5, 1, 0);
         m.vertex(2.5, -1, 0);
         m.vertex(2.5, -0.5, 1);
         m.vertex(2.5, 0.3, -0.4);
         m.element({k, k + 1, k + 2});
         m.element({k + 1, k, k + 3});
         m.element({k + 1, k, k + 4});
         m.element({k, k + 1, k + 5});
       },
       true,
       {{1, "copper"}}},
  };
}

} // namespace

TEST(VolumePropagation, AdjacentFacesAsBefore)
{
  for (const Case& c : cases()) {
    for (const bool ground : {false, true}) {
      FaceMesh source;
      c.build(source);
      Meshed m(source, ground);
      std::vector<QRNMeshElemFace> mine, theirs;
      for (const QRNMeshElemFace& f : m.faces()) {
        for (const double height : {0.0, 1e-6, -2.0}) {
          mine.clear();
          theirs.clear();
          f.getAdjacentFaces(mine, ground, height);
          referenceAdjacent(f, theirs, ground, height);
          ASSERT_EQ(mine, theirs) << c.name << " ground " << ground << " height " << height;
        }
      }
    }
  }
}

TEST(VolumePropagation, VolumesMaterialsAndExtremeFacesAsBefore)
{
  for (const Case& c : cases()) {
    FaceMesh source;
    c.build(source);
    Meshed mine(source, c.ground), theirs(source, c.ground);
    // The table's records when the fill starts: 0 and every identifier
    // the elements and the patch name.
    std::map<int, ReferenceVolume> start{{0, {}}};
    for (QRNMeshElem* e : theirs.elems)
      for (int id : {e->frontVolume, e->backVolume})
        start[id];
    start[theirs.patch->frontVolume];
    start[theirs.patch->backVolume];
    for (const auto& [id, name] : c.materials) {
      mine.skin.getVolumeTable().addMissingVolumes(&mine.skin);
      mine.skin.getVolumeTable().setMaterial(id, QRNMaterialInfo(name, "dielectric"));
      start[id].material = name;
    }
    const std::map<int, Filled> expected = referenceFill(theirs.faces(), start, c.ground, 0.0);
    ASSERT_TRUE(mine.skin.getVolumeTable().reconstructVolumes(&mine.skin, false)) << c.name;
    for (std::size_t k = 0; k < mine.elems.size(); ++k) {
      ASSERT_EQ(mine.elems[k]->frontVolume, theirs.elems[k]->frontVolume) << c.name << " element " << k;
      ASSERT_EQ(mine.elems[k]->backVolume, theirs.elems[k]->backVolume) << c.name << " element " << k;
    }
    const auto& volumes = mine.skin.getVolumeTable().getVolumes();
    for (const auto& [id, filled] : expected) {
      const auto it = volumes.find(id);
      ASSERT_NE(it, volumes.end()) << c.name << " volume " << id;
      ASSERT_NE(it->second.shell, nullptr) << c.name << " volume " << id;
      EXPECT_EQ(it->second.shell->faces.count(), filled.faces) << c.name << " volume " << id;
      // Compared through the element's place in the mesh.
      const auto place = [](const std::vector<QRNMeshElem*>& elems, const QRNMeshElemFace& f) {
        return std::make_pair(std::find(elems.begin(), elems.end(), f.getElement()) - elems.begin(), f.getSide());
      };
      EXPECT_EQ(place(mine.elems, it->second.shell->extremeFace), place(theirs.elems, filled.extreme))
          << c.name << " volume " << id;
      if (!it->second.shell->external)
        EXPECT_EQ(mine.skin.getVolumeTable().getMaterial(id).name, filled.material) << c.name << " volume " << id;
    }
    mine.skin.getVolumeTable().clearShells();
  }
}
