// The skin model file writer (version 1.9): numbering, the three sections
// and the model records, written to "<name>.part" and renamed over the
// target once every write has succeeded.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTract.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/TextHelpers.h>

#include "ExchangeFiles.h"
#include "SkinModelSections.h"
#include "SkinModelText.h"

#include <cstdio>
#include <set>
#include <string>

namespace SkinModelText {

// Keeps the order of the skin's own list and passes over entries of another class.
// countSkinElements numbers the nodes in this same order, so the ids in the file run upwards from
// 1.
std::vector<QRNNode*> nodesOf(QRNSkin& skin)
{
  std::vector<QRNNode*> out;
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      out.push_back(node);
  });
  return out;
}

// Keeps list order as well. Solids carry no stored number: each writer counts them from 1 along
// this order, so geometry and topology agree on which one is S1.
std::vector<QRNSkinSolid*> solidsOf(QRNSkin& skin)
{
  std::vector<QRNSkinSolid*> out;
  skin.getSolidList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* solid = dynamic_cast<QRNSkinSolid*>(o))
      out.push_back(solid);
  });
  return out;
}

// Doubles each backslash, so that a single one can separate material from name in the group line.
// splitGroupField undoes it.
std::string escapeGroupField(const std::string& text)
{
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

// Reads back what escapeGroupField and the group line produce. A field with a doubled backslash in
// the material and a single one before "wing" gives two pieces: the material with one literal
// backslash in it, and the name "wing".
void splitGroupField(const std::string& field, std::string& material, std::string& name, bool& hasName)
{
  // Pieces at single backslashes; "\\\\" is one literal backslash.
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      piece += field[i];
    } else if (i + 1 < field.size() && field[i + 1] == '\\') {
      piece += '\\';
      // Steps over the second backslash of the pair, which would otherwise be taken as a separator
      // or as the start of another pair.
      ++i;
    } else {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  // The last piece has no separator after it. Adding it here also means that an empty field gives
  // one empty piece, never none.
  pieces.push_back(piece);
  // The writer puts exactly one single backslash between material and name,
  // so two pieces are those fields, an empty material included. Other
  // layouts come from older writers: empty pieces delimit nothing there.
  if (pieces.size() == 2) {
    material = pieces[0];
    name = pieces[1];
    hasName = !name.empty();
    return;
  }
  // A field that starts with a separator, followed by "steel", a separator and "wing", has three
  // pieces, the first empty. Dropping the empty one leaves steel as material and wing as name; a
  // third non-empty piece is ignored.
  std::vector<std::string> kept;
  for (const std::string& p : pieces)
    if (!p.empty())
      kept.push_back(p);
  material = kept.empty() ? std::string() : kept[0];
  hasName = kept.size() > 1;
  name = hasName ? kept[1] : std::string();
}

void sectionToAttributes(const std::map<std::string, std::string>& entries, AttributeImpl& out)
{
  // Clearing first lets the caller use one object for section after section without entries
  // leaking into the next.
  out.clear();
  for (const auto& [key, text] : entries)
    out.setAttribute(key.c_str(), text.c_str());
}

}  // namespace SkinModelText

using namespace SkinModelText;

