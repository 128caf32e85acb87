// The mesh clean-up after a load beside the walk it replaced (kept below as
// the reference): seeded tables of placed and loose elements, wires and
// vertices, with side lists that name their neighbours back or not, leave
// the same slots, lists and orders after either.

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace reference {

// Takes item out of a doubly linked list. The head moves only if item is the head, so an item
// without a previous link that is not in this list leaves the head alone. The item ends with both
// links null.
template <typename T>
void unlinkFrom(T*& head, T* item)
{
  if (item->previous)
    item->previous->next = item->next;
  else if (head == item)
    head = item->next;
  if (item->next)
    item->next->previous = item->previous;
  item->next = item->previous = nullptr;
}

// Gives null for a null mesh or an empty list, the value appendVertex expects as the tail of an
// empty list.
QRNMeshVert* lastVertex(QRNMesh* m)
{
  QRNMeshVert* v = m ? m->firstVertex : nullptr;
  while (v && v->next)
    v = v->next;
  return v;
}

// The caller keeps the tail between calls, which saves a walk per vertex. It must be the true last
// vertex: a null tail on a filled list would overwrite firstVertex and lose the vertices already
// there.
void appendVertex(QRNMesh* mesh, QRNMeshVert* v, QRNMeshVert*& tail)
{
  v->mesh = mesh;
  v->next = nullptr;
  v->previous = tail;
  if (tail)
    tail->next = v;
  else
    mesh->firstVertex = v;
  tail = v;
  ++mesh->numVertices;
}

// Needs an element with a mesh, since the list head and the counter are reached through it. Its
// corners forget it first, so that no incidence record outlives the element. Missing corners are
// skipped.
void dropElement(QRNMeshElem* e)
{
  for (int a = 0; a < e->numVerts && a < 4; ++a)
    if (e->verts[a])
      e->verts[a]->elimIncElem(e);
  QRNMesh2D* m = e->mesh;
  unlinkFrom(m->firstElement, e);
  if (e->numVerts == 4)
    --m->numQuadrilaterals;
  else
    --m->numTriangles;
  e->mesh = nullptr;
  delete e;
}

// Like dropElement, needs a mesh and tolerates missing ends. Taking the wire off its ends can
// leave a vertex with no incidence at all, which the vertex pass then treats as unused.
void dropWire(QRNMeshWire* w)
{
  for (QRNMeshVert* v : w->verts)
    if (v)
      v->elimIncWire(w);
  QRNMesh1D* m = w->mesh;
  unlinkFrom(m->firstWire, w);
  --m->numWires;
  delete w;
}

// A copy of the list, so that the caller can remove entries from the original while going through
// them.
template <typename T>
std::vector<T> items(const ListImpl<T>& list)
{
  std::vector<T> out;
  list.forEach([&](T item) { out.push_back(item); });
  return out;
}

// The clean-up as it walked sets of pairs and whole lists.
void cleanup_mesh(QRNSkin* skin, QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires, int wireCount,
                  QRNMeshElem** elements, int elementCount)
{
  // Elements to delete are only marked here: those without a mesh, with a missing corner or with a
  // repeated one. Corners 4, 7, 4 are caught at a = 2, b = 0. Deletion waits until the survivors'
  // side lists no longer point at them.
  std::set<const QRNMeshElem*> going;
  for (int i = 0; i < elementCount; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e)
      continue;
    bool bad = !e->mesh;
    for (int a = 0; a < e->numVerts && !bad; ++a) {
      bad = !e->verts[a];
      for (int b = 0; b < a && !bad; ++b)
        bad = e->verts[b] == e->verts[a];
    }
    if (bad)
      going.insert(e);
  }
  for (int i = 0; i < elementCount; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e || going.empty() || going.count(e))
      continue;
    for (int s = 0; s < 4; ++s) {
      // Gathered first and removed afterwards, because elimAdjElem changes the list that this loop
      // walks.
      std::vector<QRNMeshElem*> drop;
      for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
        if (r->elem && going.count(r->elem))
          drop.push_back(r->elem);
      for (QRNMeshElem* d : drop)
        e->elimAdjElem(static_cast<char>(s), d);
    }
  }
  {
    // Holds (element, neighbour) pairs whatever the side. If A names B but B does not name A, (B,
    // A) is missing and A's record goes. One pass is enough: a removed record was one-sided, null
    // or names its own element, so removing it never breaks a mutual pair.
    std::set<std::pair<const QRNMeshElem*, const QRNMeshElem*>> named;
    for (int i = 0; i < elementCount; ++i) {
      const QRNMeshElem* e = elements[i];
      if (e && !going.count(e))
        for (int s = 0; s < 4; ++s)
          for (const QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
            named.emplace(e, r->elem);
    }
    for (int i = 0; i < elementCount; ++i) {
      QRNMeshElem* e = elements[i];
      if (!e || going.count(e))
        continue;
      for (int s = 0; s < 4; ++s) {
        std::vector<QRNMeshElem*> drop;
        for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
          if (!r->elem || r->elem == e || !named.count({r->elem, e}))
            drop.push_back(r->elem);
        for (QRNMeshElem* d : drop)
          e->elimAdjElem(static_cast<char>(s), d);
      }
    }
  }
  for (int i = 0; i < elementCount; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e)
      continue;
    // Tested before the marks, because a loose element is marked as well and dropElement would
    // follow its null mesh. Emptied slots become null so that the table keeps no dangling pointer.
    if (!e->mesh) {
      delete e;
      elements[i] = nullptr;
    } else if (going.count(e)) {
      dropElement(e);
      elements[i] = nullptr;
    } else {
      for (int a = 0; a < e->numVerts; ++a)
        e->verts[a]->insIncElem(e);
    }
  }
  for (int i = 0; i < wireCount; ++i) {
    QRNMeshWire* w = wires[i];
    if (!w)
      continue;
    if (!w->mesh) {
      delete w;
      wires[i] = nullptr;
      continue;
    }
    // The ends learn of the wire before it is judged, and dropWire undoes this for a wire with a
    // missing end or with both ends on one vertex.
    for (QRNMeshVert* v : w->verts)
      if (v)
        v->insIncWire(w);
    if (!w->verts[0] || !w->verts[1] || w->verts[0] == w->verts[1]) {
      dropWire(w);
      wires[i] = nullptr;
    }
  }
  // Runs after elements and wires are settled, so a vertex without incidence is truly unused. Such
  // vertices are only noted here, because near lists and edges may still point at them.
  std::set<const QRNMeshVert*> removed;
  QRNMeshVert* globalTail = nullptr;
  std::vector<int> unused;
  for (int i = 0; i < vertexCount; ++i) {
    QRNMeshVert* v = vertices[i];
    if (!v)
      continue;
    if (!v->incidentElements && !v->incidentWires) {
      removed.insert(v);
      unused.push_back(i);
      continue;
    }
    // A used vertex without a mesh joins the global one. The tail is looked up at the first such
    // vertex and then carried along.
    if (!v->mesh) {
      if (!globalTail)
        globalTail = lastVertex(skin->getGlobalMesh());
      appendVertex(skin->getGlobalMesh(), v, globalTail);
    }
    skin->updateBoundingBoxWith(v->position);
    // Collects the vertices joined to v by an element side or a wire, once each and without v
    // itself.
    std::vector<QRNMeshVert*> mesh;
    const auto add = [&](QRNMeshVert* x) {
      if (x && x != v && std::find(mesh.begin(), mesh.end(), x) == mesh.end())
        mesh.push_back(x);
    };
    for (QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
      const QRNMeshElem* e = r->elem;
      if (!e)
        continue;
      // Takes the corners after and before v, so the diagonal of a quadrilateral does not count:
      // for k = 0 of 4 these are corners 1 and (0 + 4 - 1) % 4 = 3, not 2.
      for (int k = 0; k < e->numVerts; ++k)
        if (e->verts[k] == v) {
          add(e->verts[(k + 1) % e->numVerts]);
          add(e->verts[(k + e->numVerts - 1) % e->numVerts]);
        }
    }
    for (QRNMeshIncidentWire* r = v->incidentWires; r; r = r->next)
      if (r->wire)
        for (QRNMeshVert* end : r->wire->verts)
          add(end);
    // Neighbours already in the near list keep their order, without repeats or strangers, and the
    // missing ones follow. Near list 5, 8, 9, 5 with real neighbours 9, 2, 5 gives 5, 9, 2, which
    // is then inserted from the back: 2, 9, 5.
    std::vector<QRNMeshVert*> order;
    for (QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      if (std::find(mesh.begin(), mesh.end(), n->vert) != mesh.end() &&
          std::find(order.begin(), order.end(), n->vert) == order.end())
        order.push_back(n->vert);
    for (QRNMeshVert* x : mesh)
      if (std::find(order.begin(), order.end(), x) == order.end())
        order.push_back(x);
    v->delNearVert(v->nearVertices);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      v->insNearVert(*it);
  }
  if (removed.empty())
    return;
  // Edges must let go of the unused vertices before these are deleted. An edge may list one vertex
  // several times, hence the repeated removal.
  skin->getEdgeList().forEach([&](QRNEdge* edge) {
    for (QRNMeshVert* v : items(edge->meshVertices))
      if (removed.count(v))
        while (edge->meshVertices.contains(v))
          edge->meshVertices.remove(v);
  });
  // A vertex held by a mesh of non-zero dimension leaves through that mesh, any other placed
  // vertex through the global one. One without a mesh is in no mesh list and is deleted directly.
  for (int i : unused) {
    QRNMeshVert* v = vertices[i];
    QRNMesh* owner = v->mesh && v->mesh->getDimension() != 0 ? v->mesh : skin->getGlobalMesh();
    if (v->mesh)
      owner->elimVert(v);
    else
      delete v;
    vertices[i] = nullptr;
  }
}

}  // namespace reference

