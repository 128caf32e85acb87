// The skin model readers of versions 1.0 to 1.5: one tolerance line (1.5 adds
// the mesh tolerance), no attribute lines, topology records that record
// their own incidences and mesh records with inline points. The geometry
// section and the topology record readers are the version 1.9 ones; every
// number is checked against its table, every loop stops at the end of the
// file, and the mesh clean-up links what the records placed.

#include <SkinForge/QRNSkinReader.h>

#include "ReadReport.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSurface.h>

#include "ExchangeFiles.h"
#include "SkinModelVersions.h"
#include "SkinReaderDetail.h"
#include "SkinScan.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace SkinReaderDetail;

namespace {

// What changes from one old version to the next.
struct OldVersion
{
  explicit OldVersion(int m)
      : minor(m), loopReference(m >= 1), wireTable(m >= 2), faults(m >= 3), wholeMaterial(m >= 3), fileOrder(m >= 4),
        commaNeighbours(m >= 4), endPasses(m >= 4), keepsLonelyCommons(m >= 4), meshTolerance(m >= 5),
        numbersFromFile(m >= 5), nodeRecordsIncidences(m < 5), canonicalObjects(m >= 5), doubleFaceLists(m >= 5)
  {
  }
  int minor;
  bool loopReference;        // " (B%d)" after a loop word
  bool wireTable;            // the segment count line and file-wide wire numbers
  bool faults;               // faults counted and reported, "File corrupted!!"
  bool wholeMaterial;        // the rest of the group line is the material
  bool fileOrder;            // wires and elements appended, not put in front
  bool commaNeighbours;      // ",,T%d" neighbour lists
  bool endPasses;            // patches without surface leave the skin
  bool keepsLonelyCommons;   // a common vertex with no near vertex stays
  bool meshTolerance;        // a mesh tolerance line
  bool numbersFromFile;      // geometry numbers kept as the objects' numbers
  bool nodeRecordsIncidences;
  bool canonicalObjects;     // "O" records after the clean-up
  bool doubleFaceLists;      // "D" lists at the end
};

template <typename T>
void linkAtFront(T*& head, T* item)
{
  item->previous = nullptr;
  item->next = head;
  if (head)
    head->previous = item;
  head = item;
}

bool readPoint(SkinScan& f, const char* format, QRNReal3D& p)
{
  char open = 0, c1 = 0, c2 = 0, close = 0;
  return f.scan(format, &open, &p.x, &c1, &p.y, &c2, &p.z, &close) == 7;
}

// A 1.0 patch record written as 1.1 does: a boundary reference of 0 after
// each loop word links nothing.
std::string withLoopReferences(const std::string& line)
{
  std::string out;
  std::size_t at = 0;
  while (true) {
    std::size_t found = std::string::npos;
    for (const char* word : {"extL:", "intL:"}) {
      const std::size_t k = line.find(word, at);
      if (k < found)
        found = k;
    }
    if (found == std::string::npos)
      break;
    out += line.substr(at, found + 5 - at) + " (B0)";
    at = found + 5;
  }
  return out + line.substr(at);
}

}  // namespace

bool QRNSkinReader::loadSkinModelOld(SkinScan& f, long long size, int minor)
{
  LoadState s;
  s.size = size;
  s.version = &SkinModelVersion::of(minor);
  recordFaults = 0;
  elementTail = nullptr;
  commonTail = nullptr;
  return readModelSections(f, s);
}