namespace {

// Closes the header, the geometry and the topology section; the mesh section and the records after
// it are written without one.
const char* const kSeparator = "***************************************\n";

// Keys taken off every edge before its attributes are written. Ports and loads travel in the "LP"
// and "LL" records instead.
const char* const kAntennaKeys[] = {"ANTENNA_PORT",  "ANTENNA_PORT_NAME", "PORT_NODE",       "PORT_POLARITY",
                                    "ANTENNA_LOAD",  "ANTENNA_LOAD_NAME", "LOAD_NODE",       "LOAD_VALUE",
                                    "LOAD_RESISTOR", "LOAD_INDUCTANCE",   "LOAD_CAPACITY",   "LOAD_RE",
                                    "LOAD_IM"};

// Free patches come first, then those of each solid in turn. That is the order in which
// countSkinElements gives out fileIndex, so the patch lines of the geometry section come out in
// rising order.
std::vector<QRNPatch*> allPatches(QRNSkin& skin)
{
  std::vector<QRNPatch*> out = items(skin.getPatchList());
  for (QRNSkinSolid* solid : solidsOf(skin))
    for (QRNPatch* p : solid->getPatches())
      out.push_back(p);
  return out;
}

// Ids start at 1, so 0 can stand for a missing edge.
int numberOf(const QRNEdge* e)
{
  return e ? e->id : 0;
}

// The counter belongs to the caller and runs on from mesh to mesh. If one mesh ends at 40, the
// first wire of the next gets 41. A null mesh leaves the counter alone.
void numberWires(QRNMesh1D* mesh, int& segments)
{
  if (mesh)
    for (QRNMeshWire* w = mesh->firstWire; w; w = w->next)
      w->number = ++segments;
}

void numberVertices(QRNMesh* mesh, int& vertices)
{
  if (mesh)
    for (QRNMeshVert* v = mesh->firstVertex; v; v = v->next)
      v->number = ++vertices;
}

void numberElements(QRNMesh2D* mesh, int& elements)
{
  if (mesh)
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      e->number = ++elements;
}

// Node 3 with edges 4 and 7 and patch 2 gives "N3:", a tab and "inc E4 E7 P2". Without neighbours
// the "inc" part is left out, and the line still ends before the attributes.
void writeNodeTopology(std::FILE* f, QRNNode* n)
{
  std::fprintf(f, "N%d:", n->id);
  if (!n->incEdges.isEmpty() || !n->incPatches.isEmpty()) {
    std::fputs("\tinc", f);
    n->incEdges.forEach([&](QRNEdge* e) { std::fprintf(f, " E%d", e->id); });
    n->incPatches.forEach([&](QRNPatch* p) { std::fprintf(f, " P%d", p->fileIndex); });
  }
  std::fputc('\n', f);
  n->writeAttributes(f);
}

// Position of the loop's boundary among those of the surface, counted from 1 and found by address,
// not by comparing contents. 0 means that the patch has no surface, the loop has no boundary, or
// the surface does not hold it.
int boundaryIndex(const QRNPatch* p, const QRNLoop* loop)
{
  if (!p->surface || !loop->boundaryLoop)
    return 0;
  int k = 1;
  for (const QRNBoundaryLoop& b : p->surface->boundaryLoops) {
    if (&b == loop->boundaryLoop)
      return k;
    ++k;
  }
  return 0;
}

// Writes the orientation, the loops as signed edge numbers, the incident nodes and then the
// attributes. A patch without a surface counts as co-oriented. Mesh settings and volumes are first
// copied into the attributes, because they reach the file only through writeAttributes.
void writePatchTopology(std::FILE* f, QRNPatch* p, bool links)
{
  std::fprintf(f, "P%d g%d:\tor: %c", p->fileIndex, p->group, !p->surface || p->surface->isCoOriented() ? '+' : '-');
  p->loops.forEach([&](QRNLoop* loop) {
    std::fprintf(f, "\t%s (B%d)", loop->outer ? "extL:" : "intL:", boundaryIndex(p, loop));
    QRNTract* t = loop->head;
    // A ring is walked once; a broken one stops where it breaks.
    std::set<const QRNTract*> seen;
    while (t && seen.insert(t).second) {
      std::fprintf(f, " %cE%d", t->sense ? '+' : '-', numberOf(t->edge));
      t = t->next;
    }
  });
  if (!p->incNodes.isEmpty()) {
    std::fputs("\tinc", f);
    p->incNodes.forEach([&](QRNNode* n) { std::fprintf(f, " N%d", n->id); });
  }
  std::fputc('\n', f);
  if (p->mesh)
    p->mesh->settings.copy_settings_to_attributes(*p);
  // Volumes 2 and 0 give "2 0". When both are 0 the key is removed, so that a value from an
  // earlier load or save does not get written again.
  if (p->frontVolume == 0 && p->backVolume == 0)
    p->attributeSet().remove("BULK");
  else
    p->attributeSet().setAttribute(
        "BULK", (std::to_string(p->frontVolume) + " " + std::to_string(p->backVolume)).c_str());
  // This call and its counterpart after the write have to stay paired around writeAttributes.
  // Patches of solids go without both.
  if (links)
    p->preSaveAttributes();
  p->writeAttributes(f);
  if (links)
    p->postSaveAttributes();
}

// The position counts from 0 and is separate for "BE" and "W". A boundary edge has one group and
// one normal, a wedge two of each. "LEFT" and "RIGHT" hold element numbers, so countSkinElements
// must have run before.
void writeWedge(std::FILE* f, QRNMeshWedge& w, const char* head, int position, bool boundary)
{
  if (w.element && w.adjacentElement) {
    w.attributeSet().setAttribute("LEFT", w.element->number);
    w.attributeSet().setAttribute("RIGHT", w.adjacentElement->number);
  }
  if (boundary)
    std::fprintf(f, "%s%d:\t%d", head, position, w.group);
  else
    std::fprintf(f, "%s%d:\t%d\t%d", head, position, w.group, w.adjacentGroup);
  w.writeAttributes(f);
  // Seventeen significant digits are enough to bring a double back exactly; thirty leave room to
  // spare.
  const auto point = [&](const QRNReal3D& p, const char* end) {
    std::fprintf(f, "\t(%.30g, %.30g, %.30g)%s", p.x, p.y, p.z, end);
  };
  point(w.first, "");
  point(w.second, "\n");
  if (boundary) {
    point(w.normal, "\n");
  } else {
    point(w.normal, "");
    point(w.adjacentNormal, "\n");
  }
}

// The network, by name, whose port list names `name` (as a port or a
// load): its position there, -1 when none does.
template <typename Pick>
int networkPosition(const QRNNetwork& n, const std::string& name, Pick pick)
{
  // Positions count from 0, and the first match wins. The callers pick portName or loadName, so
  // one search serves both.
  for (std::size_t k = 0; k < n.ports.size(); ++k)
    if (pick(n.ports[k]) == name)
      return static_cast<int>(k);
  return -1;
}

// The "\tP" lines of a kind-1 item, one per patch reference (patch, edge,
// the side flag as the port node, the sign as the polarity).
template <typename Item>
std::vector<std::string> patchLines(const Item& item, bool withNodes)
{
  // Stays empty when no definition has both a patch and an edge. The callers then look for the
  // item in its network.
  std::vector<std::string> lines;
  for (const QRNSurfaceDefinition& d : item.surfaceDefinitions) {
    auto* patch = dynamic_cast<QRNPatch*>(d.object);
    auto* edge = dynamic_cast<QRNEdge*>(d.edge);
    if (!patch || !edge)
      continue;
    char text[96];
    if (withNodes)
      std::snprintf(text, sizeof text, "\tP%d E%d %d %d\n", patch->fileIndex, edge->id, d.side, d.value);
    else
      std::snprintf(text, sizeof text, "\tP%d E%d\n", patch->fileIndex, edge->id);
    lines.push_back(text);
  }
  return lines;
}

void writeLoadValue(std::FILE* f, const QRNLoad& l)
{
  // R, L and C sit in slots 0 to 2, and the two numbers of Z or Y in slots 3 and 4. A lone "L"
  // therefore takes v[1], not v[0]. The two "ext" kinds write the label instead of numbers, and a
  // kind not listed writes no value line.
  const double* v = l.values;
  switch (l.valueType) {
  case 0: std::fprintf(f, "\tRLCs %.17g %.17g %.17g\n", v[0], v[1], v[2]); break;
  case 1: std::fprintf(f, "\tRLCp %.17g %.17g %.17g\n", v[0], v[1], v[2]); break;
  case 2: std::fprintf(f, "\tZ %.17g %.17g\n", v[3], v[4]); break;
  case 3: std::fprintf(f, "\tY %.17g %.17g\n", v[3], v[4]); break;
  case 4: std::fprintf(f, "\tR %.17g\n", v[0]); break;
  case 5: std::fprintf(f, "\tL %.17g\n", v[1]); break;
  case 6: std::fprintf(f, "\tC %.17g\n", v[2]); break;
  case 101: std::fprintf(f, "\text1 %s\n", l.label.c_str()); break;
  case 102: std::fprintf(f, "\text2 %s\n", l.label.c_str()); break;
  default: break;
  }
}

}  // namespace

