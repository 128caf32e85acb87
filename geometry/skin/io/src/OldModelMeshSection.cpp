/*
 * Reads the mesh records in a fixed order of letters: G, C, P, E, then the clean-up, then O, B and
 * W. Each record reader leaves the next letter in `c`, which decides whether its loop goes on.
 * Numbered objects come from the tables of the load state, and vertices and wires made on the way
 * are appended to those same tables so that the clean-up covers them. A record that is complete
 * but names something wrong is a fault and reading goes on; one that cannot be read sets `cut`,
 * which ends the section but keeps what was loaded.
 */
#include "OldModelMeshSection.h"

#include "ReadReport.h"
#include "SkinModelVersions.h"
#include "SkinReaderDetail.h"
#include "SkinScan.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Works on an empty list too, where head is null. The mesh's own count is not touched, so the
// caller raises it.
template <typename T>
void linkAtFront(T*& head, T* item)
{
  item->previous = nullptr;
  item->next = head;
  if (head)
    head->previous = item;
  head = item;
}

// The format must hold seven conversions, a character and a number in turn: "(1,2.5,0)" fills four
// characters and three numbers. The characters are read but not compared with anything.
bool readPoint(SkinScan& f, const char* format, QRNReal3D& p)
{
  char open = 0, c1 = 0, c2 = 0, close = 0;
  return f.scan(format, &open, &p.x, &c1, &p.y, &c2, &p.z, &close) == 7;
}

}  // namespace

using SkinReaderDetail::entry;

// `state.version` must be set, as every version switch is derived from it. `c` refers to the
// state's current letter, so the caller sees where the section ended. The table sizes are copied
// once and stay fixed while the vectors grow.
OldModelMeshSection::OldModelMeshSection(QRNSkinReader& r, SkinScan& file, QRNSkinReader::LoadState& state)
    : reader(r), skin(r.getSkin()), f(file), s(state), old(state.version->minor), edgeCount(state.edgeCount()),
      patchCount(state.patchCount()), elementCount(state.elementCount()), tableWires(state.tableWires),
      tableVertices(state.tableVertices), c(state.current), known(state.vertices.begin(), state.vertices.end())
{
}

bool OldModelMeshSection::read()
{
  f.skipLine();
  c = f.get();
  // A letter out of turn ends the loops: a G after the first P matches none of those that remain
  // and is not read as a group.
  while (!cut && c == 'G')
    readGroup();
  while (!cut && c == 'C')
    readCommonVertex();
  while (!cut && c == 'P')
    if (!readPatchMesh())
      return false;
  while (!cut && c == 'E')
    if (!readEdgeMesh())
      return false;
  // Links elements and wires into their vertices and drops what no record
  // placed (1.0 to 1.3 too: nothing is left loose or half-linked).
  cleanup();
  readClosingRecords();
  for (QRNEdge* e : s.edges)
    if (e->mesh && e->mesh->numWires > 0)
      e->fillMeshVertList();
  return true;
}

void OldModelMeshSection::readGroup()
{
  int ns = 0, ne = 0;
  QRNGroup* group = readGroupLine(ns, ne);
  if (cut)
    return;
  // When no group could be made, its wire and element lines are still read, each as a fault, so
  // that the next record letter is found in its place.
  readGroupWires(group, ns);
  QRNMesh2D* surface = group ? group->getSurfaceMesh() : nullptr;
  // The tail lives in the reader and is shared by all surfaces, so it has to be set anew before
  // the elements of each one.
  reader.elementTail = SkinReaderDetail::lastElement(surface);
  for (int i = 0; i < ne && !cut; ++i)
    if (!readElement(surface))
      stop();
  if (surface && (ne > 0 || old.fileOrder))
    surface->clearCells(true);
  if (!cut)
    c = f.get();
}

