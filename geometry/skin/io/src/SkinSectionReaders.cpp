// The record readers of the skin model file's topology and mesh sections.
// The file is untrusted: every number is checked against its table (a
// record naming nothing is read to its end and counted as a fault), and a
// record cut short ends its block, so every loop stops at the end of the file.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/TextHelpers.h>

#include "SkinReaderDetail.h"
#include "SkinScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace SkinReaderDetail;

namespace SkinReaderDetail {

// The vertex must not be in a list yet, since linkAtEnd overwrites both its links, and `tail` must
// be the true last vertex or the ones after it are lost from the list.
void appendVertex(QRNMesh* mesh, QRNMeshVert* v, QRNMeshVert*& tail)
{
  v->mesh = mesh;
  linkAtEnd(mesh->firstVertex, tail, v);
  ++mesh->numVertices;
}

void readBulk(QRNObject& object, int* first, int* second)
{
  AttributeImpl& a = object.attributeSet();
  const auto found = a.find("BULK");
  // Without the key the numbers keep what the caller put in them; with it, a missing word counts
  // as 0. "3 5" gives 3 and 5, "3" gives 3 and 0.
  if (found == a.end())
    return;
  const std::string text = AttributeImpl::getString(found->second);
  std::vector<std::string> words;
  split(text, " \t", words);
  *first = words.empty() ? 0 : textToInt(words[0]);
  if (second)
    *second = words.size() > 1 ? textToInt(words[1]) : 0;
  // From here on the volume lives in the object's field alone, not in its attributes as well.
  a.remove("BULK");
}

// "inc E4 P7" gives (E, 4) and (P, 7); the word "inc" itself falls out because it starts with
// neither letter. The cursor ends on the next line.
std::vector<std::pair<char, int>> readIncidenceOrder(SkinScan& file)
{
  // The rest of the line: "inc", then letters with numbers.
  std::vector<std::pair<char, int>> listed;
  const std::string line = file.boundedLine(std::string::npos);
  std::vector<std::string> words;
  split(line, " \t", words);
  for (const std::string& w : words)
    if (w.size() > 1 && (w[0] == 'E' || w[0] == 'P'))
      listed.emplace_back(w[0], textToInt(w.substr(1)));
  return listed;
}

}  // namespace SkinReaderDetail