// Counts and numbers in one pass: the ids and numbers set here are what all later sections write
// as references. It must run again before each save, since adding or removing an item shifts the
// numbers behind it.
void QRNSkinReader::countSkinElements(int& nodes, int& edges, int& patches, int& solids, int& commonVertices,
                                      int& vertices, int& segments, int& elements, int& canonicalObjects)
{
  // The counters double as the last number given out, so they must start at 0 for the first item
  // to become 1.
  nodes = edges = patches = solids = commonVertices = vertices = segments = elements = canonicalObjects = 0;
  for (QRNNode* n : nodesOf(*skin))
    n->id = ++nodes;
  const std::vector<QRNEdge*> edgeList = items(skin->getEdgeList());
  for (QRNEdge* e : edgeList)
    e->id = ++edges;
  const std::vector<QRNPatch*> patchList = items(skin->getPatchList());
  for (QRNPatch* p : patchList)
    p->fileIndex = ++patches;
  // Patches of solids continue the series of the free ones. With 10 free patches, the first patch
  // of the first solid is P11.
  for (QRNSkinSolid* s : solidsOf(*skin)) {
    ++solids;
    for (QRNPatch* p : s->getPatches())
      p->fileIndex = ++patches;
  }
  // The global mesh goes first, so its vertices take the numbers 1 to commonVertices and those of
  // edges and patches follow.
  numberVertices(skin->getGlobalMesh(), vertices);
  commonVertices = vertices;

  // Each shared mesh once, at the first edge (patch) that uses it.
  std::set<const void*> marked;
  const auto edgePass = [&](QRNEdge* e) {
    if (!e->mesh || !marked.insert(e->mesh).second)
      return;
    numberWires(e->mesh, segments);
    numberVertices(e->mesh, vertices);
  };
  const std::vector<QRNGroup*> groups = items(skin->getGroupList());
  // Types are taken in this order, and within a type the groups' own meshes come first, then the
  // edges, then the patches. Wire and element numbers depend on it, so changing the string or the
  // inner loops renumbers the file.
  for (const char letter : std::string("MFPGSI ")) {
    for (QRNGroup* g : groups) {
      // A group whose type is the zero character is taken together with the blank type.
      if (g->elementType != letter && !(letter == ' ' && g->elementType == 0))
        continue;
      numberWires(g->getWireMesh(), segments);
      numberElements(g->getSurfaceMesh(), elements);
    }
    for (QRNEdge* e : edgeList)
      if (e->group != -1 && skin->getGroupType(e->group) == letter)
        edgePass(e);
    for (QRNPatch* p : patchList) {
      // The same set serves edges and patches. A mesh met again is passed over, since a second
      // visit would renumber it and count it twice.
      if (skin->getGroupType(p->group) != letter || !p->mesh || !marked.insert(p->mesh).second)
        continue;
      numberVertices(p->mesh, vertices);
      numberElements(p->mesh, elements);
    }
  }
  // Edges without a group have no type to match in the loop above, so their meshes are numbered
  // after all others.
  for (QRNEdge* e : edgeList)
    if (e->group == -1)
      edgePass(e);
  canonicalObjects = static_cast<int>(skin->getCanonicalObjList().size());
}