QRNGroup* OldModelMeshSection::readGroupLine(int& wireCount, int& elementLines)
{
  int number = 0;
  char colon = 0, type = 0, S = 0, E = 0;
  double step = 0, radius = 0;
  // Both counts are held to 0..s.size before a loop runs on them.
  if (f.scan("%d%c\t%c\t%d%c\t%d%c\t%lf\t%lf", &number, &colon, &type, &wireCount, &S, &elementLines, &E, &step,
             &radius) != 9 ||
      wireCount < 0 || elementLines < 0 || wireCount > s.size || elementLines > s.size) {
    stop();
    return nullptr;
  }
  if (f.get() != '\t')
    fault();
  // The rest of the line, whatever its length (1.0 to 1.2: one word).
  std::string material = f.boundedLine(4096);
  // With "steel plate" on the line, 1.0 to 1.2 keep "steel" and later versions the whole text.
  // Without a blank the search gives npos, and substr keeps everything.
  if (!old.wholeMaterial)
    material = material.substr(0, material.find_first_of(" \t"));
  QRNGroup* group = skin->insGroup(number);
  if (group) {
    group->wireRadius = radius;
    group->elementType = type;
    group->settings = QRNMesh2DSettings();
    group->settings.paver(step).quads(type);
    group->material = material;
  } else {
    fault();
  }
  return group;
}

void OldModelMeshSection::readGroupWires(QRNGroup* group, int count)
{
  QRNMesh1D* wireMesh = group ? group->getWireMesh() : nullptr;
  QRNMeshWire* tail = SkinReaderDetail::lastWire(wireMesh);
  for (int i = 0; i < count && !cut; ++i) {
    char letter = 0, colon = 0;
    int n = 0;
    QRNReal3D a, b;
    if (f.scan("\t%c%d%c", &letter, &n, &colon) != 3 || !readPoint(f, "\t%c%lf%c%lf%c%lf%c", a) ||
        !readPoint(f, "\t%c%lf%c%lf%c%lf%c\n", b)) {
      stop();
      break;
    }
    // tableWire gives null for a wire that a mesh already holds, so a number used twice is a fault
    // and the first placement stays. The line has been read in full by then, and the loop can go
    // on with the next.
    QRNMeshWire* w = old.wireTable ? tableWire(n) : nullptr;
    if (!wireMesh || (old.wireTable && !w)) {
      fault();
      continue;
    }
    w = placeWire(wireMesh, w, pointVertex(a), pointVertex(b), tail);
    // Files without a wire table carry no file-wide numbers; the wires count from 1 in each group
    // record.
    if (!old.wireTable)
      w->number = i + 1;
  }
}

void OldModelMeshSection::readCommonVertex()
{
  char v = 0, colon = 0, letter = 0, colon2 = 0;
  int k = 0, count = 0;
  QRNReal3D p;
  if (f.scan("%c%c\t%c%d%c\t", &v, &colon, &letter, &k, &colon2) != 5 || !readPoint(f, "%c%lf%c%lf%c%lf%c", p) ||
      !readNearList(count)) {
    stop();
    return;
  }
  QRNMeshVert* vertex = tableVertex(k);
  // A vertex that already has a mesh was placed by an earlier record and keeps its position.
  if (!vertex || vertex->mesh) {
    fault();
  } else if (count == 0 && !old.keepsLonelyCommons) {
    // A vertex near nothing is dropped; a later record naming it is a fault.
    known.erase(vertex);
    // It has to leave `known` before it is freed: a vertex made later may get the same address,
    // and pointVertex would then take it for a listed one and not add it to the table. The null
    // left in its slot makes tableVertex(k) return null from here on.
    delete vertex;
    s.vertices[k - 1] = nullptr;
  } else {
    QRNMesh* global = skin->getGlobalMesh();
    vertex->mesh = global;
    linkAtFront(global->firstVertex, vertex);
    ++global->numVertices;
    vertex->position = p;
  }
  c = f.get();
}

// False comes only from corrupted() and ends the load. A record cut short returns true, since
// stop() already ends the loop in read().
bool OldModelMeshSection::readPatchMesh()
{
  int p = 0, nv = 0, ne = 0;
  char colon = 0, v = 0, blank = 0, e = 0;
  if (f.scan("%d%c\t%d%c%c%d%c\n", &p, &colon, &nv, &v, &blank, &ne, &e) != 7 || nv < 0 || ne < 0 || nv > s.size ||
      ne > s.size) {
    stop();
    return true;
  }
  // With 12 patches, number 13 ends the whole load from 1.3 on; before that the lookup below
  // decides, and a patch without a mesh only ends the section.
  if (old.faults && p > patchCount)
    return corrupted();
  QRNPatch* patch = entry(s.patches, p);
  QRNMesh2D* mesh = patch ? patch->mesh : nullptr;
  if (!mesh) {
    stop();
    return true;
  }
  mesh->clearCells(true);
  if (QRNGroup* g = skin->getGroup(patch->group))
    mesh->settings = g->settings;
  readPatchVertices(mesh, nv);
  reader.elementTail = SkinReaderDetail::lastElement(mesh);
  for (int i = 0; i < ne && !cut; ++i)
    if (!readElement(mesh))
      stop();
  if (!cut)
    c = f.get();
  return true;
}

