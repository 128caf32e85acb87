// The harness files for cable-network tools: the network information file
// of every harness, the command file of one harness (French keywords of
// the solver) and one tube's centre line as Nastran bulk data.

#include "ExchangeFiles.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/TextHelpers.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns harness tubes into three kinds of text output, each through an OutputFile that must be
// committed at the end. All of them first let a tube order its parts and pass over or refuse one
// that does not form a chain. saveHARN() numbers the junction nodes and keeps the numbers in
// junctionNumbers; saveCOM() only reads that map. saveNastranTube() instead walks the meshes of a
// tube's edges and gives their vertices numbers of its own.
QRNNode* tubeJunctionNode(QRN::CompGeom::Mesher::HarnessJunction* junction)
{
  auto* own = dynamic_cast<QRNHarnessJunction*>(junction);
  return own ? own->node : nullptr;
}

// The tubes that order into one chain, in list order.
std::vector<QRNHarnessTube*> orderedTubes(QRNHarness& harness)
{
  std::vector<QRNHarnessTube*> out;
  for (QRNHarnessTube& tube : harness.getTubes())
    if (tube.orderTubeParts())
      out.push_back(&tube);
  return out;
}

// The nodes in the order first met, each once.
void addNodeOnce(std::vector<QRNNode*>& nodes, QRNNode* node)
{
  if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
    nodes.push_back(node);
}

// A null node and a missing attribute both give an empty text.
std::string nodeAttributeText(QRNNode* node, const char* key)
{
  if (!node)
    return {};
  const auto found = node->attributeSet().find(key);
  return found == node->attributeSet().end() ? std::string() : AttributeImpl::getString(found->second);
}

// The harness name cut or padded to the solver's 20 columns.
std::string comNetworkColumn(const std::string& name)
{
  // "LOOM" becomes four letters and 16 blanks; a longer name loses what follows its 20th
  // character.
  std::string out = name.substr(0, 20);
  out.resize(20, ' ');
  return out;
}

std::string nastranRealField(double value)
{
  // Zeroed and wider than the 8 columns asked for, so the text ends in a null character.
  char field[16] = {};
  formatNastranReal(value, field, 8, ' ');
  return field;
}

bool coincidentPoints(const QRNReal3D& a, const QRNReal3D& b)
{
  // The distance decides in the end: offsets of 0.9e-8 in x and in y pass axis by axis, but their
  // squares add up to 1.62e-16, above the limit of 1e-16.
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::fabs(dx) < 1e-8 && std::fabs(dy) < 1e-8 && std::fabs(dz) < 1e-8 && dx * dx + dy * dy + dz * dz < 1e-16;
}

}  // namespace

int QRNSkinReader::junctionNumberOf(QRNNode* node)
{
  // A node never numbered reads as 0 and is entered so.
  return junctionNumbers[node];
}