namespace {

// The near list of a vertex line: " %d:" and " V%d" per near vertex. False
// when the line falls short. Each listed vertex goes to the front in turn,
// once: the list holds them in the order of their last mention.
bool readNearList(SkinScan& file, QRNMeshVert* v, QRNMeshVert** vertices, int vertexCount, int& faults,
                  std::vector<QRNMeshVert*>& listed)
{
  char blank = 0, colon = 0, b = 0, letter = 0;
  int n = 0;
  if (file.character(blank) != 1 || file.integer(n) != 1 || file.character(colon) != 1)
    return false;
  // The vector belongs to the caller and is reused from line to line, which saves an allocation
  // per vertex.
  listed.clear();
  bool complete = true;
  for (int i = 0; i < n; ++i) {
    int h = 0;
    // The neighbours read before the line broke off are still stored below; then the result is
    // false.
    if (file.character(b) != 1 || file.character(letter) != 1 || file.integer(h) != 1) {
      complete = false;
      break;
    }
    if (h >= 1 && h <= vertexCount && vertices[h - 1])
      listed.push_back(vertices[h - 1]);
    else
      ++faults;
  }
  // `v` is null when the vertex record was refused. Its list has still been read, so the cursor
  // stands where the next record begins.
  if (v && !listed.empty()) {
    if (v->nearVertices || listed.size() > 16) {
      // Going backwards, the first vertex listed is inserted last and so ends up in front.
      for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        v->insNearVert(*it);
    } else {
      // A short list of a vertex met for the first time: the same records
      // without a walk per insertion.
      std::size_t kept = 0;
      for (std::size_t i = 0; i < listed.size(); ++i) {
        QRNMeshVert* x = listed[i];
        // The vertex itself is treated as a repeat and dropped, as is an entry that comes again
        // later: 4 7 4 becomes 7 4.
        bool later = x == v;
        for (std::size_t j = i + 1; j < listed.size() && !later; ++j)
          later = listed[j] == x;
        // `kept` cannot pass i, so the entries that later rounds compare with are still untouched.
        if (!later)
          listed[kept++] = x;
      }
      listed.resize(kept);
      v->replaceNearVertices(listed);
    }
  }
  if (!complete)
    return false;
  // This takes the line feed and any white space before the next record.
  file.space();
  return true;
}

// "\t%c%d%c%c" and the rest of a mesh vertex line: vertex k goes to the end
// of the mesh's list. False when the line falls short.
bool readVertexLine(SkinScan& file, QRNMesh* mesh, QRNMeshVert*& tail, QRNMeshVert** vertices, int vertexCount,
                    int& faults, std::vector<QRNMeshVert*>& listed)
{
  char letter = 0, colon = 0, blank = 0, open = 0, c1 = 0, c2 = 0, close = 0;
  int k = 0;
  QRNReal3D p;
  file.space();
  if (file.character(letter) != 1 || file.integer(k) != 1 || file.character(colon) != 1 ||
      file.character(blank) != 1)
    return false;
  if (file.character(open) != 1 || file.real(p.x) != 1 || file.character(c1) != 1 || file.real(p.y) != 1 ||
      file.character(c2) != 1 || file.real(p.z) != 1 || file.character(close) != 1)
    return false;
  QRNMeshVert* v = nullptr;
  // A vertex that already has a mesh was placed by an earlier record. Linking it again would break
  // the list it is in, so the repeat counts as a fault.
  if (k >= 1 && k <= vertexCount && vertices[k - 1] && !vertices[k - 1]->mesh) {
    v = vertices[k - 1];
    appendVertex(mesh, v, tail);
    v->position = p;
  } else {
    ++faults;
  }
  // The list is read even when `v` is null, to bring the cursor to the next line.
  return readNearList(file, v, vertices, vertexCount, faults, listed);
}

// A wire line after its "\tS%d:" head, into `mesh` (appended); -1 when it
// falls short.
int readWireBody(SkinScan& file, QRNMesh1D* mesh, QRNMeshWire* w, QRNMeshWire*& tail,
                 QRNMeshVert** vertices, int vertexCount, bool withAttributes)
{
  int faults = 0;
  char v1 = 0, blank = 0, v2 = 0;
  int a = 0, b = 0;
  // Both ends are read before the wire is touched, so a line cut short here leaves it out of the
  // mesh.
  if (file.scan("\t%c%d", &v1, &a) != 2 || file.scan("%c%c%d\n", &blank, &v2, &b) != 3)
    return -1;
  // freshWire gives null for a wire that is unknown or already placed; the line then counts as one
  // fault, but its attribute line must still be consumed.
  if (w) {
    w->mesh = mesh;
    const int ends[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
      // An end that names no vertex leaves that side of the wire as it was; the wire joins the
      // mesh all the same.
      if (ends[i] >= 1 && ends[i] <= vertexCount && vertices[ends[i] - 1]) {
        w->verts[i] = vertices[ends[i] - 1];
        w->verts[i]->insIncWire(w);
      } else {
        ++faults;
      }
    }
    linkAtEnd(mesh->firstWire, tail, w);
    ++mesh->numWires;
  } else {
    ++faults;
  }
  if (withAttributes) {
    if (w) {
      file.readAttributes(w->attributeSet());
      // Starting from the present volume keeps it when the attributes hold no "BULK".
      int volume = w->volume;
      readBulk(*w, &volume, nullptr);
      w->volume = volume;
    } else {
      // The attributes of a refused wire go into a set that is thrown away.
      AttributeImpl scratch;
      file.readAttributes(scratch);
    }
  }
  return faults;
}

// A wire already in a mesh gives null, so a number recorded twice stays with its first mesh.
QRNMeshWire* freshWire(int w, QRNMeshWire** wires, int wireCount)
{
  if (w < 1 || w > wireCount || !wires[w - 1] || wires[w - 1]->mesh)
    return nullptr;
  return wires[w - 1];
}

}  // namespace

int QRNSkinReader::readNodeTopology(SkinScan& file, QRNNode**, int nodeCount, QRNEdge**, int, QRNPatch**, int)
{
  int n = 0;
  char colon = 0, next = 0;
  const int read = file.scan("%d%c%c", &n, &colon, &next);
  // Incidences are rebuilt from the edge and patch records.
  if (read != 3) {
    ++recordFaults;
    file.skipLine();
    return 0;
  }
  // The list is handed over in this member, valid until the next node or edge record replaces it;
  // a line without a list leaves it empty.
  listedIncidences.clear();
  if (next != '\n')
    listedIncidences = readIncidenceOrder(file);
  // 0 tells the caller that the number is outside the table; the line has been read in either
  // case.
  return n >= 1 && n <= nodeCount ? n : 0;
}