void OldModelMeshSection::readPatchVertices(QRNMesh2D* mesh, int count)
{
  QRNMeshVert* tail = SkinReaderDetail::lastVertex(mesh);
  for (int i = 0; i < count && !cut; ++i) {
    char letter = 0, colon = 0, b1 = 0, open = 0, comma = 0, close = 0;
    int k = 0, nearCount = 0;
    double u = 0, w = 0;
    QRNReal3D point;
    // The (u, v) pair is not kept.
    if (f.scan("\t%c%d%c%c", &letter, &k, &colon, &b1) != 4 ||
        f.scan("%c%lf%c%lf%c", &open, &u, &comma, &w, &close) != 5 ||
        !readPoint(f, " %c%lf%c%lf%c%lf%c", point) || !readNearList(nearCount)) {
      stop();
      break;
    }
    QRNMeshVert* vertex = tableVertex(k);
    if (!vertex || vertex->mesh) {
      fault();
      continue;
    }
    // Lines for vertices 5, 6, 7 give the list 5, 6, 7 from 1.4 on and 7, 6, 5 before, when each
    // goes in front.
    if (old.fileOrder) {
      SkinReaderDetail::appendVertex(mesh, vertex, tail);
    } else {
      vertex->mesh = mesh;
      linkAtFront(mesh->firstVertex, vertex);
      ++mesh->numVertices;
    }
    vertex->position = point;
  }
}

bool OldModelMeshSection::readEdgeMesh()
{
  int i = 0, n = 0;
  char colon = 0;
  if (f.scan("%d%c\t", &i, &colon) != 2) {
    stop();
    return true;
  }
  if (old.faults && i > edgeCount)
    return corrupted();
  QRNEdge* edge = entry(s.edges, i);
  QRNMesh1D* mesh = edge ? edge->mesh : nullptr;
  if (!mesh) {
    stop();
    return true;
  }
  // Edges of group -1, and all edges before 1.2, list bare points; the others list numbered wires
  // with their two end points. The two forms also differ in what follows the count, a word or a
  // single character.
  const bool points = edge->group == -1 || !old.wireTable;
  char w[64] = {};
  char letter = 0;
  if ((points ? f.scan("%d%63s\n", &n, w) : f.scan("%d%c\n", &n, &letter)) != 2 || n < 0 || n > s.size) {
    stop();
    return true;
  }
  if (points)
    readEdgePoints(edge, mesh, n);
  else
    readEdgeWires(mesh, n);
  if (!cut)
    c = f.get();
  return true;
}

void OldModelMeshSection::readEdgePoints(QRNEdge* edge, QRNMesh1D* mesh, int count)
{
  std::vector<QRNMeshVert*> chain;
  // A count of 4 means four wires and so five points. All points are read before a wire is made,
  // so a block cut short adds no wires to the edge.
  for (int k = 0; k <= count; ++k) {
    QRNReal3D p;
    if (!readPoint(f, "\t\t%c%lf%c%lf%c%lf%c\n", p)) {
      stop();
      return;
    }
    chain.push_back(pointVertex(p));
  }
  if (edge->group == -1 && mesh->firstWire) {
    // A second block for an edge whose block replaces its mesh: the first
    // one stays (its wires are in the tables).
    fault();
    return;
  }
  // The chain keeps its order in front of what the mesh had.
  QRNMeshWire* head = mesh->firstWire;
  std::vector<QRNMeshWire*> made;
  // Neighbouring wires share the vertex between them: wire k runs from point k to point k + 1.
  // Each wire enters the table at once, so the clean-up knows it.
  for (int k = 0; k < count; ++k) {
    QRNMeshWire* x = new QRNMeshWire(skin);
    s.wires.push_back(x);
    x->mesh = mesh;
    x->verts[0] = chain[k];
    x->verts[1] = chain[k + 1];
    made.push_back(x);
  }
  // Three new wires before an old head h give m0, m1, m2, h; the last new wire points on to h, and
  // h is linked back below.
  for (std::size_t k = 0; k < made.size(); ++k) {
    made[k]->previous = k ? made[k - 1] : nullptr;
    made[k]->next = k + 1 < made.size() ? made[k + 1] : head;
  }
  // A count of 0 still reads one point but leaves the wire list as it was.
  if (!made.empty()) {
    if (head)
      head->previous = made.back();
    mesh->firstWire = made.front();
    mesh->numWires += count;
  }
}

