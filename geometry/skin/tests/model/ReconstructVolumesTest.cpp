// Volumes rebuilt from a skin's surface mesh, and the normals set from them.

#include "FaceMeshFixture.h"
#include "MessageRecorder.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNormalsManager.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

// One patch whose mesh holds the fixture's triangles, with coincident
// vertices merged, repeated triangles dropped and sides linked.
struct MeshedSkin
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  QRNMesh2D* mesh = nullptr;
  // Keeps the order in which the source mesh was filled, repeats left out. With several shapes in
  // one mesh, elems[0] therefore comes from the first shape added and elems.back() from the last.
  std::vector<QRNMeshElem*> elems;

  explicit MeshedSkin(const FaceMesh& source, bool ground = false)
  {
    skin.setGroundFlag(ground);
    patch = skin.insPatch();
    skin.insertNewEntitiesWithoutComputation();
    skin.clearTempList();
    patch->mesh = mesh = new QRNMesh2D(patch);
    // Vertices merge only when all three coordinates compare equal; there is no tolerance, so
    // shapes that should touch must be given exactly the same corner values.
    std::map<std::array<double, 3>, QRNMeshVert*> merged;
    std::set<std::array<QRNMeshVert*, 3>> seen;
    auto vert = [&](const QRNMeshVert* v) {
      const QRNReal3D p = v->coord();
      // A position met for the first time gets a null entry here; the reference lets the insertion
      // below fill that entry in place.
      QRNMeshVert*& m = merged[{p.x, p.y, p.z}];
      if (!m)
        m = mesh->insVert(p, false);
      return m;
    };
    for (const auto& e : source.elems) {
      std::array<QRNMeshVert*, 3> t = {vert(e->verts[0]), vert(e->verts[1]), vert(e->verts[2])};
      // The sorted copy is the same for any starting corner and either winding, so two triangles
      // on the same three vertices count as one and the first met decides the winding. The
      // unsorted t is what gets inserted.
      std::array<QRNMeshVert*, 3> key = t;
      std::sort(key.begin(), key.end());
      if (!seen.insert(key).second)
        continue;
      QRNMeshElem* made = mesh->insTri(t[0], t[1], t[2]);
      made->frontVolume = e->frontVolume;
      made->backVolume = e->backVolume;
      elems.push_back(made);
    }
    // Every ordered pair is visited, so a link is made from a to b and, on another pass, from b to
    // a. A triangle pair that meets at an edge shared by more than two triangles is linked in the
    // same way, giving one side several neighbours.
    for (QRNMeshElem* a : elems)
      for (QRNMeshElem* b : elems)
        for (int i = 0; a != b && i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            // Side i runs from vertex i to the next one, wrapping round: side 2 goes from vertex 2
            // back to vertex 0.
            const QRNMeshVert *r = a->verts[i], *s = a->verts[(i + 1) % 3];
            const QRNMeshVert *p = b->verts[j], *q = b->verts[(j + 1) % 3];
            // Both directions are accepted, so neighbours are linked even where their windings
            // disagree.
            if ((p == r && q == s) || (p == s && q == r))
              a->insAdjElem(i, b);
          }
  }
  QRNVolumeTable& table() { return skin.getVolumeTable(); }
  // The bulks whose region holds the point.
  std::vector<int> bulksAt(const QRNReal3D& p)
  {
    std::vector<int> out;
    for (QRNMeshBulk* b : table().getBulkList())
      if (b->containsPoint(p) == 1)
        out.push_back(b->id);
    return out;
  }
};

std::string writtenSection(const QRNVolumeTable& t)
{
  char* text = nullptr;
  std::size_t size = 0;
  // The buffer and its size can be relied on only once the stream is flushed or closed, so the
  // string is built after fclose. The buffer then belongs to the caller and has to be freed.
  std::FILE* f = open_memstream(&text, &size);
  t.saveOnSkinFile(f);
  std::fclose(f);
  std::string out(text, size);
  std::free(text);
  return out;
}