int QRNSkinReader::readEdgeTopology(SkinScan& file, QRNNode** nodes, int nodeCount, QRNEdge** edges, int edgeCount,
                                    QRNPatch**, int)
{
  int i = 0, group = 0, a = 0, b = 0;
  char blank = 0, g = 0, colon = 0, l1 = 0, dash = 0, l2 = 0, next = 0;
  // "5 G2:", a tab and "N1-N4" give edge 5, group 2 and the end nodes 1 and 4. The letters and
  // marks are taken as they come and not compared.
  if (file.scan("%d%c%c%d%c\t", &i, &blank, &g, &group, &colon) != 5 ||
      file.scan("%c%d%c", &l1, &a, &dash) != 3 || file.scan("%c%d%c", &l2, &b, &next) != 3) {
    ++recordFaults;
    file.skipLine();
    return 0;
  }
  listedIncidences.clear();
  // The list is read before the edge number is checked, so a refused record still leaves the
  // cursor on the next line.
  if (next != '\n')
    listedIncidences = readIncidenceOrder(file);
  if (i < 1 || i > edgeCount || !edges[i - 1]) {
    ++recordFaults;
    return 0;
  }
  QRNEdge* e = edges[i - 1];
  e->group = group;
  // The end and the node's incidence are set together. A number that names no node leaves that end
  // as it was and counts a fault, and the edge number is still returned.
  if (a >= 1 && a <= nodeCount && nodes[a - 1]) {
    e->firstNode = nodes[a - 1];
    e->firstNode->insIncEdge(e);
  } else {
    ++recordFaults;
  }
  if (b >= 1 && b <= nodeCount && nodes[b - 1]) {
    e->lastNode = nodes[b - 1];
    e->lastNode->insIncEdge(e);
  } else {
    ++recordFaults;
  }
  return i;
}

