// Nastran bulk data: GRID, CTRIA3, CQUAD4 and CROD cards in their small,
// large and free field forms in, the same cards (and TOLERANCE) out.

#include "ExchangeFiles.h"
#include "ReadBudget.h"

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
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/TextHelpers.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using ExchangeFiles::parseInteger;

namespace {

// The largest number an 8-column field holds.
constexpr long long kMostFieldNumber = 99999999;

using ExchangeFiles::InputFile;

// A line shorter than the word compares unequal and gives false, so no length check is needed
// beforehand.
bool startsWith(const std::string& line, const char* word)
{
  return line.compare(0, std::char_traits<char>::length(word), word) == 0;
}

// Columns first..last (from 1) of the line, short or empty past its end.
std::string columns(const std::string& line, std::size_t first, std::size_t last)
{
  // Without this test substr would throw when the start lies beyond the end of the line. Columns 9
  // to 16 become substr(8, 8), and a line ending at column 12 yields just four characters.
  if (line.size() < first)
    return std::string();
  return line.substr(first - 1, last - first + 1);
}

// Empty fields are kept, because the callers pick fields by position: "GRID,7,,1.5" gives "GRID",
// "7", "" and "1.5". The result has at least one entry, even for an empty line.
std::vector<std::string> freeFields(const std::string& line)
{
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return fields;
}

// Takes its text by value because convertToEngFormat edits it in place; the card's own field stays
// as read.
double realField(std::string text)
{
  QRNSkinReader::convertToEngFormat(text);
  return ExchangeFiles::parseReal(text);
}

// One card as the fields that matter, from whichever form it is in.
struct Card
{
  enum Kind
  {
    // Stands for any other line, and for a free-form card that ends too early. Both passes of the
    // loader skip it.
    None,
    Grid,
    Tria,
    Quad,
    Rod
  } kind = None;
  std::vector<std::string> fields;  // GRID: ID X Y Z; elements: PID G1...
  std::string eid;                  // elements only
};

// Reads lines whole and lets a large-field card take its continuation.
class CardReader
{
public:
  // Borrows the file: the caller keeps it open while reading and closes it.
  explicit CardReader(std::FILE* file) : file(file) {}

  // Gives false only when the input ends; a line that is no known card still gives true, with kind
  // None. In each family the comma and star forms are tested before the bare word, which would
  // match them as well.
  bool next(Card& card)
  {
    std::string line;
    if (!take(line))
      return false;
    card = Card();
    if (startsWith(line, "GRID,")) {
      freeCard(card, Card::Grid, line, {1, 3, 4, 5});
    } else if (startsWith(line, "GRID*")) {
      const std::string more = continuation();
      card.kind = Card::Grid;
      // Large fields are 16 columns wide. The ID is in 9-24, columns 25-40 are passed over, X and
      // Y follow, and Z is the first field of the continuation line.
      card.fields = {columns(line, 9, 24), columns(line, 41, 56), columns(line, 57, 72), columns(more, 9, 24)};
    } else if (startsWith(line, "GRID")) {
      card.kind = Card::Grid;
      card.fields = {columns(line, 9, 16), columns(line, 25, 32), columns(line, 33, 40), columns(line, 41, 48)};
    } else if (startsWith(line, "CTRIA3,")) {
      freeCard(card, Card::Tria, line, {2, 3, 4, 5});
    } else if (startsWith(line, "CTRIA3*")) {
      const std::string more = continuation();
      card.kind = Card::Tria;
      card.eid = columns(line, 9, 24);
      card.fields = {columns(line, 25, 40), columns(line, 41, 56), columns(line, 57, 72), columns(more, 9, 24)};
    } else if (startsWith(line, "CTRIA3")) {
      smallCard(card, Card::Tria, line, 4);
    } else if (startsWith(line, "CQUAD4,")) {
      freeCard(card, Card::Quad, line, {2, 3, 4, 5, 6});
    } else if (startsWith(line, "CQUAD4*")) {
      const std::string more = continuation();
      card.kind = Card::Quad;
      card.eid = columns(line, 9, 24);
      card.fields = {columns(line, 25, 40), columns(line, 41, 56), columns(line, 57, 72), columns(more, 9, 24),
                     columns(more, 25, 40)};
    } else if (startsWith(line, "CQUAD4")) {
      smallCard(card, Card::Quad, line, 5);
    } else if (startsWith(line, "CROD,")) {
      freeCard(card, Card::Rod, line, {2, 3, 4});
    } else if (startsWith(line, "CROD*")) {
      // The property and both grid IDs fit on the first line, so no continuation is requested. If
      // one follows, the next call returns it as a card of kind None.
      card.kind = Card::Rod;
      card.eid = columns(line, 9, 24);
      card.fields = {columns(line, 25, 40), columns(line, 41, 56), columns(line, 57, 72)};
    } else if (startsWith(line, "CROD")) {
      smallCard(card, Card::Rod, line, 3);
    }
    return true;
  }

private:
  bool take(std::string& line)
  {
    // A line put back by continuation is handed out before the file is read further, which keeps
    // the lines in order.
    if (held) {
      line.swap(pending);
      held = false;
      return true;
    }
    line = readLine(file);
    // Tested before the line end is stripped, so a blank line in the middle of the file does not
    // count as the end.
    if (line.empty())
      return false;
    ExchangeFiles::stripLineEnd(line);
    return true;
  }