FaceMesh uvSphere(QRNReal3D c, double r)
{
  FaceMesh m;
  m.sphere(c, r, 10, 14);
  return m;
}

} // namespace

TEST(ReconstructVolumes, OneSphere)
{
  MeshedSkin s(uvSphere(QRNReal3D(0, 0, 0), 1));
  ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
  const auto bulks = s.table().getBulkList();
  ASSERT_EQ(bulks.size(), 2u);
  EXPECT_EQ(bulks[0]->id, 1);
  EXPECT_EQ(bulks[0]->container, nullptr);
  EXPECT_FALSE(bulks[0]->isVisible());
  EXPECT_EQ(bulks[0]->material.name, "Free Space");
  EXPECT_EQ(bulks[1]->id, 2);
  EXPECT_EQ(bulks[1]->container, bulks[0]);
  // Records 0, the outside and the inside; the old identifier 0 stays.
  EXPECT_EQ(s.table().getVolumes().size(), 3u);
  for (QRNMeshElem* e : s.elems) {
    // Elements store volume identifiers, not bulks, and several identifiers may exist beside the
    // listed bulks; getBulk makes the comparison independent of the numbering.
    EXPECT_EQ(s.table().getBulk(e->frontVolume), bulks[0]);
    EXPECT_EQ(s.table().getBulk(e->backVolume), bulks[1]);
  }
  // This point is about 0.23 from the centre, well within the facets of the unit sphere; the next
  // one, at x = 1.5, is beyond its radius.
  EXPECT_EQ(s.bulksAt(QRNReal3D(0.1, 0.2, 0.05)), std::vector<int>{2});
  EXPECT_EQ(s.bulksAt(QRNReal3D(1.5, 0.2, 0.05)), std::vector<int>{1});
  EXPECT_EQ(s.patch->frontVolume, s.elems[0]->frontVolume);
}

// Bulk labels against winding numbers of sample points, for nested and
// side-by-side components.
TEST(ReconstructVolumes, RegionsMatchTheWindingNumbers)
{
  struct Case
  {
    const char* name;
    FaceMesh mesh;
    std::size_t bulks;
  };
  // The centres are 2.4 apart and the radii are 1, which leaves a gap of 0.4 between the spheres.
  // The three bulks are then the outside and two separate insides; in the nested case they are the
  // outside, the box's room and the ball.
  FaceMesh two = uvSphere(QRNReal3D(-1.2, 0, 0), 1);
  two.sphere(QRNReal3D(1.2, 0, 0), 1, 10, 14);
  FaceMesh nested = uvSphere(QRNReal3D(0, 0, 0), 1);
  nested.box(QRNReal3D(-2, -2, -2), QRNReal3D(2, 2, 2));
  Case cases[] = {{"two spheres", std::move(two), 3}, {"sphere in box", std::move(nested), 3}};
  // The fixed seed gives the same sequence on each run, so a failing point can be found again. The
  // generator is shared by both cases, and the second goes on where the first stopped.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(-2.5, 2.5);
  for (Case& c : cases) {
    MeshedSkin s(c.mesh);
    ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true)) << c.name;
    ASSERT_EQ(s.table().getBulkList().size(), c.bulks) << c.name;
    // Each component's triangles, for the winding number of its inside.
    std::map<QRNMeshBulk*, std::vector<QRNMeshElem*>> around;
    // Normals point outwards, so a triangle's back volume is the region its component encloses.
    // Grouping by it gives one closed surface per component, and the unbounded bulk gets no group.
    for (QRNMeshElem* e : s.elems)
      around[s.table().getBulk(e->backVolume)].push_back(e);
    for (int k = 0; k < 400; ++k) {
      const QRNReal3D p(coordinate(random), coordinate(random), coordinate(random));
      // The innermost component (deepest in the nesting) whose winding
      // number holds the point.
      int expected = 1, best = -1;
      for (auto& [bulk, triangles] : around) {
        const double w = windingNumber(triangles, p);
        int depth = 0;
        // The count includes the bulk itself and goes up through its containers: 1 for the
        // unbounded bulk, 2 for the room, 3 for the ball. A point in the ball has winding number 1
        // for both surfaces, and the ball wins with 3 against 2.
        for (const QRNMeshBulk* b = bulk; b; b = b->container)
          ++depth;
        if (std::fabs(w - 1.0) < 0.02 && depth > best) {
          best = depth;
          expected = bulk->id;
        }
        if (std::fabs(w) > 0.02 && std::fabs(w - 1.0) > 0.02)
          expected = -1; // near a surface: skip
      }
      if (expected == -1)
        continue;
      // Comparing the whole list requires exactly one bulk to claim the point, so both a gap
      // between regions and an overlap of two regions would fail.
      EXPECT_EQ(s.bulksAt(p), std::vector<int>{expected}) << c.name << " " << p.x << " " << p.y << " " << p.z;
    }
  }
}