// A port can take up to three lines with the same index: wire, port name and load name. Port 2 on
// wire 14 at node 1, without lengths, gives "PP2 W 14 N 1". The wire number comes from
// countSkinElements.
void QRNSkinReader::saveNetworkPorts(std::FILE* file, QRNNetwork& network, bool withLengths)
{
  for (std::size_t i = 0; i < network.ports.size(); ++i) {
    const QRNNetworkPort& p = network.ports[i];
    // Each line repeats the index and length. An "L" right after the index is the length; an "L"
    // in the next place names a load.
    const auto prefix = [&] {
      std::fprintf(file, "PP%d ", static_cast<int>(i));
      if (withLengths)
        std::fprintf(file, "L %.17g ", p.lenght);
    };
    bool wrote = false;
    if (p.wire) {
      prefix();
      std::fprintf(file, "W %d N %d\n", p.wire->number, p.node);
      wrote = true;
    }
    if (!p.portName.empty()) {
      prefix();
      std::fprintf(file, "P %s\n", p.portName.c_str());
      wrote = true;
    }
    if (!p.loadName.empty()) {
      prefix();
      std::fprintf(file, "L %s\n", p.loadName.c_str());
      wrote = true;
    }
    // A port tied to nothing still gets a line, which keeps its index and length in the file.
    if (!wrote) {
      prefix();
      std::fputs("N\n", file);
    }
  }
}

// Returns true only when every section was written and the finished file took the place of the
// target. A null name, a missing skin, a refusal by the user and an error while writing all give
// false.
bool QRNSkinReader::saveSkinModelFile(const char* fileName)
{
  if (!skin || !fileName)
    return false;
  const char* message = nullptr;
  // A failed check does not forbid saving; it leaves the decision to the user, before any file is
  // opened.
  if (!skin->check(&message, nullptr)) {
    const std::string question =
        std::string("The skin is corrupted.\n\n") + (message ? message : "") + "\n\nContinue saving?";
    if (!QRNSkin::MessageYesNo(question.c_str()))
      return false;
  }
  ExchangeFiles::OutputFile out(withExtension(fileName, "skin").c_str(), "w");
  if (!out)
    return false;
  bool written = false;
  try {
    // Number formatting follows the C locale while this object lives. Under a locale with a
    // decimal comma, 0.5 would be written as "0,5".
    const QRN::CLocaleScope c;
    written = writeSkinModel(out.get());
  } catch (...) {
    written = false;
  }
  // Not written: the part file goes with `out`, the old file stays.
  return written && out.commit();
}