// Reads the patch's line field by field: the inner nodes, then the loops, which are built as rings
// of tracts. The loops are then compared with the boundary loops of the surface, and a mismatch,
// or `force`, passes the patch to work_around_the_border_of. The result is the patch number, or 0
// when the record names no patch. The edges must have their nodes already, since these receive the
// patch too.
int QRNSkinReader::readPatchTopology(SkinScan& file, QRNNode** nodes, int nodeCount, QRNEdge** edges, int edgeCount,
                                     QRNPatch** patches, int patchCount, bool force)
{
  int p = 0, group = 0;
  char blank = 0, g = 0, colon = 0;
  if (file.scan("%d%c%c%d%c", &p, &blank, &g, &group, &colon) != 5) {
    ++recordFaults;
    file.skipLine();
    return 0;
  }
  QRNPatch* patch = p >= 1 && p <= patchCount ? patches[p - 1] : nullptr;
  if (!patch) {
    ++recordFaults;
    file.skipLine();
    return 0;
  }
  patch->group = group;
  char word[1024] = {};
  char next = 0, sign = 0;
  if (file.scan("%1023s%c", word, &next) != 2 || file.scan("%c", &sign) != 1) {
    ++recordFaults;
    file.skipLine();
    // The patch exists and has its group, so its number is returned although it gets no loops.
    return p;
  }
  if (patch->surface)
    patch->surface->setCoOriented(sign != '-');

  // From here on c holds the separator after the last item read: a tab opens another field, a
  // space continues a list, and a line feed or EOF ends the record.
  int c = file.get();
  while (c != '\n' && c != EOF) {
    if (c != '\t') {
      // Anything but a tab here ends the record.
      file.skipLine();
      break;
    }
    char following = 0;
    if (file.scan("%1023s%c", word, &following) != 2) {
      ++recordFaults;
      c = EOF;
      break;
    }
    // Without the cast a byte of 255 would equal EOF where char is signed.
    c = static_cast<unsigned char>(following);
    if (std::strcmp(word, "inc") == 0 && c == ' ') {
      while (c == ' ') {
        const int letter = file.get();
        int k = 0;
        char after = 0;
        if ((letter != 'N' && letter != 'E') || file.scan("%d%c", &k, &after) != 2) {
          ++recordFaults;
          // A letter that does not belong here is handed to the outer loop, which skips the rest
          // of the line unless it is a tab or a line feed.
          c = letter;
          break;
        }
        c = static_cast<unsigned char>(after);
        // Edges in this list are read past: a patch gets its edges from its loops. A node and the
        // patch are entered with one another, so that neither names the other alone.
        if (letter == 'N') {
          if (k >= 1 && k <= nodeCount && nodes[k - 1]) {
            patch->insIncNode(nodes[k - 1]);
            nodes[k - 1]->insIncPatch(patch);
          } else {
            ++recordFaults;
          }
        }
      }
    } else if (std::strlen(word) >= 4 && word[3] == 'L') {
      char open = 0, b = 0, close = 0, after = 0;
      int k = 0;
      if (file.scan("%c%c%d%c%c", &open, &b, &k, &close, &after) != 5) {
        ++recordFaults;
        c = EOF;
        break;
      }
      c = static_cast<unsigned char>(after);
      auto* loop = new QRNLoop();
      if (word[0] == 'i')
        loop->outer = 0;
      // k counts the surface's boundary loops from 1, and 0 means that the loop has none, which is
      // no fault.
      if (k > 0 && patch->surface && static_cast<std::size_t>(k) <= patch->surface->boundaryLoops.size()) {
        auto it = patch->surface->boundaryLoops.begin();
        std::advance(it, k - 1);
        // The address of the surface's own entry is kept, and the consistency check below looks
        // for that same address.
        loop->boundaryLoop = &*it;
      } else if (k > 0) {
        ++recordFaults;
      }
      std::vector<QRNTract*> tracts;
      // " +E3 -E5" before a line feed gives edge 3 forwards and edge 5 backwards; the line feed
      // then ends this list and the record.
      while (c == ' ') {
        char sense = 0, letter = 0, end = 0;
        int e = 0;
        if (file.scan("%c", &sense) != 1 || file.scan("%c%d%c", &letter, &e, &end) != 3) {
          ++recordFaults;
          c = EOF;
          break;
        }
        c = static_cast<unsigned char>(end);
        QRNEdge* edge = e >= 1 && e <= edgeCount ? edges[e - 1] : nullptr;
        if (!edge) {
          ++recordFaults;
          // An unknown edge is left out and the loop goes on with the next one.
          continue;
        }
        tracts.push_back(new QRNTract(edge, sense != '-'));
        // The patch incidence must not drop the edge's "JUNCTION" mark.
        const AttributeImpl kept = edge->attributeSet();
        edge->insIncPatch(patch);
        edge->attributeSet() = kept;
        // The nodes at the edge's ends touch the patch as well.
        if (edge->firstNode)
          edge->firstNode->insIncPatch(patch);
        if (edge->lastNode)
          edge->lastNode->insIncPatch(patch);
      }
      // A loop without tracts would have no head to start from, so it is dropped before the patch
      // takes it.
      if (tracts.empty()) {
        delete loop;
        ++recordFaults;
        continue;
      }
      // The tracts form a ring: with three, the last points to the first; a single one points to
      // itself, as (0 + 1) % 1 is 0.
      for (std::size_t t = 0; t < tracts.size(); ++t)
        tracts[t]->next = tracts[(t + 1) % tracts.size()];
      // The head is set before insLoop, so that the patch receives a complete ring.
      loop->head = tracts.front();
      patch->insLoop(loop);
    }
  }

  // Nodes on a loop are not inside the patch.
  for (QRNLoop* loop : SkinModelText::items(patch->loops)) {
    QRNTract* t = loop->head;
    // The ring has no null at its end, so the walk stops on meeting the head again.
    do {
      if (QRNNode* n = t->firstNode())
        patch->elimIncNode(n);
      t = t->next;
    } while (t && t != loop->head);
  }
  // Without a surface there are no boundary loops to compare with.
  if (!patch->surface)
    return p;

  bool inconsistent = force;
  // Counts the loops that name each boundary loop; a consistent patch has 1 in each place. With an
  // external loop 1 and an internal loop 2, a single outer loop naming 1 leaves {1, 0}, which is
  // inconsistent.
  std::vector<int> counted(patch->surface->boundaryLoops.size(), 0);
  bool externalSeen = false;
  for (QRNLoop* loop : SkinModelText::items(patch->loops)) {
    if (loop->boundaryLoop) {
      int index = 0;
      bool found = false;
      for (const QRNBoundaryLoop& b : patch->surface->boundaryLoops) {
        if (&b == loop->boundaryLoop) {
          found = true;
          break;
        }
        ++index;
      }
      // An outer loop must name an external boundary loop and an inner loop an internal one.
      if ((loop->outer != 0) != loop->boundaryLoop->external || !found)
        inconsistent = true;
      else if (counted[index]++ > 0)
        inconsistent = true;
    } else if (!loop->outer) {
      // An outer loop without a boundary loop passes here, because a surface that has no external
      // one is dealt with at the end.
      inconsistent = true;
    }
    if (loop->outer) {
      // A patch may have one outer loop; a second makes it inconsistent.
      if (externalSeen)
        inconsistent = true;
      externalSeen = true;
    }
  }
  for (int n : counted)
    if (n != 1)
      inconsistent = true;
  if (inconsistent)
    work_around_the_border_of(patch);
  if (patch->surface && (!externalSeen || !patch->surface->getExternalBoundaryLoop()))
    for (QRNLoop* loop : SkinModelText::items(patch->loops))
      if (loop->outer)
        patch->insGeometricLoop(loop);
  return p;
}