TEST(ReconstructVolumes, SphereInBoxNestsAndItsSectionReadsBack)
{
  FaceMesh m = uvSphere(QRNReal3D(0, 0, 0), 1);
  m.box(QRNReal3D(-2, -2, -2), QRNReal3D(2, 2, 2));
  MeshedSkin s(m);
  ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
  const auto bulks = s.table().getBulkList();
  ASSERT_EQ(bulks.size(), 3u);
  // The sphere was added first and the box last, so the first and last elements lead to the two
  // enclosed regions.
  QRNMeshBulk* ball = s.table().getBulk(s.elems[0]->backVolume);
  QRNMeshBulk* room = s.table().getBulk(s.elems.back()->backVolume);
  EXPECT_EQ(s.table().getBulk(s.elems[0]->frontVolume), room);
  EXPECT_EQ(ball->container, room);
  EXPECT_EQ(room->container, bulks[0]);
  // The sum is simply the number of all triangles: the room touches the box's 12 with their back
  // sides and the rest, the ball's, with their front sides.
  EXPECT_EQ(room->faces.count(), 12u + (s.elems.size() - 12));

  const std::string text = writtenSection(s.table());
  QRNVolumeTable back;
  // The stream reads straight from the string's own buffer, so text must stay alive and unchanged
  // until the fclose below. The cast only satisfies the parameter type; mode "r" does not write.
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ASSERT_TRUE(back.loadFromSkinFile(f, &s.skin, static_cast<int>(s.elems.size()), s.elems.data()));
  std::fclose(f);
  // Writing the loaded table again and comparing the text covers whatever the section records,
  // without checking its entries one by one.
  EXPECT_EQ(writtenSection(back), text);
  EXPECT_EQ(back.getBulk(s.elems[0]->frontVolume)->faces.count(), room->faces.count());
}

TEST(ReconstructVolumes, SheetEmptyMeshAndGroundTriangle)
{
  {
    FaceMesh sheet;
    sheet.vertex(0, 0, 0);
    sheet.vertex(1, 0, 0);
    sheet.vertex(0, 1, 0);
    sheet.element({0, 1, 2});
    MeshedSkin s(sheet);
    ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
    ASSERT_EQ(s.table().getBulkList().size(), 1u);
    // An open sheet separates nothing: one can walk round its border from front to back, so both
    // sides belong to the unbounded bulk.
    EXPECT_EQ(s.elems[0]->frontVolume, s.elems[0]->backVolume);
    EXPECT_EQ(s.table().getBulk(s.elems[0]->frontVolume), s.table().getBulkList()[0]);
  }
  {
    // The braces matter: with round brackets the line would declare a function taking a function,
    // not an object.
    MeshedSkin s{FaceMesh()};
    ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
    ASSERT_EQ(s.table().getBulkList().size(), 1u);
    EXPECT_EQ(s.table().getBulkList()[0]->id, 1);
    EXPECT_EQ(s.table().getVolumes().size(), 2u); // 0 and the unbounded bulk's own
  }
  {
    FaceMesh flat;
    flat.vertex(0, 0, 0);
    flat.vertex(1, 0, 0);
    flat.vertex(0, 1, 0);
    flat.element({0, 1, 2});
    MeshedSkin s(flat, true);
    ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
    // The triangle is the same as in the first block; only the ground flag differs. With it set,
    // the two sides get different volumes and the bulk count goes from 1 to 2.
    EXPECT_NE(s.elems[0]->frontVolume, s.elems[0]->backVolume);
    EXPECT_EQ(s.table().getBulkList().size(), 2u);
  }
}