bool QRNSkinReader::saveHARN(const char* path)
{
  if (!skin)
    return false;
  std::vector<QRNHarness*>& harnesses = skin->getHarnessList();
  // With no tube in any harness the save stops before a file is made. Null entries in the list are
  // allowed here and in the loop below.
  if (std::none_of(harnesses.begin(), harnesses.end(), [](QRNHarness* h) { return h && !h->getTubes().empty(); }))
    return false;
  // Drops the numbers of an earlier save, which may belong to nodes that are no longer there.
  junctionNumbers.clear();
  ExchangeFiles::OutputFile out(path, "wb");
  if (!out)
    return false;
  std::FILE* file = out.get();
  std::fprintf(file, "#network info file\n");
  std::fprintf(file, ".FILE_VERSION 01.00.000\n");
  for (QRNHarness* harness : harnesses) {
    if (!harness)
      continue;
    // Tubes that do not form a chain are left out of the count and the ids too; a harness with
    // none left writes no network block.
    const std::vector<QRNHarnessTube*> tubes = orderedTubes(*harness);
    if (tubes.empty())
      continue;
    std::fprintf(file, ".NETWORK %s\n", harness->getName().c_str());
    std::fprintf(file, ".TUBES_NUMBER %d\n", static_cast<int>(tubes.size()));
    std::vector<QRNNode*> nodes;
    // Ids start at 1 again for each harness and follow the order of the list.
    int id = 0;
    for (QRNHarnessTube* tube : tubes) {
      std::fprintf(file, "..TUBE_NAME %s\n", tube->name.c_str());
      std::fprintf(file, "..TUBE_ID %d\n", ++id);
      std::fprintf(file, "..LEN %f\n", tube->computeLenght());
      QRNNode* ends[2] = {tubeJunctionNode(tube->getFirstJunction()), tubeJunctionNode(tube->getLastJunction())};
      for (QRNNode* node : ends) {
        if (!node)
          continue;
        AttributeImpl& attributes = node->attributeSet();
        // A number already on the node is kept, so only nodes without one are numbered. The
        // attribute has to be there before it is read below.
        if (attributes.find(QRNHarness::JUNCTION_NUMBER) == attributes.end())
          QRNHarness::setJunctionID(node);
        junctionNumbers[node] = AttributeImpl::getInt(attributes[QRNHarness::JUNCTION_NUMBER]);
        // A node shared by two tubes is listed once: tubes A-B and B-C give three junction
        // records.
        addNodeOnce(nodes, node);
      }
      // A tube end without a node is written as 0 and gets no junction record.
      std::fprintf(file, "..START_NODE %d\n", ends[0] ? junctionNumberOf(ends[0]) : 0);
      std::fprintf(file, "..END_NODE %d\n", ends[1] ? junctionNumberOf(ends[1]) : 0);
    }
    std::fprintf(file, ".JUN_NUM %d\n", static_cast<int>(nodes.size()));
    // Counts the records within the network; the JUN_ID below is the node's own number, which the
    // tubes refer to.
    int record = 0;
    for (QRNNode* node : nodes) {
      const QRNReal3D& p = node->getCoord();
      std::fprintf(file, ".JUN %d\n", ++record);
      std::fprintf(file, "..JUN_NAME %s\n", nodeAttributeText(node, QRNHarness::JUNCTION_NAME).c_str());
      std::fprintf(file, "..JUN_ID %d\n", junctionNumberOf(node));
      std::fprintf(file, "..X %f\n", p.x);
      std::fprintf(file, "..Y %f\n", p.y);
      std::fprintf(file, "..Z %f\n", p.z);
    }
  }
  std::fprintf(file, ".END_FILE");
  return out.commit();
}