// Unlike the vertex lines inside a mesh, a vertex here that falls short does not end a block: the
// line is skipped and counted as a fault.
int QRNSkinReader::readCommonVert(SkinScan& file, QRNMeshVert** vertices, int vertexCount)
{
  int faults = 0;
  char v = 0, colon = 0, letter = 0, colon2 = 0, open = 0, c1 = 0, c2 = 0, close = 0;
  int k = 0;
  QRNReal3D p;
  if (file.scan("%c%c\t%c%d%c\t", &v, &colon, &letter, &k, &colon2) != 5 ||
      file.scan("%c%lf%c%lf%c%lf%c", &open, &p.x, &c1, &p.y, &c2, &p.z, &close) != 7) {
    file.skipLine();
    return 1;
  }
  QRNMeshVert* vertex = nullptr;
  if (k >= 1 && k <= vertexCount && vertices[k - 1] && !vertices[k - 1]->mesh) {
    vertex = vertices[k - 1];
    QRNMesh* global = skin->getGlobalMesh();
    // The last vertex is remembered between calls, so that a long run of records does not walk the
    // list each time. It is looked up again when it belongs to another mesh or is no longer the
    // last.
    if (!commonTail || commonTail->mesh != global || commonTail->next)
      commonTail = lastVertex(global);
    appendVertex(global, vertex, commonTail);
    vertex->position = p;
  } else {
    ++faults;
  }
  if (!readNearList(file, vertex, vertices, vertexCount, faults, nearListed)) {
    file.skipLine();
    ++faults;
  }
  return faults;
}

// Returns the faults of one line, -1 when it starts with a letter other than T or Q, and -2 when
// it is cut short. Both callers end their block on a negative result. They must set elementTail to
// the last element of `owner` before the first call, since new elements are linked behind it.
int QRNSkinReader::readElementLine(SkinScan& file, QRNMesh2D* owner, QRNMeshElem** elements, int elementCount,
                                   QRNMeshVert** vertices, int vertexCount, bool withAttributes)
{
  int faults = 0;
  char letter = 0;
  bool doubleFace = false;
  file.space();
  if (file.character(letter) != 1)
    return -2;
  // "DT12:" is a double-faced triangle with number 12, "Q7:" a plain quadrilateral with number 7.
  if (letter == 'D') {
    doubleFace = true;
    if (file.character(letter) != 1)
      return -2;
  }
  if (letter != 'T' && letter != 'Q')
    return -1;
  int t = 0;
  char colon = 0;
  if (file.integer(t) != 1 || file.character(colon) != 1)
    return -2;
  // An element that has a mesh already is not moved. The line is still read to its end, and its
  // numbers are checked, with `e` null.
  QRNMeshElem* e = t >= 1 && t <= elementCount && elements[t - 1] && !elements[t - 1]->mesh ? elements[t - 1] : nullptr;
  const int n = letter == 'T' ? 3 : 4;
  if (e) {
    ++elementsPlaced;
    e->numVerts = n;
    // The skin's face check is invalidated once for all the load's elements.
    if (doubleFace || elementsPlaced == 1)
      e->setDoubleFace(doubleFace);
    else
      e->doubleFace = false;
    e->mesh = owner;
    linkAtEnd(owner->firstElement, elementTail, e);
    if (n == 3)
      ++owner->numTriangles;
    else
      ++owner->numQuadrilaterals;
  } else {
    ++faults;
  }
  for (int i = 0; i < n; ++i) {
    char blank = 0, v = 0;
    int k = 0;
    if (file.character(blank) != 1 || file.character(v) != 1 || file.integer(k) != 1) {
      // An element cut short among its corners stays in the mesh, so the load is no longer whole;
      // a refused one changes nothing.
      elementsWhole = elementsWhole && !e;
      return -2;
    }
    // Incidences and near lists come from the clean-up, once every
    // element is placed.
    if (k >= 1 && k <= vertexCount && vertices[k - 1]) {
      // A corner whose number is wrong keeps its old value, and the test below finds it when that
      // is null or repeats another corner.
      if (e)
        e->verts[i] = vertices[k - 1];
    } else {
      ++faults;
    }
  }
  // A corner missing or repeated sends the element with the clean-up.
  for (int i = 0; e && i < n && elementsWhole; ++i)
    for (int j = 0; j <= i && elementsWhole; ++j)
      elementsWhole = e->verts[i] && (j == i || e->verts[j] != e->verts[i]);
  // The neighbours of each side as listed; they go to the element's side
  // lists as they would one by one, also when the line is cut short.
  for (std::vector<QRNMeshElem*>& list : sideListed)
    list.clear();
  // The same neighbours as plain table positions from 0, for watchSides.
  sideNamed.clear();
  // Runs on each way out once the sides have begun, so that neighbours read before a cut are kept.
  const auto place = [&] {
    if (!e)
      return;
    for (int i = 0; i < n; ++i)
      e->insAdjElems(static_cast<char>(i), sideListed[static_cast<std::size_t>(i)]);
    // Once a pair is known to be one-sided the answer is settled, and nothing more is recorded.
    if (sidesWatched && sidesNamedBack)
      watchSides(t - 1);
  };
  char tab = 0, c = 0;
  if (file.character(tab) != 1 || file.character(c) != 1)
    return -2;
  int side = 0;
  // A comma moves to the next side, and another character that is not a space is the letter before
  // a number. "T4 T9,,T2" gives side 0 the elements 4 and 9, side 1 none and side 2 the element 2.
  while (c != '\n') {
    if (c == ',') {
      ++side;
    } else if (c != ' ') {
      int m = 0;
      if (file.integer(m) != 1) {
        place();
        return -2;
      }
      // A neighbour on a side beyond the element's corners, such as a fourth side of a triangle,
      // counts as a fault.
      if (m >= 1 && m <= elementCount && elements[m - 1] && side < n) {
        sideListed[static_cast<std::size_t>(side)].push_back(elements[m - 1]);
        sideNamed.push_back(m - 1);
      } else {
        ++faults;
      }
    }
    if (file.character(c) != 1) {
      place();
      return -2;
    }
  }
  place();
  if (withAttributes) {
    if (e) {
      file.readAttributes(e->attributeSet());
      // The attribute set is asked first, so that elements without attributes skip the search for
      // "BULK".
      if (!e->attributeSet().empty()) {
        int front = e->frontVolume, back = e->backVolume;
        readBulk(*e, &front, &back);
        e->frontVolume = front;
        e->backVolume = back;
      }
    } else {
      AttributeImpl scratch;
      file.readAttributes(scratch);
    }
  }
  return faults;
}