bool QRNSkinReader::readOldModelHeader(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  char word[64] = {}, c1 = 0, c2 = 0, c3 = 0;
  double tolerance = 0;
  if (f.scan("%63s%c%c%c%lf\n", word, &c1, &c2, &c3, &tolerance) != 5)
    return false;
  if (!skin->setTolerance(tolerance))
    return endLoad(s, true);
  if (old.meshTolerance) {
    if (f.scan("%63s%c%c%c%lf\n", word, &c1, &c2, &c3, &tolerance) != 5)
      return false;
    if (!skin->setMeshTolerance(tolerance))
      return endLoad(s, true);
  }
  // Nodes, edges, patches, elements, (segments,) vertices; then the common
  // vertex (and canonical object) lines, not used.
  int counts[6] = {};
  for (int i = 0; i < 6; ++i) {
    if (i == 4 && !old.wireTable)
      continue;
    char w[64] = {};
    if (f.scan("%d %63s\n", &counts[i], w) != 2 || counts[i] > s.size)
      return false;
    if (counts[i] < 0)
      counts[i] = 0;
  }
  for (int i = old.canonicalObjects ? 2 : 1; i > 0; --i) {
    int unused = 0;
    char w1[64] = {}, w2[64] = {};
    if (f.scan("%d %63s %63s\n", &unused, w1, w2) != 3)
      return false;
  }
  f.skipLine();
  for (int i = 0; i < counts[0]; ++i) {
    s.nodes.push_back(new QRNNode(skin));
    skin->getNodeList().pushBack(s.nodes.back());
  }
  for (int i = 0; i < counts[1]; ++i) {
    s.edges.push_back(new QRNEdge(skin));
    skin->getEdgeList().pushBack(s.edges.back());
  }
  for (int i = 0; i < counts[2]; ++i) {
    s.patches.push_back(new QRNPatch(skin));
    skin->getPatchList().pushBack(s.patches.back());
  }
  for (int i = 0; i < counts[3]; ++i)
    s.elements.push_back(new QRNMeshElem(skin));
  for (int i = 0; i < counts[4]; ++i) {
    s.wires.push_back(new QRNMeshWire(skin));
    s.wires.back()->number = i + 1;
  }
  for (int i = 0; i < counts[5]; ++i)
    s.vertices.push_back(new QRNMeshVert(skin));
  // The mesh section adds to the vertex and wire tables; its numbers name
  // the header's entries only.
  s.tableWires = counts[4];
  s.tableVertices = counts[5];
  return true;
}

bool QRNSkinReader::readOldModelGeometry(SkinScan& f, LoadState& s)
{
  readGeometrySection(f, s);
  // The faults that count start with the mesh section.
  s.faults = 0;
  f.skipLine();
  s.current = f.get();

  return true;
}

bool QRNSkinReader::readOldModelTopology(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  const int nodeCount = s.nodeCount(), edgeCount = s.edgeCount(), patchCount = s.patchCount();
  QRNNode** nodes = s.nodeTable();
  QRNEdge** edges = s.edgeTable();
  QRNPatch** patches = s.patchTable();
  int& c = s.current;
  while (c == 'N') {
    QRNNode* n = entry(s.nodes, readNodeTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount));
    if (n && old.nodeRecordsIncidences)
      for (const auto& [letter, k] : listedIncidences) {
        if (letter == 'E' && entry(s.edges, k))
          n->insIncEdge(s.edges[k - 1]);
        else if (letter == 'P' && entry(s.patches, k))
          n->insIncPatch(s.patches[k - 1]);
      }
    c = f.get();
  }
  while (c == 'E') {
    QRNEdge* e = entry(s.edges, readEdgeTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount));
    if (e)
      for (const auto& [letter, k] : listedIncidences)
        if (letter == 'P' && entry(s.patches, k))
          e->insIncPatch(s.patches[k - 1]);
    // The segment's length is not handed to the tolerance: it is the file's.
    if (e && !old.numbersFromFile && !e->curve && e->firstNode && e->lastNode) {
      e->curve = new QRNSegment(skin, e->firstNode->coord, e->lastNode->coord);
      e->curve->computeBoundingBox();
    }
    c = f.get();
  }
  while (c == 'P') {
    if (old.loopReference) {
      readPatchTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount, true);
    } else {
      const std::string line = withLoopReferences(f.boundedLine(std::string::npos)) + "\n";
      SkinScan record(line);
      readPatchTopology(record, nodes, nodeCount, edges, edgeCount, patches, patchCount, true);
    }
    c = f.get();
  }
  recordFaults = 0;

  return true;
}