TEST(NormalsManager, AlignsInwardSpheresAndMarksSheets)
{
  MeshedSkin s(uvSphere(QRNReal3D(0.3, 0, 0), 1));
  // Turning every triangle makes the sphere consistently wound but inward, which is the state
  // alignNormals has to undo.
  for (QRNMeshElem* e : s.elems)
    e->reverseOrientation();
  // Set so that the check after the call shows the flag survives the alignment. The bulk list, by
  // contrast, is expected to be empty afterwards.
  s.skin.setGroundFlag(true);
  ASSERT_TRUE(QRNNormalsManager::alignNormals(&s.skin));
  EXPECT_TRUE(s.skin.getGroundFlag());
  EXPECT_TRUE(s.table().getBulkList().empty());
  for (QRNMeshElem* e : s.elems) {
    // The vector from the sphere's centre to the triangle's centroid points outwards, so a
    // positive product means the normal does too.
    EXPECT_GT(e->getNormal().dot(e->getCentroid() - QRNReal3D(0.3, 0, 0)), 0.0);
    EXPECT_FALSE(e->isDoubleFace());
  }

  FaceMesh sheet;
  sheet.vertex(0, 0, 0);
  sheet.vertex(1, 0, 0);
  sheet.vertex(0, 1, 0);
  sheet.vertex(1, 1, 0);
  sheet.element({0, 1, 2});
  // The shared side is walked from 1 to 2 by the first triangle and from 2 to 1 by this one, so
  // the sheet is consistently wound and both normals point along +z.
  sheet.element({1, 3, 2});
  MeshedSkin t(sheet);
  const QRNReal3D before = t.elems[0]->getNormal();
  ASSERT_TRUE(QRNNormalsManager::alignNormals(&t.skin));
  for (QRNMeshElem* e : t.elems)
    EXPECT_TRUE(e->isDoubleFace());
  EXPECT_EQ(t.elems[0]->getNormal(), before);
}

TEST(NormalsManager, InternalElementsAreThoseBetweenEnclosedRegions)
{
  FaceMesh m;
  m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  m.box(QRNReal3D(1, 0, 0), QRNReal3D(2, 1, 1));
  MeshedSkin s(m);
  // Two boxes have 24 triangles; the two on the common square at x = 1 appear twice and are kept
  // once, which leaves 22.
  ASSERT_EQ(s.elems.size(), 22u);
  std::vector<QRNMeshElem*> out;
  ASSERT_TRUE(QRNNormalsManager::getInternalElements(&s.skin, out));
  // Each of the two triangles on the common square is listed twice. The map below reduces the four
  // entries to two distinct elements.
  ASSERT_EQ(out.size(), 4u);
  std::map<QRNMeshElem*, int> times;
  for (QRNMeshElem* e : out) {
    ++times[e];
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(e->verts[i]->coord().x, 1.0);
  }
  EXPECT_EQ(times.size(), 2u);
}