void OldModelMeshSection::readEdgeWires(QRNMesh1D* mesh, int count)
{
  QRNMeshWire* tail = SkinReaderDetail::lastWire(mesh);
  for (int k = 0; k < count; ++k) {
    char S = 0, colon = 0;
    int number = 0;
    QRNReal3D a, b;
    if (f.scan("\t%c%d%c", &S, &number, &colon) != 3 || !readPoint(f, "\t%c%lf%c%lf%c%lf%c", a) ||
        !readPoint(f, "\t%c%lf%c%lf%c%lf%c\n", b)) {
      stop();
      return;
    }
    // The points become vertices only when the wire is found, so a faulty line adds nothing to the
    // global mesh.
    if (QRNMeshWire* x = tableWire(number))
      placeWire(mesh, x, pointVertex(a), pointVertex(b), tail);
    else
      fault();
  }
}

void OldModelMeshSection::readClosingRecords()
{
  // The end of the file is turned into a line end, which matches no record letter, so the loops
  // below stop and `c` is not left as EOF.
  const auto nextInMesh = [&] {
    const int r = f.get();
    return r == EOF ? '\n' : r;
  };
  if (c == EOF)
    c = '\n';
  while (old.canonicalObjects && c == 'O') {
    reader.readCanonicalObj(f, false);
    c = nextInMesh();
  }
  // What the two record readers return is added to the fault count from 1.3 on and ignored before.
  while (c == 'B') {
    const int r = reader.readBoundaryEdge(f, s.vertexTable(), tableVertices);
    if (old.faults)
      s.faults += r;
    c = nextInMesh();
  }
  while (c == 'W') {
    const int r = reader.readWedge(f, s.vertexTable(), tableVertices);
    if (old.faults)
      s.faults += r;
    c = nextInMesh();
  }
}

bool OldModelMeshSection::readElement(QRNMesh2D* owner)
{
  if (!old.commaNeighbours)
    return readElementWithoutCommas(owner);
  const int r =
      reader.readElementLine(f, owner, s.elementTable(), elementCount, s.vertexTable(), tableVertices, false);
  // Three outcomes: -1 is a line to skip, 0 or more is the number of faults in a line that was
  // read, and any other negative value makes the caller stop.
  if (r == -1) {
    // Neither T nor Q: nothing tells its vertex count.
    fault();
    f.skipLine();
    return true;
  }
  if (r >= 0 && old.faults)
    s.faults += r;
  return r >= 0;
}

// Versions 1.0 to 1.3 write triangles only: three corners, a separator, then three neighbours, one
// for each side.
bool OldModelMeshSection::readElementWithoutCommas(QRNMesh2D* owner)
{
  char t = 0, colon = 0;
  int number = 0;
  if (f.scan("\t%c%d%c", &t, &number, &colon) != 3)
    return false;
  QRNMeshElem* e = entry(s.elements, number);
  // An element already in a mesh is treated like an unknown number. The rest of its line is still
  // read before the fault is counted, and its first placement stays.
  if (e && e->mesh)
    e = nullptr;
  QRNMeshVert* corners[3] = {};
  for (QRNMeshVert*& v : corners) {
    char blank = 0, letter = 0;
    int k = 0;
    if (f.scan("%c%c%d", &blank, &letter, &k) != 3)
      return false;
    v = tableVertex(k);
    if (!v)
      fault();
  }
  char separator = 0;
  if (f.scan("%c", &separator) != 1)
    return false;
  int neighbours[3] = {};
  for (int& n : neighbours) {
    char a = 0, b = 0;
    if (f.scan("%c%d%c", &a, &n, &b) != 3)
      return false;
  }
  f.scan("\n");
  if (!e || !owner) {
    fault();
    return true;
  }
  e->numVerts = 3;
  e->mesh = owner;
  for (int j = 0; j < 3; ++j)
    e->verts[j] = corners[j];
  if (old.fileOrder)
    SkinReaderDetail::linkAtEnd(owner->firstElement, reader.elementTail, e);
  else
    linkAtFront(owner->firstElement, e);
  ++owner->numTriangles;
  // Neighbours 7, -1, 12 link sides 0 and 2 and leave side 1 free; -1 is no fault. They are looked
  // up in the table, so a neighbour whose own line comes later can be linked already.
  for (int j = 0; j < 3; ++j) {
    if (QRNMeshElem* other = entry(s.elements, neighbours[j]))
      e->insAdjElem(static_cast<char>(j), other);
    else if (neighbours[j] != -1)
      fault();
  }
  return true;
}