namespace {

// The tables of one load: what a file's blocks would have placed, drawn from
// a seed, so that two skins built from one seed hold the same tables.
struct LoadTables
{
  QRNSkin skin;
  // Both meshes belong to group 1 of the skin and are only borrowed here.
  QRNMesh2D* surface = nullptr;
  QRNMesh1D* wireMesh = nullptr;
  QRNEdge* edge = nullptr;
  std::vector<QRNMeshVert*> vertices;
  std::vector<QRNMeshElem*> elements;
  std::vector<QRNMeshWire*> wires;
  // Maps an address to its table position for vertices, elements and wires alike. Entries stay
  // after an object is deleted, as the keys are only compared and not followed.
  std::map<const void*, int> index;

  LoadTables(unsigned seed, bool dense)
  {
    std::mt19937 random(seed);
    // A number from 0 to n - 1, so n must be positive. Both skins of a seed run the same sequence
    // of draws, and a draw added anywhere shifts all the later ones.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int nv = 6 + below(20), ne = 4 + below(30), nw = below(6);
    edge = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
    skin.insertNewEntitiesWithoutComputation();
    surface = skin.getGroup(1)->getSurfaceMesh();
    wireMesh = skin.getGroup(1)->getWireMesh();
    QRNMeshVert* globalTail = reference::lastVertex(skin.getGlobalMesh());
    for (int i = 0; i < nv; ++i) {
      auto* v = new QRNMeshVert(&skin, QRNReal3D(below(5), below(5), below(5)));
      vertices.push_back(v);
      index[v] = i;
      // About one vertex in four stays out of the global mesh, to be adopted if something uses it
      // and deleted if not.
      if (below(4) > 0)
        reference::appendVertex(skin.getGlobalMesh(), v, globalTail);
    }
    // Near lists as a file gives them: partly the mesh's, partly not.
    for (QRNMeshVert* v : vertices)
      for (int k = below(4); k > 0; --k)
        v->insNearVert(vertices[below(nv)]);
    QRNMeshElem* tail = nullptr;
    for (int i = 0; i < ne; ++i) {
      auto* e = new QRNMeshElem(&skin);
      elements.push_back(e);
      index[e] = i;
      // About one element in six stays loose, without mesh or corners.
      if (below(6) == 0)
        continue;
      e->numVerts = below(4) == 0 ? 4 : 3;
      e->mesh = surface;
      e->next = nullptr;
      e->previous = tail;
      (tail ? tail->next : surface->firstElement) = e;
      tail = e;
      // The counters must agree with the list, because the clean-up counts down from them.
      ++(e->numVerts == 4 ? surface->numQuadrilaterals : surface->numTriangles);
      // Distinct corners mostly; now and then one missing or repeated.
      std::vector<int> corners(static_cast<std::size_t>(nv));
      for (int k = 0; k < nv; ++k)
        corners[static_cast<std::size_t>(k)] = k;
      std::shuffle(corners.begin(), corners.end(), random);
      for (int a = 0; a < e->numVerts; ++a)
        e->verts[a] = vertices[static_cast<std::size_t>(corners[static_cast<std::size_t>(a)])];
      // One placed element in ten loses a corner or repeats corner 0. If the drawn place is 0
      // itself, the repeat changes nothing and the element stays good.
      if (below(10) == 0)
        e->verts[below(e->numVerts)] = below(2) ? nullptr : e->verts[0];
    }
    // Side records, most named back, some one-way, some naming themselves.
    const int records = dense ? ne * 6 : ne * 2;
    for (int k = 0; k < records; ++k) {
      QRNMeshElem* a = elements[static_cast<std::size_t>(below(ne))];
      QRNMeshElem* b = elements[static_cast<std::size_t>(below(ne))];
      // A loose element gets no side records of its own, yet placed ones may name it, which tests
      // the removal of records to elements about to go. Sides run from 0 to 3 for triangles too,
      // and a may equal b.
      if (!a->mesh)
        continue;
      a->insAdjElem(static_cast<char>(below(4)), b);
      if (below(5) > 0 && b->mesh)
        b->insAdjElem(static_cast<char>(below(4)), a);
    }
    QRNMeshWire* wireTail = nullptr;
    for (int i = 0; i < nw; ++i) {
      auto* w = new QRNMeshWire(&skin);
      wires.push_back(w);
      index[w] = i;
      if (below(5) == 0)
        continue;
      w->mesh = wireMesh;
      w->next = nullptr;
      w->previous = wireTail;
      (wireTail ? wireTail->next : wireMesh->firstWire) = w;
      wireTail = w;
      ++wireMesh->numWires;
      // The ends are drawn independently, so a wire may lack one or have the same vertex twice,
      // and both kinds must be dropped.
      for (QRNMeshVert*& end : w->verts)
        end = below(8) == 0 ? nullptr : vertices[static_cast<std::size_t>(below(nv))];
      // Wires are entered at their ends already here, whereas the incidence of elements is left
      // for the clean-up to build.
      for (QRNMeshVert* end : w->verts)
        if (end)
          end->insIncWire(w);
    }
    // Up to five entries, possibly repeated and possibly of vertices that end up unused.
    for (int k = below(6); k > 0; --k)
      edge->meshVertices.pushBack(vertices[static_cast<std::size_t>(below(nv))]);
  }