bool QRNSkinReader::readOldModelMesh(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  const int edgeCount = s.edgeCount(), patchCount = s.patchCount();
  const int elementCount = s.elementCount(), tableWires = s.tableWires, tableVertices = s.tableVertices;
  int& c = s.current;
  // The mesh section. A point given inline is the global mesh's vertex there.
  f.skipLine();
  c = f.get();
  std::set<QRNMeshVert*> known(s.vertices.begin(), s.vertices.end());
  // A number names a vertex of the file's table, never one made from a point.
  const auto tableVertex = [&](int k) { return k >= 1 && k <= tableVertices ? s.vertices[k - 1] : nullptr; };
  const auto pointVertex = [&](const QRNReal3D& p) {
    QRNMeshVert* v = skin->getGlobalMesh()->insVert(p, true);
    if (v && known.insert(v).second)
      s.vertices.push_back(v);
    return v;
  };
  const auto fault = [&] {
    if (old.faults)
      ++s.faults;
  };
  // A wire from `a` to `b` into `mesh`; `w` from the table or new.
  const auto placeWire = [&](QRNMesh1D* mesh, QRNMeshWire* w, QRNMeshVert* a, QRNMeshVert* b, QRNMeshWire*& tail) {
    if (!w) {
      w = new QRNMeshWire(skin);
      s.wires.push_back(w);
    }
    w->mesh = mesh;
    w->verts[0] = a;
    w->verts[1] = b;
    if (old.fileOrder)
      linkAtEnd(mesh->firstWire, tail, w);
    else
      linkAtFront(mesh->firstWire, w);
    ++mesh->numWires;
    return w;
  };
  const auto tableWire = [&](int n) -> QRNMeshWire* {
    QRNMeshWire* w = n >= 1 && n <= tableWires ? s.wires[n - 1] : nullptr;
    return w && !w->mesh ? w : nullptr;
  };
  // One element line into `owner`; false when it is cut short.
  const auto elementLine = [&](QRNMesh2D* owner) {
    if (old.commaNeighbours) {
      const int r = readElementLine(f, owner, s.elementTable(), elementCount, s.vertexTable(), tableVertices, false);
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
    char t = 0, colon = 0;
    int number = 0;
    if (f.scan("\t%c%d%c", &t, &number, &colon) != 3)
      return false;
    QRNMeshElem* e = entry(s.elements, number);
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
      linkAtEnd(owner->firstElement, elementTail, e);
    else
      linkAtFront(owner->firstElement, e);
    ++owner->numTriangles;
    for (int j = 0; j < 3; ++j) {
      if (QRNMeshElem* other = entry(s.elements, neighbours[j]))
        e->insAdjElem(static_cast<char>(j), other);
      else if (neighbours[j] != -1)
        fault();
    }
    return true;
  };
  // The near list of a vertex line; the clean-up rebuilds it from the mesh.
  const auto nearList = [&](int& count) {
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
  };
  // The mesh section ends at a record cut short.
  bool cut = false;
  const auto stop = [&] {
    fault();
    cut = true;
    return '\n';
  };
  // The stop keeps what was loaded; the clean-up frees what no record placed.
  const auto corrupted = [&] {
    cleanup_mesh(skin, s.vertexTable(), s.vertexCount(), s.wireTable(), s.wireCount(), s.elementTable(),
                 elementCount);
    const std::string where = "line " + std::to_string(f.lineNumber());
    ReadReport::fail(SkinReadReport::Damaged, "File corrupted!!\nSkin model file: the load stopped at " + where, where);
    return false;
  };

  while (!cut && c == 'G') {
    int number = 0, ns = 0, ne = 0;
    char colon = 0, type = 0, S = 0, E = 0;
    double step = 0, radius = 0;
    if (f.scan("%d%c\t%c\t%d%c\t%d%c\t%lf\t%lf", &number, &colon, &type, &ns, &S, &ne, &E, &step, &radius) !=
            9 ||
        ns < 0 || ne < 0 || ns > s.size || ne > s.size) {
      c = stop();
      break;
    }
    if (f.get() != '\t')
      fault();
    // The rest of the line, whatever its length (1.0 to 1.2: one word).
    std::string material = f.boundedLine(4096);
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
    QRNMesh1D* wireMesh = group ? group->getWireMesh() : nullptr;
    QRNMeshWire* tail = lastWire(wireMesh);
    for (int i = 0; i < ns && !cut; ++i) {
      char letter = 0, colon2 = 0;
      int n = 0;
      QRNReal3D a, b;
      if (f.scan("\t%c%d%c", &letter, &n, &colon2) != 3 || !readPoint(f, "\t%c%lf%c%lf%c%lf%c", a) ||
          !readPoint(f, "\t%c%lf%c%lf%c%lf%c\n", b)) {
        c = stop();
        break;
      }
      QRNMeshWire* w = old.wireTable ? tableWire(n) : nullptr;
      if (!wireMesh || (old.wireTable && !w)) {
        fault();
        continue;
      }
      w = placeWire(wireMesh, w, pointVertex(a), pointVertex(b), tail);
      if (!old.wireTable)
        w->number = i + 1;
    }
    QRNMesh2D* surface = group ? group->getSurfaceMesh() : nullptr;
    elementTail = lastElement(surface);
    for (int i = 0; i < ne && !cut; ++i)
      if (!elementLine(surface))
        c = stop();
    if (surface && (ne > 0 || old.fileOrder))
      surface->clearCells(true);
    if (!cut)
      c = f.get();
  }
  while (!cut && c == 'C') {
    char v = 0, colon = 0, letter = 0, colon2 = 0;
    int k = 0, count = 0;
    QRNReal3D p;
    if (f.scan("%c%c\t%c%d%c\t", &v, &colon, &letter, &k, &colon2) != 5 ||
        !readPoint(f, "%c%lf%c%lf%c%lf%c", p) || !nearList(count)) {
      c = stop();
      break;
    }
    QRNMeshVert* vertex = tableVertex(k);
    if (!vertex || vertex->mesh) {
      fault();
    } else if (count == 0 && !old.keepsLonelyCommons) {
      // A vertex near nothing is dropped; a later record naming it is a fault.
      known.erase(vertex);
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
  while (!cut && c == 'P') {
    int p = 0, nv = 0, ne = 0;
    char colon = 0, v = 0, blank = 0, e = 0;
    if (f.scan("%d%c\t%d%c%c%d%c\n", &p, &colon, &nv, &v, &blank, &ne, &e) != 7 || nv < 0 || ne < 0 ||
        nv > s.size || ne > s.size) {
      c = stop();
      break;
    }
    if (old.faults && p > patchCount)
      return corrupted();
    QRNPatch* patch = entry(s.patches, p);
    QRNMesh2D* mesh = patch ? patch->mesh : nullptr;
    if (!mesh) {
      c = stop();
      break;
    }
    mesh->clearCells(true);
    if (QRNGroup* g = skin->getGroup(patch->group))
      mesh->settings = g->settings;
    QRNMeshVert* tail = lastVertex(mesh);
    for (int i = 0; i < nv && !cut; ++i) {
      char letter = 0, colon2 = 0, b1 = 0, open = 0, comma = 0, close = 0;
      int k = 0, count = 0;
      double u = 0, w = 0;
      QRNReal3D point;
      // The (u, v) pair is not kept.
      if (f.scan("\t%c%d%c%c", &letter, &k, &colon2, &b1) != 4 ||
          f.scan("%c%lf%c%lf%c", &open, &u, &comma, &w, &close) != 5 ||
          !readPoint(f, " %c%lf%c%lf%c%lf%c", point) || !nearList(count)) {
        c = stop();
        break;
      }
      QRNMeshVert* vertex = tableVertex(k);
      if (!vertex || vertex->mesh) {
        fault();
        continue;
      }
      if (old.fileOrder) {
        appendVertex(mesh, vertex, tail);
      } else {
        vertex->mesh = mesh;
        linkAtFront(mesh->firstVertex, vertex);
        ++mesh->numVertices;
      }
      vertex->position = point;
    }
    elementTail = lastElement(mesh);
    for (int i = 0; i < ne && !cut; ++i)
      if (!elementLine(mesh))
        c = stop();
    if (!cut)
      c = f.get();
  }
  while (!cut && c == 'E') {
    int i = 0, n = 0;
    char colon = 0;
    if (f.scan("%d%c\t", &i, &colon) != 2) {
      c = stop();
      break;
    }
    if (old.faults && i > edgeCount)
      return corrupted();
    QRNEdge* edge = entry(s.edges, i);
    QRNMesh1D* mesh = edge ? edge->mesh : nullptr;
    if (!mesh) {
      c = stop();
      break;
    }
    const bool points = edge->group == -1 || !old.wireTable;
    char w[64] = {};
    char letter = 0;
    if ((points ? f.scan("%d%63s\n", &n, w) : f.scan("%d%c\n", &n, &letter)) != 2 || n < 0 ||
        n > s.size) {
      c = stop();
      break;
    }
    QRNMeshWire* tail = lastWire(mesh);
    if (points) {
      std::vector<QRNMeshVert*> chain;
      for (int k = 0; k <= n; ++k) {
        QRNReal3D p;
        if (!readPoint(f, "\t\t%c%lf%c%lf%c%lf%c\n", p)) {
          c = stop();
          break;
        }
        chain.push_back(pointVertex(p));
      }
      if (cut)
        break;
      if (edge->group == -1 && mesh->firstWire) {
        // A second block for an edge whose block replaces its mesh: the
        // first one stays (its wires are in the tables).
        fault();
        c = f.get();
        continue;
      }
      // The chain keeps its order in front of what the mesh had.
      QRNMeshWire* head = mesh->firstWire;
      std::vector<QRNMeshWire*> made;
      for (int k = 0; k < n; ++k) {
        QRNMeshWire* x = new QRNMeshWire(skin);
        s.wires.push_back(x);
        x->mesh = mesh;
        x->verts[0] = chain[k];
        x->verts[1] = chain[k + 1];
        made.push_back(x);
      }
      for (std::size_t k = 0; k < made.size(); ++k) {
        made[k]->previous = k ? made[k - 1] : nullptr;
        made[k]->next = k + 1 < made.size() ? made[k + 1] : head;
      }
      if (!made.empty()) {
        if (head)
          head->previous = made.back();
        mesh->firstWire = made.front();
        mesh->numWires += n;
      }
    } else {
      for (int k = 0; k < n; ++k) {
        char S = 0, colon2 = 0;
        int number = 0;
        QRNReal3D a, b;
        if (f.scan("\t%c%d%c", &S, &number, &colon2) != 3 || !readPoint(f, "\t%c%lf%c%lf%c%lf%c", a) ||
            !readPoint(f, "\t%c%lf%c%lf%c%lf%c\n", b)) {
          c = stop();
          break;
        }
        if (QRNMeshWire* x = tableWire(number))
          placeWire(mesh, x, pointVertex(a), pointVertex(b), tail);
        else
          fault();
      }
    }
    if (!cut)
      c = f.get();
  }
  // Links elements and wires into their vertices and drops what no record
  // placed (1.0 to 1.3 too: nothing is left loose or half-linked).
  cleanup_mesh(skin, s.vertexTable(), s.vertexCount(), s.wireTable(), s.wireCount(), s.elementTable(), elementCount);
  const auto nextInMesh = [&] {
    const int r = f.get();
    return r == EOF ? '\n' : r;
  };
  if (c == EOF)
    c = '\n';
  while (old.canonicalObjects && c == 'O') {
    readCanonicalObj(f, false);
    c = nextInMesh();
  }
  while (c == 'B') {
    const int r = readBoundaryEdge(f, s.vertexTable(), tableVertices);
    if (old.faults)
      s.faults += r;
    c = nextInMesh();
  }
  while (c == 'W') {
    const int r = readWedge(f, s.vertexTable(), tableVertices);
    if (old.faults)
      s.faults += r;
    c = nextInMesh();
  }
  for (QRNEdge* e : s.edges)
    if (e->mesh && e->mesh->numWires > 0)
      e->fillMeshVertList();
  return true;
}

bool QRNSkinReader::mapOldModelPortsAndLoads(SkinScan&, LoadState& s)
{
  const OldVersion old(s.version->minor);
  if (old.wireTable)
    mapPortsAndLoad(s.elementTable(), s.elementCount(), s.wireTable(), s.wireCount());
  return true;
}

bool QRNSkinReader::readOldDoubleFaceLists(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  int& c = s.current;
  const auto fault = [&] {
    if (old.faults)
      ++s.faults;
  };
  const auto nextInMesh = [&] {
    const int r = f.get();
    return r == EOF ? '\n' : r;
  };
  while (old.doubleFaceLists && c == 'D') {
    char w1[64] = {}, w2[64] = {};
    int n = 0;
    if (f.scan("%63s %63s %d\n", w1, w2, &n) != 3 || n < 0 || n > s.size) {
      fault();
      break;
    }
    std::vector<int> numbers;
    for (int k = 0; k < n; ++k) {
      char letter = 0;
      int e = 0;
      if (f.scan("%c%d\n", &letter, &e) != 2) {
        fault();
        break;
      }
      numbers.push_back(e - 1);
    }
    for (QRNMeshElem* e : skin->getMeshElements(numbers))
      if (e)
        e->setDoubleFace(true);
    c = nextInMesh();
  }
  return true;
}

bool QRNSkinReader::finishOldModelLoad(SkinScan&, LoadState& s)
{
  const OldVersion old(s.version->minor);
  if (const int dropped = SkinReaderDetail::dropUnbuilt(*skin, old.endPasses); old.faults)
    s.faults += dropped;
  if (old.faults && s.faults > 0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Warning! The File contains %d errors.\nThis may cause some data loss or, worse, a future crash!",
                  s.faults);
    QRNSkin::Message(text, QRNSkin::Error);
  }
  return true;
}

bool QRNSkinReader::loadSkinModelV1(SkinScan& file, long long size, int minor)
{
  return loadSkinModelOld(file, size, minor == 0 ? 0 : 1);
}

bool QRNSkinReader::loadSkinModelV2(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 2);
}

bool QRNSkinReader::loadSkinModelV3(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 3);
}

bool QRNSkinReader::loadSkinModelV4(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 4);
}

bool QRNSkinReader::loadSkinModelV5(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 5);
}