// Node numbers come from junctionNumbers, which this method does not fill: the numbering has to be
// done before, as saveHARN() does, or the nodes are written as 0.
bool QRNSkinReader::saveCOM(const char* path, QRNHarness* harness)
{
  if (!harness || harness->getTubes().empty())
    return false;
  const std::vector<QRNHarnessTube*> tubes = orderedTubes(*harness);
  if (tubes.empty())
    return false;
  ExchangeFiles::OutputFile out(path, "wb");
  if (!out)
    return false;
  std::FILE* file = out.get();
  const std::string net = comNetworkColumn(harness->getName());
  const char* n = net.c_str();
  const int count = static_cast<int>(tubes.size());

  std::fprintf(file, "REP\n");
  std::fprintf(file, " Repertoire du fichier de commande: \n");
  std::fprintf(file, " Repertoire des fichiers tube: \n");
  std::fprintf(file, " Repertoire des fichiers jonction: \n");
  std::fprintf(file, " Repertoire des fichiers source: \n");
  std::fprintf(file, " Repertoire des resultats: \n");

  // The nodes in the order the tubes first meet them, each with the
  // numbers of the tubes ending there; CON, TYP and GEO share this order.
  std::vector<QRNNode*> nodes;
  // Runs parallel to nodes: entry k holds the tubes that end at nodes[k], so both must grow
  // together.
  std::vector<std::vector<int>> tubesAt;
  // Tubes 1 from A to B and 2 from B to C give the nodes A, B, C with the tubes {1}, {1, 2}, {2}.
  // A tube that starts and ends at one node is entered there twice, and all missing junctions
  // share one null entry.
  auto meet = [&](QRNNode* node, int tube) {
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at == nodes.end()) {
      nodes.push_back(node);
      tubesAt.push_back({tube});
    } else {
      tubesAt[at - nodes.begin()].push_back(tube);
    }
  };
  std::fprintf(file, "RES\n");
  std::fprintf(file, " Nb reseau:   1\n");
  std::fprintf(file, " Reseau: %s\n", n);
  std::fprintf(file, " Nb tube:   %d\n", count);
  // This loop writes the tube lines and also fills the node list, so it has to run before the CON,
  // TYP and GEO sections.
  for (int t = 0; t < count; ++t) {
    QRNNode* first = tubeJunctionNode(tubes[t]->getFirstJunction());
    QRNNode* last = tubeJunctionNode(tubes[t]->getLastJunction());
    std::fprintf(file, " Tube:   %d nbfil:  -1 Noeud1:   %d Noeud2:   %d\n", t + 1, junctionNumberOf(first),
                 junctionNumberOf(last));
    meet(first, t + 1);
    meet(last, t + 1);
  }
  std::fprintf(file, " Nb tube interconnection:   0\n");

  std::fprintf(file, "TUB\n");
  std::fprintf(file, " Nb tube:   %d\n", count);
  for (int t = 0; t < count; ++t) {
    std::fprintf(file, " Numero:   %d type:  1\n", t + 1);
    std::fprintf(file, " Reseau: %s\n", n);
    // The length is that of tube t + 1, the same number this tube has in the RES section.
    std::fprintf(file, " Longueur:  %.7E nbfil:  -1 DIAG: NUMERIQU Ground : NONE  \n", tubes[t]->computeLenght());
    std::fprintf(file, " fichier caracterisation: \n");
  }

  std::fprintf(file, "PTU\n");
  std::fprintf(file, " Nb tube:   %d\n", count);
  for (int t = 0; t < count; ++t) {
    std::fprintf(file, " Numero:   %d type:  1 nbfils:  -1\n", t + 1);
    std::fprintf(file, " Reseau: %s\n", n);
  }

  const int nodeCount = static_cast<int>(nodes.size());
  std::fprintf(file, "CON\n");
  std::fprintf(file, " Nombre de noeud:  %d\n", nodeCount);
  for (int k = 0; k < nodeCount; ++k) {
    std::fprintf(file, " Noeud:   %d Reseau: %s\n", junctionNumberOf(nodes[k]), n);
    std::fprintf(file, " Nbtube:   %d\n", static_cast<int>(tubesAt[k].size()));
    // Writes as many lines as the count just above says, since both come from the same list.
    for (int t : tubesAt[k])
      std::fprintf(file, " Tube:   %d Nbfil:  -1 Type:   1 Reseau1: %s Reseau2: neant               \n", t, n);
  }

  std::fprintf(file, "TYP\n");
  std::fprintf(file, " Nombre de noeud:  %d\n", nodeCount);
  for (int k = 0; k < nodeCount; ++k)
    std::fprintf(file, "  Noeud:  %d reseau: %s nom fichier: \n", junctionNumberOf(nodes[k]), n);

  // The text from here through the SRE section is the same for every harness.
  std::fprintf(file, "W_S\n");
  std::fprintf(file, " Nb tubes agresses:   0\n");
  std::fprintf(file, " PARAMETRES GLOBAUX :\n");
  std::fprintf(file, " _____________________\n");
  std::fprintf(file, "  ONDE PLANE :\n");
  std::fprintf(file, " Donnees suivantes valables pour tout le reseau\n");
  std::fprintf(file, " Amplitude du champ E - Impedance d'onde - Vitesse du milieu\n");
  std::fprintf(file, "  1.  377.  300000000.\n");
  std::fprintf(file, "  Phi - Theta - Psi globaux (en degres) : \n");
  std::fprintf(file, "  0.  0.  0.\n");
  std::fprintf(file, "  Phase globale a l'origine (en degres) :\n");
  std::fprintf(file, "  0.\n");

  std::fprintf(file, "SRE\n");
  std::fprintf(file, " Nb sous reseaux:   0\n");

  std::fprintf(file, "GEO\n");
  std::fprintf(file, " Nb reseau:   1\n");
  std::fprintf(file, "Nom du reseau: %s\n", n);
  std::fprintf(file, "  Xreseau: 0.35500000E+03 Yreseau: 0.38000000E+03\n");
  std::fprintf(file, " Nombre de noeuds:  %d\n", nodeCount);
  // Drawing positions: the nodes' box scaled to 350 x 380 from (100, 100).
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  // The first real node sets both ends of the box, so the starting zeros do not widen it: x values
  // of 5 and 9 give 5 to 9, not 0 to 9.
  bool first = true;
  for (QRNNode* node : nodes) {
    if (!node)
      continue;
    const QRNReal3D& p = node->getCoord();
    const double xy[2] = {p.x, p.y};
    for (int a = 0; a < 2; ++a) {
      lo[a] = first ? xy[a] : std::min(lo[a], xy[a]);
      hi[a] = first ? xy[a] : std::max(hi[a], xy[a]);
    }
    first = false;
  }
  const double span[2] = {350.0, 380.0};
  double scale[2];
  // Each axis is scaled by itself, so proportions are not kept. An extent below 1e-8 takes scale
  // 1, which avoids a division by zero when all nodes share a coordinate.
  for (int a = 0; a < 2; ++a)
    scale[a] = hi[a] - lo[a] >= 1e-8 ? span[a] / (hi[a] - lo[a]) : 1.0;
  for (QRNNode* node : nodes) {
    // A missing node takes the low corner of the box and so lands at (100, 100).
    const QRNReal3D p = node ? node->getCoord() : QRNReal3D(lo[0], lo[1], 0);
    // With x running from 2 to 9 the scale is 350 / 7 = 50, and a node at x = 4 is drawn at 2 * 50
    // + 100 = 200.
    const double x = (p.x - lo[0]) * scale[0] + 100.0;
    const double y = (p.y - lo[1]) * scale[1] + 100.0;
    std::fprintf(file, "Numero noeud:   %d Nom reseau: %s\n", junctionNumberOf(node), n);
    // The sign is written apart from the absolute value, so a positive number shows its plus too.
    std::fprintf(file, "  Xnoeud: %c%.7E Ynoeud: %c%.7E\n", x < 0 ? '-' : '+', std::fabs(x), y < 0 ? '-' : '+',
                 std::fabs(y));
  }

  std::fprintf(file, "CRE\n");
  std::fprintf(file, " 0\n");
  std::fprintf(file, " Aucun choix sur la gestion de la creusite\n");

  std::fprintf(file, "RUN\n");
  std::fprintf(file, " Type de run:    \n");
  std::fprintf(file, " Pas de calcul:    \n");
  std::fprintf(file, " Nb freq:    0\n");
  std::fprintf(file, "  Valeur Fmin - FMAX\n");
  std::fprintf(file, "  0.  0.\n");
  return out.commit();
}