// The numbers are checked and then forgotten. Only the count goes back, and readCommonVertex uses
// it to tell a vertex near nothing.
bool OldModelMeshSection::readNearList(int& count)
{
  char blank = 0, colon = 0;
  if (f.scan("%c%d%c", &blank, &count, &colon) != 3 || count < 0 || count > s.size)
    return false;
  for (int i = 0; i < count; ++i) {
    char b = 0, letter = 0;
    int h = 0;
    if (f.scan("%c%c%d", &b, &letter, &h) != 3)
      return false;
    if (!tableVertex(h))
      fault();
  }
  f.scan("\n");
  return true;
}

// Numbers start at 1. With 10 table vertices, the first one made from a point sits at index 10,
// yet number 11 gives null because the limit is the table size and not the vector's.
QRNMeshVert* OldModelMeshSection::tableVertex(int k) const
{
  return k >= 1 && k <= tableVertices ? s.vertices[k - 1] : nullptr;
}

QRNMeshVert* OldModelMeshSection::pointVertex(const QRNReal3D& p)
{
  QRNMeshVert* v = skin->getGlobalMesh()->insVert(p, true);
  // insVert may hand back a vertex that is already listed, from the tables or an earlier point.
  // Only a new one is appended; otherwise the clean-up would be given the same vertex twice.
  if (v && known.insert(v).second)
    s.vertices.push_back(v);
  return v;
}

QRNMeshWire* OldModelMeshSection::tableWire(int n) const
{
  QRNMeshWire* w = n >= 1 && n <= tableWires ? s.wires[n - 1] : nullptr;
  return w && !w->mesh ? w : nullptr;
}

// A null `w` asks for a new wire, which goes to the end of the table and so shifts no number of
// the file. `tail` is handed on between calls for one mesh, so that appending needs no walk
// through the list.
QRNMeshWire* OldModelMeshSection::placeWire(QRNMesh1D* mesh, QRNMeshWire* w, QRNMeshVert* a, QRNMeshVert* b,
                                            QRNMeshWire*& tail)
{
  if (!w) {
    w = new QRNMeshWire(skin);
    s.wires.push_back(w);
  }
  w->mesh = mesh;
  w->verts[0] = a;
  w->verts[1] = b;
  if (old.fileOrder)
    SkinReaderDetail::linkAtEnd(mesh->firstWire, tail, w);
  else
    linkAtFront(mesh->firstWire, w);
  ++mesh->numWires;
  return w;
}

// Before 1.3 nothing is counted, and a wrong record is passed over silently.
void OldModelMeshSection::fault()
{
  if (old.faults)
    ++s.faults;
}

// The line end put into `c` matches no record letter, so the closing records are skipped as well,
// while the clean-up still runs.
void OldModelMeshSection::stop()
{
  fault();
  cut = true;
  c = '\n';
}

// Cleans up itself because read() returns at once on false and does not reach its own call; either
// way the clean-up runs once.
bool OldModelMeshSection::corrupted()
{
  cleanup();
  const std::string where = "line " + std::to_string(f.lineNumber());
  ReadReport::fail(SkinReadReport::Damaged, "File corrupted!!\nSkin model file: the load stopped at " + where, where);
  return false;
}

// The vertex and wire counts are asked for now, not taken from the fixed table sizes, because both
// tables may have grown. No element is added in this section, so elementCount still holds.
void OldModelMeshSection::cleanup()
{
  QRNSkinReader::cleanup_mesh(skin, s.vertexTable(), s.vertexCount(), s.wireTable(), s.wireCount(), s.elementTable(),
                              elementCount);
}