  // The next line when it continues a card (begins with '*' or a blank),
  // else nothing: that line stays for the next card.
  std::string continuation()
  {
    std::string line;
    if (!take(line))
      return std::string();
    if (!line.empty() && (line[0] == '*' || line[0] == ' '))
      return line;
    // One slot is enough: take has emptied it before this point, and the next call to take empties
    // it again.
    pending.swap(line);
    held = true;
    return std::string();
  }

  // The kind is set last, so a card cut short stays None even though some of its fields are
  // already stored. "CTRIA3,5,1,10,11" has no field 5 and is therefore dropped.
  static void freeCard(Card& card, Card::Kind kind, const std::string& line, std::initializer_list<std::size_t> at)
  {
    const std::vector<std::string> all = freeFields(line);
    for (std::size_t i : at) {
      if (i >= all.size())
        return;  // ended before its fields: no card
      card.fields.push_back(all[i]);
    }
    card.kind = kind;
    if (kind != Card::Grid)
      card.eid = all[1];
  }

  // PID at 17-24, then `count - 1` grid fields of 8 columns.
  static void smallCard(Card& card, Card::Kind kind, const std::string& line, std::size_t count)
  {
    card.kind = kind;
    card.eid = columns(line, 9, 16);
    // For i = 0 this is 17-24, for i = 1 it is 25-32, and the last corner of a CQUAD4 (i = 4)
    // comes from 49-56.
    for (std::size_t i = 0; i < count; ++i)
      card.fields.push_back(columns(line, 17 + 8 * i, 24 + 8 * i));
  }

  std::FILE* file;
  std::string pending;
  bool held = false;
};

}  // namespace

// Nastran lets a real omit the exponent letter: "1.5-3" becomes "1.5e-3" and "-2.+4" becomes
// "-2.e+4". The search starts at 1 so that a leading sign is not taken for an exponent, and a sign
// after a blank is treated as leading too. Text that already has an e or E is unchanged.
void QRNSkinReader::convertToEngFormat(std::string& text)
{
  if (text.size() < 2)
    return;
  const std::string::size_type sign = text.find_first_of("+-", 1);
  if (sign == std::string::npos || text[sign - 1] == ' ')
    return;
  if (text.find_first_of("eE", 1) != std::string::npos)
    return;
  text.insert(text.find_last_of("+-"), 1, 'e');
}

// Folds any property ID into groups 1 to 127, so IDs 127 apart share a group: 1 gives 1, 127 gives
// 127 and 128 gives 1 again. The magnitude keeps the remainder from going negative; 0 gives group
// 2.
QRNGroup* QRNSkinReader::groupOfProperty(QRNSkin* skin, long long pid)
{
  if (!skin)
    return nullptr;
  const long long shifted = pid - 1;
  const long long magnitude = shifted < 0 ? -shifted : shifted;
  return skin->insGroup(static_cast<int>(magnitude % 127 + 1));
}