// Answers 0 when the whole tube was written, 1 when the file holds only its beginning, and -1 when
// no file was made.
int QRNSkinReader::saveNastranTube(const char* path, QRNHarnessTube& tube)
{
  if (!tube.orderTubeParts())
    return -1;
  // The node the walk has reached; it moves to the far end of each edge in turn.
  QRNNode* current = tubeJunctionNode(tube.getFirstJunction());
  ExchangeFiles::OutputFile out(path, "wb");
  if (!out)
    return -1;
  std::FILE* file = out.get();
  std::fprintf(file, "$ QRN %s %s Nastran Translator\n", "Tessaro", "05.03.002 001");
  std::fprintf(file, "BEGIN BULK\n");
  // An incomplete tube keeps what was written: the header and the points
  // of the edges before the one that cannot be walked.
  auto incomplete = [&out] { return out.commit() ? 1 : -1; };
  // Without parts or a starting node the file holds just the two header lines.
  if (tube.parts.empty() || !current)
    return incomplete();

  int n = 1;
  QRNMeshVert* point = nullptr;
  for (const QRNTubePart& part : tube.parts) {
    QRNEdge* edge = part.edge;
    if (!edge)
      return incomplete();
    // Stays at the current node when the edge touches it at neither end.
    QRNNode* following = current;
    if (edge->firstNode == current)
      following = edge->lastNode;
    else if (edge->lastNode == current)
      following = edge->firstNode;
    QRNMesh1D* mesh = edge->mesh;
    if (!mesh || !mesh->firstWire)
      return incomplete();
    // The chain's wires, each once: a chain that loops back ends the list.
    std::vector<QRNMeshWire*> chain;
    std::set<QRNMeshWire*> seen;
    for (QRNMeshWire* w = mesh->firstWire; w && seen.insert(w).second; w = w->next)
      chain.push_back(w);
    const QRNReal3D at = current->getCoord();
    // Looked up anew for each edge by position, because the next edge's mesh may hold a different
    // vertex at the shared node.
    point = nullptr;
    bool forward = true;
    // The front wire is tried first. A match there means the chain is walked forward, a match at
    // the back wire means backward; a closed chain or one of a single wire goes forward.
    for (QRNMeshWire* end : {chain.front(), chain.back()}) {
      for (QRNMeshVert* v : end->verts)
        if (!point && v && coincidentPoints(v->getPosition(), at))
          point = v;
      if (point) {
        forward = end == chain.front();
        break;
      }
    }
    // No end of the chain at the current node: the walk has nowhere to start.
    if (!point)
      return incomplete();
    const std::size_t count = chain.size();
    for (std::size_t k = 0; k < count; ++k) {
      // Walking backward through four wires takes the indices 3, 2, 1, 0.
      QRNMeshWire* w = chain[forward ? k : count - 1 - k];
      QRNMeshVert* other = w->verts[0] == point ? w->verts[1] : w->verts[1] == point ? w->verts[0] : nullptr;
      // A wire that does not continue the chain from the current point.
      if (!other)
        return incomplete();
      // A point is written when the walk leaves it, so the last point of an edge is left to the
      // next edge, which writes the shared place once. The number stays on the mesh vertex after
      // the save.
      point->number = n++;
      point->saveNASTRAN(file);
      point = other;
    }
    current = following;
  }
  // The end of the last edge was never left, so it is written here. Every edge that got through
  // the loop has set the point, and an empty tube returned earlier.
  point->number = n;
  point->saveNASTRAN(file);
  // Points are numbered in walking order, so rod d joins d and d + 1. Edges of 3 and 2 wires give
  // 6 points and 5 rods.
  for (int d = 1; d < n; ++d) {
    std::fprintf(file, "CROD    %-8d1       %-8d%-8d", d, d, d + 1);
    std::fprintf(file, "        \n");
  }
  // Without a skin the tolerance is written as 0.
  std::fprintf(file, "TOLERANCE       %s        \n", nastranRealField(skin ? skin->getMeshTolerance() : 0.0).c_str());
  std::fprintf(file, "LENGHT  %s        \n", nastranRealField(tube.computeLenght()).c_str());
  std::fprintf(file, "ENDDATA\n");
  return out.commit() ? 0 : -1;
}