void QRNSkinReader::watchSides(int at)
{
  // Each neighbour once, after the element's earlier neighbours.
  std::vector<int>& named = sideNamed;
  std::size_t distinct = 0;
  // Repeats are squeezed out in place: 5 8 5 becomes 5 8, with distinct 2.
  for (std::size_t i = 0; i < named.size(); ++i)
    if (std::find(named.begin(), named.begin() + static_cast<std::ptrdiff_t>(distinct), named[i]) ==
        named.begin() + static_cast<std::ptrdiff_t>(distinct))
      named[distinct++] = named[i];
  // An element outside the table cannot be recorded, so the question of matching pairs is given up
  // and answered with no.
  if (at < 0 || at >= static_cast<int>(sideGroups.size())) {
    sidesNamedBack = false;
    return;
  }
  // The group holds where the element's neighbours start in the shared array and how many follow,
  // so it must be written before they are appended.
  sideGroups[static_cast<std::size_t>(at)] = {static_cast<std::uint32_t>(sideNeighbours.size()),
                                             static_cast<std::uint32_t>(distinct)};
  for (std::size_t i = 0; i < distinct; ++i) {
    // An element that names itself as its neighbour counts as a mismatch.
    if (named[i] == at)
      sidesNamedBack = false;
    sideNeighbours.push_back(named[i]);
  }
}

// True when each recorded neighbour names the element in return: if element 0 lists 3, the group
// of 3 must hold 0. The first pair without an answer ends the search.
bool QRNSkinReader::sidePairsNamedBack()
{
  if (!sidesNamedBack)
    return false;
  // Neighbours lie near one another in the lists, so the element's list is
  // asked where it lies in the one array of every element's neighbours.
  const int table = static_cast<int>(sideGroups.size());
  for (int a = 0; a < table; ++a) {
    const auto [first, count] = sideGroups[static_cast<std::size_t>(a)];
    for (std::uint32_t i = first; i < first + count; ++i) {
      const int b = sideNeighbours[i];
      // A neighbour beyond the table has no group to ask.
      if (b < 0 || b >= table)
        return false;
      const auto [theirs, many] = sideGroups[static_cast<std::size_t>(b)];
      bool back = false;
      for (std::uint32_t j = theirs; j < theirs + many && !back; ++j)
        back = sideNeighbours[j] == a;
      if (!back)
        return false;
    }
  }
  return true;
}