// Reads the file twice, first for the grid points and then for the elements, so an element card
// may stand before the GRID cards it names. The scale applies to the coordinates alone.
bool QRNSkinReader::loadMeshNASTRAN(const char* path, char solverLetter, double scale)
{
  if (!skin || !path)
    return false;
  if (solverLetter == ' ')
    solverLetter = 'M';
  // Keyed by the file's IDs: any ID is safe, none sizes a table.
  std::unordered_map<long long, QRNMeshVert*> vertices;
  {
    InputFile file(std::fopen(path, "r"));
    if (!file) {
      ReadBudget::report("Nastran bulk data", "the file cannot be opened", "", path);
      return false;
    }
    CardReader reader(file.get());
    Card card;
    QRNMesh* global = skin->getGlobalMesh();
    while (reader.next(card)) {
      long long id = 0;
      // A GRID card reaches this point with all four fields present, so the indexing below stays
      // in range. One whose ID does not parse is passed over and not counted.
      if (card.kind != Card::Grid || !parseInteger(card.fields[0], id))
        continue;
      const QRNReal3D p(realField(card.fields[1]) * scale, realField(card.fields[2]) * scale,
                        realField(card.fields[3]) * scale);
      // With a repeated ID the last card wins for the elements, while the vertex of the earlier
      // card has already been inserted in the mesh.
      vertices[id] = global->insVert(p, false, false);
    }
  }
  InputFile file(std::fopen(path, "r"));
  if (!file)
    return false;
  CardReader reader(file.get());
  Card card;
  long long unknown = 0;
  while (reader.next(card)) {
    if (card.kind == Card::None || card.kind == Card::Grid)
      continue;
    long long pid = 0;
    // A blank property field means the element's own ID (meshio writes them so).
    const bool blank = card.fields[0].find_first_not_of(' ') == std::string::npos;
    if (!parseInteger(blank ? card.eid : card.fields[0], pid)) {
      ++unknown;
      continue;
    }
    // Field 0 is the property, so field i fills corner i - 1; the longest card, CQUAD4, has five
    // fields and fills all four.
    QRNMeshVert* corners[4] = {nullptr, nullptr, nullptr, nullptr};
    bool known = true;
    for (std::size_t i = 1; i < card.fields.size(); ++i) {
      long long id = 0;
      // An unreadable ID and an ID without a GRID card both end up at end(), so one test rejects
      // either.
      const auto found = parseInteger(card.fields[i], id) ? vertices.find(id) : vertices.end();
      if (found == vertices.end()) {
        known = false;
        break;
      }
      corners[i - 1] = found->second;
    }
    if (!known) {
      ++unknown;
      continue;
    }
    QRNGroup* group = groupOfProperty(skin, pid);
    if (!group)
      continue;
    if (card.kind == Card::Rod) {
      group->getWireMesh()->insWire(corners[0], corners[1]);
      continue;
    }
    group->elementType = solverLetter;
    if (card.kind == Card::Tria)
      group->getSurfaceMesh()->insTri(corners[0], corners[1], corners[2], false, false);
    else
      group->getSurfaceMesh()->insQuad(corners[0], corners[1], corners[2], corners[3], false, false);
  }
  // Skipped cards lead to a warning but do not fail the load.
  if (unknown > 0) {
    const std::string text = "Nastran import: " + std::to_string(unknown) +
                             " element cards skipped (unknown GRID ID or unreadable field).\n";
    QRNSkin::Message(text.c_str(), QRNSkin::MESSAGE_WARNING);
  }
  return true;
}