// All sections share one SaveState, which the header fills. The stream keeps its error flag once
// set, so a single test at the end covers every print before it.
bool QRNSkinReader::writeSkinModel(std::FILE* f)
{
  SaveState s;
  s.file = f;
  for (const ModelSection& section : modelSections())
    if (section.write)
      (this->*section.write)(s);
  return !std::ferror(f);
}

// Has to run before the other sections, because it numbers the model and stores the vertex total
// and the item lists in the shared state.
void QRNSkinReader::writeModelHeader(SaveState& s)
{
  std::FILE* f = s.file;
  std::fputs("Skin_Model_v1.9\n", f);
  std::fprintf(f, "TOLERANCE = %e\n", skin->getTolerance());
  std::fprintf(f, "MESH_TOLERANCE = %e\n", skin->getMeshTolerance());
  int nodes, edges, patches, solids, common, segments, elements, canonical;
  // The vertex total goes into the shared state because each later saveMesh call receives it.
  countSkinElements(nodes, edges, patches, solids, common, s.vertices, segments, elements, canonical);
  std::fprintf(f, "%d Nodes\n%d Edges\n%d Patches\n%d Solids\n%d Elements\n%d Segments\n%d Vertices\n", nodes,
               edges, patches, solids, elements, segments, s.vertices);
  std::fprintf(f, "%d Common Vertices\n%d Canonical Objects\n", common, canonical);
  std::fputs(kSeparator, f);
  // The lists are taken once the numbering is done.
  s.nodes = nodesOf(*skin);
  s.edges = items(skin->getEdgeList());
  s.patches = items(skin->getPatchList());
  s.solids = solidsOf(*skin);
}

void QRNSkinReader::writeModelGeometry(SaveState& s)
{
  std::FILE* f = s.file;
  for (QRNNode* n : s.nodes)
    std::fprintf(f, "N%d: (%.30g, %.30g, %.30g)\n", n->id, n->coord.x, n->coord.y, n->coord.z);
  for (QRNEdge* e : s.edges) {
    std::fprintf(f, "E%d:", e->id);
    std::string list;
    // Builds a text such as "12 15 18 " from the mesh vertex numbers. It is only stored here: the
    // lines below write the curve's attributes, and the edge's own follow in writeModelTopology.
    e->meshVertices.forEach([&](QRNMeshVert* v) { list += std::to_string(v->number) + " "; });
    // Both keys go first, so an edge that no longer has mesh vertices does not keep a list with
    // old numbers.
    e->attributeSet().remove("meshVertList");
    e->attributeSet().remove("EdgeVertList");
    if (!list.empty())
      e->attributeSet().setAttribute("EdgeVertList", list.c_str());
    if (e->curve) {
      e->curve->saveGeometry(f);
      e->curve->writeAttributes(f);
    } else {
      // No curve: a keyword nothing reads, so the reader gives a segment.
      std::fputs("\tNONE\n A:\n", f);
    }
  }
  // Includes the patches of solids, which s.patches does not hold.
  for (QRNPatch* p : allPatches(*skin)) {
    std::fprintf(f, "P%d:", p->fileIndex);
    if (p->surface) {
      p->surface->saveGeometry(f);
      p->surface->writeAttributes(f);
      p->surface->saveBoundary(f);
    } else {
      std::fputs("\tNONE\n A:\n", f);
    }
  }
  // Counted along s.solids, as in writeModelTopology; both loops must use the same list for the
  // "S" numbers to match.
  int solidNumber = 0;
  for (QRNSkinSolid* solid : s.solids) {
    std::fprintf(f, "S%d:", ++solidNumber);
    if (QRNSolid* g = solid->getSolid()) {
      g->saveGeometry(f);
      g->writeAttributes(f);
    } else {
      std::fputs("\tNONE\n A:\n", f);
    }
  }
  std::fputs(kSeparator, f);
}