int QRNSkinReader::readGroupMesh(SkinScan& file, QRNMeshElem** elements, int elementCount, QRNMeshVert** vertices,
                                 int vertexCount, QRNMeshWire** wires, int wireCount, bool withAttributes)
{
  char words[6][1024] = {};
  // Words of at most 1023 characters and their null fill the buffers exactly.
  if (file.scan("%1023s%1023s%1023s%1023s%1023s%1023s\t", words[0], words[1], words[2], words[3], words[4],
                  words[5]) != 6) {
    file.skipLine();
    return 1;
  }
  const int number = textToInt(words[0]);
  const char type = words[1][0];
  const int wireTotal = textToInt(words[2]);
  const int elementTotal = textToInt(words[3]);
  const double step = textToDouble(words[4]);
  const double radius = textToDouble(words[5]);
  std::string material, name;
  bool hasName = false;
  SkinModelText::splitGroupField(file.boundedLine(1023), material, name, hasName);
  // Group 12 without a name becomes "Group12".
  if (!hasName)
    name = "Group" + std::to_string(number);
  if (name == "HideAntennasGroupSDES") {
    // An empty group of this name is left out, but its attribute line must be read so that the
    // next record starts in the right place. One with wires or elements is kept under another
    // name, as its mesh is needed.
    if (wireTotal == 0 && elementTotal == 0) {
      if (withAttributes) {
        AttributeImpl scratch;
        file.readAttributes(scratch);
      }
      return 0;
    }
    name = "Old Antenna Group";
  }
  QRNGroup* group = skin->insGroup(number);
  if (!group)
    return 1;
  group->wireRadius = radius;
  // The settings below take the type from the group, so the X must be turned into a blank first.
  group->elementType = type == 'X' ? ' ' : type;
  group->settings = QRNMesh2DSettings();
  group->settings.paver(step).quads(group->elementType);
  group->material = material;
  group->name = name;
  if (withAttributes) {
    file.readAttributes(group->attributeSet());
    // This copies from the group's attributes and so has to follow their reading.
    group->settings.copy_attributes_to_settings(*group);
  }
  int faults = 0;
  QRNMesh1D* wireMesh = group->getWireMesh();
  // The last wire is found once by a walk; readWireBody then moves it along.
  QRNMeshWire* tail = lastWire(wireMesh);
  for (int i = 0; i < wireTotal; ++i) {
    char letter = 0, colon = 0;
    int w = 0;
    // Without the expected head the following lines cannot be told apart, so the block ends with
    // one more fault.
    if (file.scan("\t%c%d%c", &letter, &w, &colon) != 3 || letter != 'S')
      return faults + 1;
    const int more = readWireBody(file, wireMesh, freshWire(w, wires, wireCount), tail, vertices, vertexCount,
                                  withAttributes);
    if (more < 0)
      return faults + 1;
    faults += more;
  }
  QRNMesh2D* surface = group->getSurfaceMesh();
  // readElementLine links new elements behind this member, so it has to be set for each surface
  // anew.
  elementTail = lastElement(surface);
  // New elements hold no cell: only a mesh that had elements has cells to reset.
  const bool hadElements = surface->firstElement || surface->cellRoot;
  for (int i = 0; i < elementTotal; ++i) {
    const int more = readElementLine(file, surface, elements, elementCount, vertices, vertexCount, withAttributes);
    if (more < 0)
      return faults + 1;
    faults += more;
  }
  surface->clearCells(hadElements);
  return faults;
}

int QRNSkinReader::readPatchMesh(SkinScan& file, QRNPatch** patches, int patchCount, QRNMeshElem** elements,
                                 int elementCount, QRNMeshVert** vertices, int vertexCount, QRNMeshWire**,
                                 bool withAttributes)
{
  int p = 0, nv = 0, ne = 0;
  char colon = 0, v = 0, blank = 0, e = 0;
  // "2:", a tab and "5V 4T" announce five vertex lines and four element lines for patch 2. A
  // negative count reads none.
  if (file.scan("%d%c\t%d%c%c%d%c\n", &p, &colon, &nv, &v, &blank, &ne, &e) != 7) {
    file.skipLine();
    return 1;
  }
  if (p < 1 || p > patchCount || !patches[p - 1] || !patches[p - 1]->mesh) {
    QRNSkin::Message("File corrupted!!", QRNSkin::Error);
    return 1;
  }
  QRNPatch* patch = patches[p - 1];
  QRNMesh2D* mesh = patch->mesh;
  int faults = 0;
  QRNMeshVert* tail = lastVertex(mesh);
  // The vertices come before the elements, and the first line that falls short ends the block,
  // since the lines after it cannot be matched to their counts.
  for (int i = 0; i < nv; ++i)
    if (!readVertexLine(file, mesh, tail, vertices, vertexCount, faults, nearListed))
      return faults + 1;
  elementTail = lastElement(mesh);
  const bool hadElements = mesh->firstElement || mesh->cellRoot;
  for (int i = 0; i < ne; ++i) {
    const int more = readElementLine(file, mesh, elements, elementCount, vertices, vertexCount, withAttributes);
    if (more < 0)
      return faults + 1;
    faults += more;
  }
  // A mesh without settings of its own takes those of its group, if the skin has that group.
  if (mesh->settings.kind == QRNMesh2DSettings::UNMESHED)
    if (QRNGroup* g = skin->getGroup(mesh->getGroup()))
      mesh->settings = g->settings;
  mesh->clearCells(hadElements);
  return faults;
}