  void clean(bool old)
  {
    (old ? reference::cleanup_mesh : QRNSkinReader::cleanup_mesh)(
        &skin, vertices.data(), static_cast<int>(vertices.size()), wires.data(), static_cast<int>(wires.size()),
        elements.data(), static_cast<int>(elements.size()));
  }

  // Gives -1 for null and for objects outside the tables, such as vertices the global mesh held
  // before the tables were filled.
  int at(const void* p) const
  {
    const auto found = index.find(p);
    return found == index.end() ? -1 : found->second;
  }

  // Everything the clean-up decides, by table position.
  std::string describe()
  {
    std::string out;
    // Writes a position and not an address, for example "a7 ", so texts from two skins can be
    // compared.
    const auto put = [&](const char* tag, const void* p) { out += std::string(tag) + std::to_string(at(p)) + " "; };
    for (QRNMeshElem* e : elements) {
      out += e ? "E[" : "E-\n";
      if (!e)
        continue;
      // The comma closes a side, so a record that moved to another side would change the text.
      for (const QRNMeshAdjElem* head : e->adjacent) {
        for (const QRNMeshAdjElem* r = head; r; r = r->next)
          put("a", r->elem);
        out += ",";
      }
      out += "]\n";
    }
    for (QRNMeshWire* w : wires)
      out += w ? "W+\n" : "W-\n";
    for (QRNMeshVert* v : vertices) {
      out += v ? "V[" : "V-\n";
      if (!v)
        continue;
      out += v->mesh ? "m " : "- ";
      for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
        put("n", n->vert);
      out += std::to_string(v->numNearVertices) + " ";
      for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next)
        put("e", r->elem);
      for (const QRNMeshIncidentWire* r = v->incidentWires; r; r = r->next)
        put("w", r->wire);
      out += "]\n";
    }
    // The mesh lists are written in list order and followed by the counters, so a changed order or
    // a wrong count shows even when the same objects survive.
    for (QRNMeshElem* e = surface->firstElement; e; e = e->next)
      put("s", e);
    for (QRNMeshWire* w = wireMesh->firstWire; w; w = w->next)
      put("l", w);
    for (QRNMeshVert* v = skin.getGlobalMesh()->firstVertex; v; v = v->next)
      put("g", v);
    out += std::to_string(surface->numTriangles) + " " + std::to_string(surface->numQuadrilaterals) + " " +
           std::to_string(wireMesh->numWires) + " " + std::to_string(skin.getGlobalMesh()->numVertices) + "\n";
    edge->meshVertices.forEach([&](QRNMeshVert* v) { put("x", v); });
    return out;
  }
};

}  // namespace

// Builds two equal tables per seed, cleans one by the reference and the other by the reader, and
// compares their descriptions. Every third seed uses six side records per element in place of two.
TEST(CleanupReference, SeededTablesEndAsTheWalkOverEveryPairLeftThem)
{
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const bool dense = seed % 3 == 0;
    LoadTables before(seed, dense), after(seed, dense);
    // Stops the test if the tables differ from the start, since a later difference would then say
    // nothing about the clean-up.
    ASSERT_EQ(before.describe(), after.describe()) << seed;
    before.clean(true);
    after.clean(false);
    EXPECT_EQ(before.describe(), after.describe()) << "seed " << seed;
  }
}