// Writes how the numbered items hang together: nodes, edges, free patches, patches of solids, then
// the solids that list them. Items are referred to by number only, so nothing may be added or
// removed since the header was written.
void QRNSkinReader::writeModelTopology(SaveState& s)
{
  std::FILE* f = s.file;
  for (QRNNode* n : s.nodes)
    writeNodeTopology(f, n);
  for (QRNEdge* e : s.edges) {
    // A suppressed edge is written with group -2 in place of its own group. A missing end node is
    // written as N0, a number no node has.
    std::fprintf(f, "E%d g%d:\tN%d-N%d", e->id, e->suppressed ? -2 : e->group, e->firstNode ? e->firstNode->id : 0,
                 e->lastNode ? e->lastNode->id : 0);
    if (!e->incPatches.isEmpty()) {
      std::fputs("\tinc", f);
      e->incPatches.forEach([&](QRNPatch* p) { std::fprintf(f, " P%d", p->fileIndex); });
    }
    std::fputc('\n', f);
    if (e->mesh)
      e->mesh->settings.copy_settings_to_attributes(*e);
    for (const char* key : kAntennaKeys)
      e->attributeSet().remove(key);
    // As with patches, the calls before and after the write belong together.
    e->preSaveAttributes();
    e->writeAttributes(f);
    e->postSaveAttributes();
  }
  // Only free patches are written with links.
  for (QRNPatch* p : s.patches)
    writePatchTopology(f, p, true);
  for (QRNSkinSolid* solid : s.solids)
    for (QRNPatch* p : solid->getPatches())
      writePatchTopology(f, p, false);
  int solidNumber = 0;
  for (QRNSkinSolid* solid : s.solids) {
    // A solid of group 2 with patches 11 and 12 gives "S1 g2: 2: P11 P12 ", the count standing
    // ahead of the list.
    std::fprintf(f, "S%d g%d: %d: ", ++solidNumber, solid->getGroup(), static_cast<int>(solid->getPatches().size()));
    for (QRNPatch* p : solid->getPatches())
      std::fprintf(f, "P%d ", p->fileIndex);
    std::fputc('\n', f);
    solid->writeAttributes(f);
  }
  std::fputs(kSeparator, f);
}

// The order is global mesh, canonical objects, groups with their meshes, edge meshes, patch
// meshes, boundary edges and wedges. Vertices, wires and elements already carry their numbers from
// the header.
void QRNSkinReader::writeModelMesh(SaveState& s)
{
  std::FILE* f = s.file;
  skin->getGlobalMesh()->saveMesh(f, s.vertices);
  int position = 0;
  skin->getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* object = dynamic_cast<QRNMeshCanonicalObj*>(o);
    // Advances before the class test, so an entry that is passed over leaves a gap and the number
    // stays the position in the list.
    ++position;
    if (!object)
      return;
    std::fprintf(f, "O%d:", position);
    object->saveGeometry(f);
    std::string covered;
    int count = 0;
    // Collects the free patches lying on this object. Patches 3, 4 and 9 give "3 4 9" and a size
    // of 3.
    for (QRNPatch* p : s.patches)
      if (p->canonicalObj == object) {
        covered += (count++ ? " " : "") + std::to_string(p->fileIndex);
      }
    if (count) {
      object->attributeSet().setAttribute("PATCHES", covered.c_str());
      object->attributeSet().setAttribute("PATCHES_SIZE", std::to_string(count).c_str());
    }
    object->writeAttributes(f);
  });
  for (QRNGroup* g : items(skin->getGroupList())) {
    if (g->name == "HideAntennasGroupSDES")
      continue;
    QRNMesh1D* wires = g->getWireMesh();
    QRNMesh2D* surface = g->getSurfaceMesh();
    const int wireCount = wires ? wires->numWires : 0;
    const int elementCount = surface ? surface->numTriangles + surface->numQuadrilaterals : 0;
    // A blank or zero type becomes the visible letter X, so this column is not left empty between
    // its tabs.
    const char type = g->elementType == ' ' || g->elementType == 0 ? 'X' : g->elementType;
    // The last field is material, one single backslash and name. Both parts are escaped, so a
    // backslash inside either cannot pass for the separator.
    std::fprintf(f, "G%d:\t%c\t%dS\t%dE\t%.30g\t%.30g\t%s\\%s\n", g->id, type, wireCount, elementCount,
                 g->settings.length, g->wireRadius, escapeGroupField(g->material).c_str(),
                 escapeGroupField(g->name).c_str());
    g->settings.copy_settings_to_attributes(*g);
    g->writeAttributes(f);
    if (wires)
      wires->saveMesh(f, s.vertices);
    if (surface)
      surface->saveMesh(f, s.vertices);
  }
  std::set<const void*> written;
  for (QRNEdge* e : s.edges) {
    QRNMesh1D* m = e->mesh;
    // A shared mesh is written under the first edge that uses it. An edge mesh with neither
    // vertices nor wires gets no record; the patch loop below has no such test and writes an empty
    // mesh with zero counts.
    if (!m || !written.insert(m).second || (m->numVertices == 0 && m->numWires == 0))
      continue;
    std::fprintf(f, "E%d:\t%dV %dS\n", e->id, m->numVertices, m->numWires);
    m->saveMesh(f, s.vertices);
  }
  for (QRNPatch* p : s.patches) {
    QRNMesh2D* m = p->mesh;
    if (!m || !written.insert(m).second)
      continue;
    std::fprintf(f, "P%d:\t%dV %dE\n", p->fileIndex, m->numVertices, m->numTriangles + m->numQuadrilaterals);
    m->saveMesh(f, s.vertices);
  }
  // Restarts at 0 for boundary edges and again for wedges, unlike the numbers from 1 used for
  // nodes, edges and patches.
  position = 0;
  for (QRNMeshWedge& w : skin->getBoundaryEdges())
    writeWedge(f, w, "BE", position++, true);
  position = 0;
  for (QRNMeshWedge& w : skin->getWedges())
    writeWedge(f, w, "W", position++, false);
}