// The results met here, 1, 2, 4 and 8, are separate bits, and each scenario is arranged to raise
// one alone. The checks look up a material's kind by its name in the map that the test passes in.
TEST(VolumeChecks, FlagsFollowTheKindsOfGroupsAndBulks)
{
  MeshedSkin s(uvSphere(QRNReal3D(0, 0, 0), 1));
  s.patch->group = 1;
  s.skin.insGroup(1)->setMaterial("Metal", "CONDUCTOR");
  ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
  const auto bulks = s.table().getBulkList();
  std::map<std::string, std::string> kinds{{"Metal", "CONDUCTOR"}};
  std::set<QRNObject*> offenders;
  // The map has no entry for "Free Space" yet, and both bulks are reported. Adding that single
  // entry below clears them both.
  EXPECT_EQ(s.table().checkVolumes(&s.skin, kinds, offenders), 2);
  EXPECT_EQ(offenders, (std::set<QRNObject*>{bulks[0], bulks[1]}));
  kinds["Free Space"] = "DIELECTRIC HALF SPACE";
  offenders.clear();
  EXPECT_EQ(s.table().checkVolumes(&s.skin, kinds, offenders), 0);
  EXPECT_TRUE(offenders.empty());
  kinds["Metal"] = "APERTURE";
  EXPECT_EQ(s.table().checkVolumes(&s.skin, kinds, offenders), 4);
  EXPECT_EQ(offenders.size(), 1u);

  FaceMesh sheet;
  sheet.vertex(0, 0, 0);
  sheet.vertex(1, 0, 0);
  sheet.vertex(0, 1, 0);
  sheet.element({0, 1, 2});
  MeshedSkin t(sheet);
  t.patch->group = 1;
  t.skin.insGroup(1)->setMaterial("Skin", "X");
  std::map<std::string, std::string> more{{"Skin", "DIELECTRIC BOUNDARY"}, {"Free Space", "DIELECTRIC HALF SPACE"}};
  offenders.clear();
  EXPECT_EQ(t.table().checkVolumes(&t.skin, more, offenders), 1); // no bulks yet
  ASSERT_TRUE(t.table().reconstructVolumes(&t.skin, true));
  offenders.clear();
  // With the bulks built, the same skin and map give a different flag, and the offender is now the
  // triangle itself, not a bulk.
  EXPECT_EQ(t.table().checkVolumes(&t.skin, more, offenders), 8);
  EXPECT_EQ(offenders, std::set<QRNObject*>{t.elems[0]});
}

// A chain of wires joined at free vertices takes the volume its first wire
// lies in; a dangling wire outside takes the unbounded bulk's record.
TEST(ReconstructVolumes, WiresTakeTheVolumeAroundThemAlongTheirChain)
{
  MeshedSkin s(uvSphere(QRNReal3D(0, 0, 0), 1));
  QRNMesh1D* wires = s.skin.insGroup(2)->getWireMesh();
  ASSERT_NE(wires, nullptr);
  QRNMeshVert* a = wires->insVert(QRNReal3D(0.05, 0.02, 0.01), false);
  QRNMeshVert* b = wires->insVert(QRNReal3D(0.3, 0.02, 0.01), false);
  // The sphere has radius 1, so a and b lie inside while c and d lie outside. The wire b-c crosses
  // the surface and c-d is wholly outside, yet both are expected to take the volume of a-b.
  QRNMeshVert* c = wires->insVert(QRNReal3D(2.0, 0.02, 0.01), false);
  QRNMeshVert* d = wires->insVert(QRNReal3D(3.0, 0.02, 0.01), false);
  QRNMeshVert* e = wires->insVert(QRNReal3D(5, 5, 5), false);
  QRNMeshVert* g = wires->insVert(QRNReal3D(6, 5, 5), false);
  // Inserted first-in-chain: the far wire comes first, then the chain from its inside end.
  QRNMeshWire* third = wires->insWire(c, d);
  // The names count along the chain from a, while the insertion runs the other way: third, second,
  // first, and then far.
  QRNMeshWire* second = wires->insWire(b, c);
  QRNMeshWire* first = wires->insWire(a, b);
  QRNMeshWire* far = wires->insWire(e, g);
  ASSERT_TRUE(first && second && third && far);
  ASSERT_TRUE(s.table().reconstructVolumes(&s.skin, true));
  const int inside = s.elems[0]->backVolume;
  EXPECT_EQ(first->value, inside);
  EXPECT_EQ(second->value, inside);
  EXPECT_EQ(third->value, inside);
  // The chain is compared by raw identifier, since it takes the very number the sphere's triangles
  // carry at their back; the far wire is compared through its bulk.
  EXPECT_EQ(s.table().getBulk(far->value), s.table().getBulkList()[0]);
  EXPECT_EQ(s.table().getBulkList()[0]->id, 1);
}