int QRNSkinReader::readEdgeMesh(SkinScan& file, QRNEdge** edges, int edgeCount, QRNMeshVert** vertices,
                                int vertexCount, QRNMeshWire** wires, int wireCount, bool withAttributes)
{
  int e = 0, nv = 0, ns = 0;
  char colon = 0, v = 0, blank = 0, s = 0;
  if (file.scan("%d%c\t%d%c%c%d%c\n", &e, &colon, &nv, &v, &blank, &ns, &s) != 7) {
    file.skipLine();
    return 1;
  }
  // The edge needs a mesh already; none is made here.
  if (e < 1 || e > edgeCount || !edges[e - 1] || !edges[e - 1]->mesh)
    return 1;
  QRNMesh1D* mesh = edges[e - 1]->mesh;
  int faults = 0;
  QRNMeshVert* tail = lastVertex(mesh);
  for (int i = 0; i < nv; ++i)
    if (!readVertexLine(file, mesh, tail, vertices, vertexCount, faults, nearListed))
      return faults + 1;
  QRNMeshWire* wireTail = lastWire(mesh);
  for (int i = 0; i < ns; ++i) {
    char letter = 0, c = 0;
    int w = 0;
    // A wire number outside the table ends the block here, whereas a group mesh counts it as a
    // fault and reads on.
    if (file.scan("\t%c%d%c", &letter, &w, &c) != 3 || w < 1 || w > wireCount)
      return faults + 1;
    const int more = readWireBody(file, mesh, freshWire(w, wires, wireCount), wireTail, vertices, vertexCount,
                                  withAttributes);
    if (more < 0)
      return faults + 1;
    faults += more;
  }
  return faults;
}

namespace {

// "(1,2,3)" fills seven fields: four marks and three coordinates. The marks are read but not
// compared. With `lineEnd` the white space after the vector is skipped too, which takes the cursor
// to the next line.
bool readVector(SkinScan& file, QRNReal3D& p, bool lineEnd)
{
  char open = 0, c1 = 0, c2 = 0, close = 0;
  return file.scan(lineEnd ? "\t%c%lf%c%lf%c%lf%c\n" : "\t%c%lf%c%lf%c%lf%c", &open, &p.x, &c1, &p.y, &c2,
                     &p.z, &close) == 7;
}

}  // namespace

int QRNSkinReader::readBoundaryEdge(SkinScan& file, QRNMeshVert**, int)
{
  QRNMeshWedge wedge(skin);
  char e = 0, colon = 0;
  int number = 0, group = 0;
  if (file.scan("%c%d%c\t", &e, &number, &colon) != 3 || file.scan("%d", &group) != 1) {
    file.skipLine();
    return 1;
  }
  // A boundary edge records one group, which stands on both sides of the wedge.
  wedge.group = wedge.adjacentGroup = group;
  file.readAttributes(wedge.attributeSet());
  // The two end points share a line, and the normal has the next one.
  if (!readVector(file, wedge.first, false) || !readVector(file, wedge.second, true) ||
      !readVector(file, wedge.normal, true))
    return 1;
  // The other side faces the opposite way: (0, 0, 1) gives (0, 0, -1).
  wedge.adjacentNormal = QRNReal3D(-wedge.normal.x, -wedge.normal.y, -wedge.normal.z);
  skin->getBoundaryEdges().push_back(wedge);
  return 0;
}

int QRNSkinReader::readWedge(SkinScan& file, QRNMeshVert**, int)
{
  QRNMeshWedge wedge(skin);
  char colon = 0;
  int number = 0;
  // Unlike a boundary edge, a wedge records both groups, and further down both normals.
  if (file.scan("%d%c\t", &number, &colon) != 2 ||
      file.scan("%d\t%d", &wedge.group, &wedge.adjacentGroup) != 2) {
    file.skipLine();
    return 1;
  }
  file.readAttributes(wedge.attributeSet());
  if (!readVector(file, wedge.first, false) || !readVector(file, wedge.second, true) ||
      !readVector(file, wedge.normal, false) || !readVector(file, wedge.adjacentNormal, true))
    return 1;
  // The wedge joins the skin after its last vector is read, so a record cut short leaves nothing
  // behind in the list.
  skin->getWedges().push_back(wedge);
  return 0;
}