void QRNSkinReader::writeModelMeshRefs(SaveState& s)
{
  skin->getMeshRefList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* ref = dynamic_cast<QRNMeshRef*>(o);
    // References without this attribute are left out of the file.
    if (ref && ref->attributeSet().hasAttribute("EQUIPMENT"))
      ref->saveMeshRef(s.file);
  });
}

// Each section is a line "A:" with its name, followed by its entries as attributes. The map is the
// skin's own, not a copy, so what is added for the save has to be taken out again at the end.
void QRNSkinReader::writeModelNamedSections(SaveState& s)
{
  std::map<std::string, std::map<std::string, std::string>>& sections = skin->getAttributeSections();
  // The mesh vertex table travels as the section "VERTEX", made for the
  // save only.
  const std::vector<QRNMeshVertex*>& table = skin->getMeshVertexes();
  if (!table.empty()) {
    std::map<std::string, std::string>& vertex = sections["VERTEX"];
    // Entries from an earlier, longer table would otherwise stay behind the new ones.
    vertex.clear();
    vertex["SIZE"] = std::to_string(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      // An entry is the vertex number followed by its values: vertex 57 with values 3 and 4 gives
      // "57 3 4" under its table position. An empty slot or one without a vertex gives 0, which
      // keeps the later positions in place.
      std::string entry = std::to_string(table[i] && table[i]->vertex ? table[i]->vertex->number : 0);
      if (table[i])
        for (int n : table[i]->values)
          entry += " " + std::to_string(n);
      vertex[std::to_string(i)] = entry;
    }
  }
  AttributeImpl scratch;
  for (const auto& [name, entries] : sections) {
    if (name.empty()) {
      // "A:" alone would end the reading of every record after it.
      QRNSkin::showLog("A parameter section without a name is not saved.");
      continue;
    }
    std::fprintf(s.file, "A:%s\n", name.c_str());
    sectionToAttributes(entries, scratch);
    writeAttributes(s.file, scratch);
  }
  sections.erase("VERTEX");
}

void QRNSkinReader::writeModelRecords(SaveState& s)
{
  writeModelPorts(s.file);
  writeModelLoads(s.file);
  writeModelNetworks(s.file);
}

// Takes the lines of a port from its edge, else from its patches, else from the network that lists
// it. The name goes out only once there is a line to follow it.
void QRNSkinReader::writeModelPorts(std::FILE* f)
{
  const std::vector<QRNNetwork>& networks = skin->getNetworkList();
  for (const QRNPort& port : skin->getPortList()) {
    auto* edge = port.kind == 0 && port.defined ? dynamic_cast<QRNEdge*>(port.topologicalObject) : nullptr;
    std::vector<std::string> lines;
    if (edge) {
      char text[64];
      std::snprintf(text, sizeof text, "\tE%d %d %d\n", edge->id, port.endSelector, port.endValue);
      lines.push_back(text);
    } else if (port.defined) {
      lines = patchLines(port, true);
    }
    // The port at position 2 of network "feed" gives "N2 feed". Each network with the right name
    // that lists the port adds a line.
    if (lines.empty() && !port.networkName.empty())
      for (const QRNNetwork& n : networks) {
        if (n.name != port.networkName)
          continue;
        const int k = networkPosition(n, port.name, [](const QRNNetworkPort& p) { return p.portName; });
        if (k >= 0)
          lines.push_back("\tN" + std::to_string(k) + " " + n.name + "\n");
      }
    // A port attached to nothing gets no record at all, not even its name.
    if (lines.empty())
      continue;
    std::fprintf(f, "LP:%s\n", port.name.c_str());
    for (const std::string& line : lines)
      std::fputs(line.c_str(), f);
  }
}