// Numbers the vertices, elements and wires first and writes afterwards. This overwrites the number
// fields of the mesh objects, including those of a mesh that is then refused for its size.
bool QRNSkinReader::saveMeshNASTRAN(const char* path)
{
  if (!skin || !path)
    return false;
  // Meshes shared by several edges or patches are written once.
  std::vector<QRNMesh1D*> edgeMeshes;
  std::vector<QRNMesh2D*> patchMeshes;
  {
    // One set serves edges and patches alike. Edge meshes are taken whatever the edge's group, but
    // patch meshes only when the patch has a group above 0.
    std::set<QRNMesh*> seen;
    skin->getEdgeList().forEach([&](QRNEdge* e) {
      if (e->mesh && seen.insert(e->mesh).second)
        edgeMeshes.push_back(e->mesh);
    });
    skin->getPatchList().forEach([&](QRNPatch* p) {
      if (p->getGroup() > 0 && p->mesh && seen.insert(p->mesh).second)
        patchMeshes.push_back(p->mesh);
    });
  }
  std::vector<QRNMeshVert*> gridOrder;
  auto numberVertices = [&](QRNMesh* mesh) {
    for (QRNMeshVert* v = mesh->getFirstVertex(); v; v = v->next) {
      gridOrder.push_back(v);
      // Numbers run from 1 across all the meshes. The cap keeps the value within 32 bits however
      // many vertices there are; reaching it means the size check below refuses the mesh.
      v->number = static_cast<std::int32_t>(std::min<std::size_t>(gridOrder.size(), kMostFieldNumber + 1));
    }
  };
  numberVertices(skin->getGlobalMesh());
  for (QRNMesh1D* mesh : edgeMeshes)
    numberVertices(mesh);
  for (QRNMesh2D* mesh : patchMeshes)
    numberVertices(mesh);

  std::vector<QRNMeshElem*> elements;
  auto takeElements = [&](QRNMesh2D* mesh) {
    for (QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next)
      elements.push_back(e);
  };
  skin->getGroupList().forEach([&](QRNGroup* g) { takeElements(g->getSurfaceMesh()); });
  for (QRNMesh2D* mesh : patchMeshes)
    takeElements(mesh);

  std::vector<QRNMeshWire*> wires;
  auto takeWires = [&](QRNMesh1D* mesh) {
    for (QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next)
      wires.push_back(w);
  };
  skin->getGroupList().forEach([&](QRNGroup* g) { takeWires(g->getWireMesh()); });
  {
    // A set of its own is needed because edgeMeshes also holds meshes of edges without a group.
    // Those supply vertices but no wires.
    std::set<QRNMesh1D*> seen;
    skin->getEdgeList().forEach([&](QRNEdge* e) {
      if (e->group > 0 && e->mesh && seen.insert(e->mesh).second)
        takeWires(e->mesh);
    });
  }
  const std::size_t most = static_cast<std::size_t>(kMostFieldNumber);
  // Checked before the output is opened, so a refused mesh does not get as far as the output file.
  // It also makes the 32-bit casts below fit.
  if (gridOrder.size() > most || elements.size() > most || wires.size() > most) {
    QRNSkin::Message("The mesh has more than 99999999 vertices, elements or wires: they do not fit the 8-column "
                     "fields of a Nastran bulk data file.",
                     QRNSkin::Error);
    return false;
  }
  // Elements and wires are each numbered from 1, so an element and a wire can have the same
  // number.
  for (std::size_t i = 0; i < elements.size(); ++i)
    elements[i]->number = static_cast<std::int32_t>(i + 1);
  for (std::size_t i = 0; i < wires.size(); ++i)
    wires[i]->number = static_cast<std::int32_t>(i + 1);

  ExchangeFiles::OutputFile out(path, "w");
  if (!out)
    return false;
  std::FILE* f = out.get();
  std::fprintf(f, "$ QRN %s %s Nastran Translator\n", "Tessaro", "05.03.002 001");
  std::fputs("BEGIN BULK\n", f);
  for (QRNMeshVert* v : gridOrder)
    v->saveNASTRAN(f);
  for (QRNMeshElem* e : elements)
    e->saveNASTRAN(f);
  for (QRNMeshWire* w : wires)
    w->saveNASTRAN(f);
  // Eight columns and the terminating null. The keyword with its padding takes 16 columns, the
  // value 8 and the blanks 48, which fills the card to column 72.
  char field[9];
  formatNastranReal(skin->getMeshTolerance(), field, 8, ' ');
  std::fprintf(f, "TOLERANCE       %s%48s\n", field, "");
  std::fputs("ENDDATA\n", f);
  return out.commit();
}