// Follows the same three steps as the ports, then adds the value line. A load without a place is
// left out together with its value.
void QRNSkinReader::writeModelLoads(std::FILE* f)
{
  const std::vector<QRNNetwork>& networks = skin->getNetworkList();
  for (const QRNLoad& load : skin->getLoadList()) {
    auto* edge = load.kind == 0 && load.defined ? dynamic_cast<QRNEdge*>(load.topologicalObject) : nullptr;
    std::vector<std::string> lines;
    if (edge) {
      // Any selector other than zero is written as 1.
      lines.push_back("\tE" + std::to_string(edge->id) + " " + std::to_string(load.endSelector ? 1 : 0) + "\n");
    } else if (load.defined) {
      lines = patchLines(load, false);
    }
    if (lines.empty() && !load.networkName.empty())
      for (const QRNNetwork& n : networks) {
        if (n.name != load.networkName)
          continue;
        const int k = networkPosition(n, load.name, [](const QRNNetworkPort& p) { return p.loadName; });
        if (k >= 0) {
          lines.push_back("\tN" + std::to_string(k) + " " + n.name + "\n");
          // Unlike a port, a load takes only the first network that lists it.
          break;
        }
      }
    if (lines.empty())
      continue;
    std::fprintf(f, "LL:%s\n", load.name.c_str());
    for (const std::string& line : lines)
      std::fputs(line.c_str(), f);
    writeLoadValue(f, load);
  }
}

// Each network opens with its name and port count. A black box then gives its floating ports and
// parameter matrix, the other kind its line values. The port lines come last in both, with lengths
// only for the line kind.
void QRNSkinReader::writeModelNetworks(std::FILE* f)
{
  for (QRNNetwork& n : skin->getNetworkList()) {
    std::fprintf(f, "LN:%s\n%d Ports\n", n.name.c_str(), n.numPorts);
    if (n.blackBox) {
      std::vector<int> floating;
      for (std::size_t k = 0; k < n.ports.size(); ++k)
        if (n.ports[k].floating)
          floating.push_back(static_cast<int>(k));
      std::fprintf(f, "BB\n%d Floating Ports:\n", static_cast<int>(floating.size()));
      // Without floating ports there is no index line, not even an empty one, so the matrix size
      // follows the zero count directly.
      if (!floating.empty()) {
        for (int k : floating)
          std::fprintf(f, "%d ", k);
        std::fputc('\n', f);
      }
      // The matrix is stored sparsely but written in full. A single entry at row 1, column 2 gives
      // 2 rows and 3 columns, so six lines, five of them zero. An empty matrix gives "0 0" and no
      // lines.
      int rows = 0, columns = 0;
      for (const auto& entry : n.matrix) {
        rows = std::max(rows, entry.first.first + 1);
        columns = std::max(columns, entry.first.second + 1);
      }
      std::fprintf(f, "%d %d Black Box Parameters\n", rows, columns);
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
          const auto found = n.matrix.find({i, j});
          const QRNNetwork::Record r = found == n.matrix.end() ? QRNNetwork::Record{0, 0, 0, 0} : found->second;
          std::fprintf(f, "%d %d\t%.17g %.17g %.17g %.17g\n", i, j, r[0], r[1], r[2], r[3]);
        }
      saveNetworkPorts(f, n, false);
    } else {
      std::fprintf(f, "TL %c\nZ %.17g %.17g\nV %.17g\n", n.firstPortConnected ? 'C' : 'F', n.lineAdmittance[0],
                   n.lineAdmittance[1], n.lineFactor);
      saveNetworkPorts(f, n, true);
    }
  }
}

void QRNSkinReader::writeModelVolumes(SaveState& s)
{
  // A skin without volumes (the table holds only the free space of its
  // construction) writes an empty table, which reads back to the same.
  QRNVolumeTable& volumes = skin->getVolumeTable();
  const auto& records = volumes.getVolumes();
  // A default-made material serves as the pattern of free space for the comparison below.
  const QRNMaterialInfo freeSpace;
  // Set only when the table has exactly one record and its key is 0; otherwise null, and the table
  // is saved in full.
  const QRNVolumeItem* only = records.size() == 1 && records.begin()->first == 0 ? &records.begin()->second : nullptr;
  if (only && !only->bulk && only->material.name == freeSpace.name && only->material.type == freeSpace.type &&
      volumes.getBulkList().empty())
    std::fputs("V:I0 B0\n", s.file);
  else
    volumes.saveOnSkinFile(s.file);
}
