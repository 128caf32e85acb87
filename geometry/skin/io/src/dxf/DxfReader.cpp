// DXF import: the input, the sections, blocks and the entity dispatch. The
// file is read as group code / value pairs, so a record's values (a TEXT
// reading "LINE", a HATCH pattern "SOLID") never start an entity; a line
// that is not a code, or a value that is not a number where DXF defines
// one, stops the import with its line number.

#include "../ReadReport.h"
#include "DxfNumbers.h"
#include "DxfRecords.h"

#include <Basics/QRNComputation.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

namespace {

bool isNumericCode(int code)
{
  return (code >= 10 && code <= 99) || (code >= 110 && code <= 179) || (code >= 210 && code <= 289) ||
         (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1010 && code <= 1071);
}

void dxfTrace(const char* verb, const std::string& kind)
{
  const std::string text = std::string(verb) + " " + kind + " from DXF File";
  QRNSkin::Message(text.c_str(), QRNSkin::ImportTrace);
}

void dxfSew(QRNSkin* skin)
{
  QRNComputation computation;
  skin->glueAll(computation, nullptr, nullptr, false);
}

// The kinds read, each with its record reader.
struct KindReader
{
  const char* kind;
  bool (*read)(DXFReader& reader, const DxfRecord& record, DXFReader::Fields& f);
};
const KindReader kDxfTaken[] = {
    {"3DFACE", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::read3DFace(r, f); }},
    {"SOLID", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readSolid(r, f); }},
    {"ARC", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readArc(r, f); }},
    {"CIRCLE", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readCircle(r, f); }},
    {"ELLIPSE", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readEllipse(r, f); }},
    {"LINE", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readLine(r, f); }},
    {"POINT", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readPoint(r, f); }},
    {"LWPOLYLINE",
     [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readLwPolyline(r, f); }},
    {"POLYLINE", [](DXFReader& d, const DxfRecord& r, DXFReader::Fields& f) { return d.readPolyline(r, f); }},
    {"SPLINE", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readSpline(r, f); }},
    {"INSERT", [](DXFReader&, const DxfRecord& r, DXFReader::Fields& f) { return DXFReader::readInsert(r, f); }},
};

const KindReader* takenKind(const std::string& kind)
{
  for (const KindReader& k : kDxfTaken)
    if (kind == k.kind)
      return &k;
  return nullptr;
}

// Counts of copies held short of overflow: nested arrays multiply.
constexpr long long kMostCounted = std::numeric_limits<long long>::max();

long long countProduct(long long copies, long long each)
{
  return each > 0 && copies > kMostCounted / each ? kMostCounted : copies * each;
}

long long countSum(long long a, long long b)
{
  return std::min(a, kMostCounted - b) + b;
}

const char* const kDxfSkipped[] = {"3DSOLID", "ACAD_PROXY_ENTITY", "ATTDEF", "ATTRIB", "BODY", "DIMENSION", "HATCH",
                                "HELIX", "IMAGE", "LEADER", "LIGHT", "MESH", "MLINE", "MLEADER", "MLEADERSTYLE",
                                "MTEXT", "OLEFRAME", "OLE2FRAME", "RAY", "REGION", "SECTION", "SHAPE", "SUN",
                                "SURFACE", "TABLE", "TEXT", "TOLERANCE", "TRACE", "UNDERLAY", "VIEWPORT",
                                "WIPEOUT", "XLINE"};


}  // namespace

DXFReader::~DXFReader() = default;

void DXFReader::addBlock(const std::string& name, QRNSkin* skin)
{
  blocks[name].reset(skin);
}

void DXFReader::fail(const std::string& why)
{
  if (failed)
    return;
  failed = true;
  const std::string where = "line " + std::to_string(lineNumber);
  ReadReport::fail(SkinReadReport::Damaged, why + " at " + where + " of DXF File", where);
}

bool DXFReader::lineText(const char*& begin, const char*& stop)
{
  if (at == end)
    return false;
  const char* c = at;
  while (c != end && *c != '\n' && *c != '\0')
    ++c;
  ++lineNumber;
  if (c != end && *c == '\0') {
    fail("Unreadable line");
    return false;
  }
  begin = at;
  stop = c != at && c[-1] == '\r' ? c - 1 : c;
  at = c == end ? end : c + 1;
  return true;
}

bool DXFReader::next(int& code, const char*& value, const char*& valueEnd)
{
  if (havePending) {
    havePending = false;
    code = pendingCode;
    value = pendingValue.data();
    valueEnd = value + pendingValue.size();
    return true;
  }
  if (failed)
    return false;
  const char* line = nullptr;
  const char* lineEnd = nullptr;
  if (!lineText(line, lineEnd))
    return false;
  long long c = 0;
  if (!DxfNumbers::integer(line, lineEnd, c) || c < 0 || c > 1071) {
    fail("Bad group code");
    return false;
  }
  if (!lineText(value, valueEnd)) {
    if (!failed)
      fail("Missing value");
    return false;
  }
  code = static_cast<int>(c);
  double number = 0;
  if (!valuesChecked && isNumericCode(code) && !DxfNumbers::number(value, valueEnd, number)) {
    fail("Bad value");
    return false;
  }
  return true;
}

bool DXFReader::next(int& code, std::string& value)
{
  const char* text = nullptr;
  const char* textEnd = nullptr;
  if (!next(code, text, textEnd))
    return false;
  value.assign(text, textEnd);
  return true;
}

void DXFReader::pushBack(int code, const std::string& value)
{
  havePending = true;
  pendingCode = code;
  pendingValue = value;
}

bool DXFReader::readRecord(DxfRecord& record)
{
  record.groups.clear();
  int code = 0;
  const char* value = nullptr;
  const char* valueEnd = nullptr;
  while (next(code, value, valueEnd)) {
    if (code == 0) {
      pushBack(code, std::string(value, valueEnd));
      return true;
    }
    record.groups.emplace_back(std::piecewise_construct, std::forward_as_tuple(code),
                               std::forward_as_tuple(value, valueEnd));
  }
  return !failed;
}

void DXFReader::skip(const DxfRecord& record, const std::string& why, bool count)
{
  if (count)
    ++notRead[record.name];
  std::string text = "Skipped " + record.name + " at line " + std::to_string(record.line) + " of DXF File";
  if (!why.empty())
    text += ": " + why;
  QRNSkin::Message(text.c_str(), QRNSkin::ImportTrace);
}

void DXFReader::reportSkipped() const
{
  if (facesShared + facesUnmade > 0) {
    char tolerance[32];
    std::snprintf(tolerance, sizeof tolerance, "%g", this->tolerance);
    std::string text = "DXF File:";
    if (facesShared > 0)
      text += " " + std::to_string(facesShared) + (facesShared == 1 ? " face lies" : " faces lie") +
              " within the tolerance (" + tolerance + ") of a face read before and " +
              (facesShared == 1 ? "shares" : "share") + " its patch" +
              (facesUnmade > 0 ? ";" : "");
    if (facesUnmade > 0)
      text += " " + std::to_string(facesUnmade) + (facesUnmade == 1 ? " face makes" : " faces make") +
              " no surface within the tolerance (" + tolerance + ") and " +
              (facesUnmade == 1 ? "was" : "were") + " not made";
    QRNSkin::Message(text.c_str(), QRNSkin::Error);
  }
  int total = 0;
  std::string kinds;
  for (const auto& [kind, count] : notRead) {
    total += count;
    kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
  }
  if (total == 0)
    return;
  const std::string text = "DXF File: " + std::to_string(total) + (total == 1 ? " entity" : " entities") +
                           " not read (" + kinds + ")";
  QRNSkin::Message(text.c_str(), QRNSkin::Error);
}

template <typename F>
bool DXFReader::scanEntities(F see)
{
  int code = 0;
  const char* text = nullptr;
  const char* textEnd = nullptr;
  // One record's storage for all: its groups keep their room.
  DxfRecord record;
  while (next(code, text, textEnd)) {
    if (code != 0)
      continue;
    const std::string value(text, textEnd);
    const std::string kind = dxfTrimmed(value);
    if (kind == "ENDSEC" || kind == "ENDBLK" || kind == "EOF") {
      pushBack(code, value);
      return true;
    }
    record.name = kind;
    record.line = lineNumber;
    if (!readRecord(record))
      break;
    see(record);
  }
  return !failed;
}

bool DXFReader::readEntities(QRNSkin* target, int group)
{
  // Entities only add to the skin until the sewing after the section.
  QRNSkin::InsertionBatch batch(*target);
  return scanEntities([&](const DxfRecord& record) {
    const std::string& kind = record.name;
    if (const KindReader* taken = takenKind(kind)) {
      Fields f;
      const bool usable = taken->read(*this, record, f);
      if (usable && !failed) {
        dxfTrace("Read", kind);
        build(record, f, target, group);
      } else if (!failed) {
        skip(record, f.why.empty() ? "its groups make no " + kind : f.why);
      }
      return;
    }
    for (const char* skipped : kDxfSkipped)
      if (kind == skipped) {
        dxfTrace("Skipped", kind);
        break;
      }
    // Kinds that carry nothing for the skin are counted as not read too.
    ++notRead[kind];
  });
}

bool DXFReader::readFile(QRNSkin* skin, int group)
{
  // A face that lands on a patch the skin already held shares it too.
  skin->getPatchList().forEach([&](const QRNPatch* p) { facePatches.insert(p); });
  tolerance = skin->getTolerance();
  int code = 0;
  std::string value;
  // Whether the file must be read again for what the drawing left out:
  // blocks, and entities met where none is read.
  bool outside = false;
  while (next(code, value)) {
    if (code != 0)
      continue;
    const std::string word = dxfTrimmed(value);
    if (word == "SECTION") {
      if (!next(code, value))
        break;
      if (code == 2 && dxfTrimmed(value) == "ENTITIES")
        readEntities(skin, group);
    } else if (takenKind(word)) {
      outside = true;
    } else if (word == "BLOCK") {
      outside = true;
      DxfRecord header{word, {}};
      if (!readRecord(header))
        break;
      std::string name;
      QRNReal3D base;
      for (const auto& [c, v] : header.groups) {
        double x = 0;
        if (c == 2)
          name = dxfTrimmed(v);
        else if ((c == 10 || c == 20 || c == 30) && dxfNumber(v, x))
          (c == 10 ? base.x : c == 20 ? base.y : base.z) = x;
      }
      if (name.empty())
        continue;
      auto* block = new QRNSkin();
      block->setCADskin(skin->isCADskin());
      addBlock(name, block);
      defining.push_back(name);
      readEntities(block, group);
      defining.pop_back();
      dxfSew(block);
      blockBase[name] = base;
    }
  }
  dxfSew(skin);
  if (outside)
    reportOutside();
  reportSkipped();
  return !failed;
}

// The file read again once the import is done, for what it left out of
// the drawing: what a reader keeps while reading goes on the heap, and the
// sewing's results follow the addresses of what comes after.
void DXFReader::reportOutside()
{
  struct Definition
  {
    std::string name;
    long line;
    long long entities = 0;
    bool named = false;
  };
  std::vector<Definition> definitions;
  std::map<std::string, std::size_t> latest;  // each name's last definition so far
  DXFReader scan(begin, static_cast<std::size_t>(end - begin), true);
  // An INSERT names a block defined before it, not the one around it; it
  // places its copies of that block's entities (none where the import
  // refused it, which it told).
  const auto inserts = [&](const DxfRecord& r, const std::string& around) -> long long {
    Fields f;
    if (r.name != "INSERT" || !readInsert(r, f) || f.block == around)
      return 0;
    const auto found = latest.find(f.block);
    if (found == latest.end())
      return 0;
    Definition& named = definitions[found->second];
    named.named = true;
    return countProduct(f.rows * f.columns, named.entities);
  };
  // The section being read and its line (none outside every section).
  std::string section;
  long sectionLine = 0;
  int code = 0;
  std::string value;
  while (scan.next(code, value)) {
    if (code != 0)
      continue;
    const std::string word = dxfTrimmed(value);
    if (word == "SECTION") {
      sectionLine = scan.lineNumber;
      if (!scan.next(code, value))
        break;
      section = code == 2 ? dxfTrimmed(value) : std::string("unnamed");
      if (section == "ENTITIES")
        scan.scanEntities([&](const DxfRecord& r) { inserts(r, ""); });
    } else if (word == "ENDSEC") {
      section.clear();
    } else if (word == "BLOCK") {
      DxfRecord header{word, scan.lineNumber, {}};
      if (!scan.readRecord(header))
        break;
      std::string name;
      for (const auto& [c, v] : header.groups)
        if (c == 2)
          name = dxfTrimmed(v);
      if (name.empty())
        continue;
      Definition d{name, header.line};
      scan.scanEntities([&](const DxfRecord& r) {
        // A block begun inside another's definition (an ENDBLK lost), which
        // the import counted as not read.
        if (r.name == "BLOCK")
          skip(r, "inside the definition of block \"" + name + "\"", false);
        // What the block would put in the drawing: its entities, each
        // INSERT as the copies it makes.
        const long long placed = r.name == "INSERT" ? inserts(r, name) : takenKind(r.name) ? 1 : 0;
        d.entities = countSum(d.entities, placed);
      });
      latest[name] = definitions.size();
      definitions.push_back(d);
    } else if (takenKind(word)) {
      // An entity where none is read: after a section end that is not one
      // (a BLOCKS section running on), or after an ENDBLK in ENTITIES.
      DxfRecord record{word, scan.lineNumber, {}};
      if (!scan.readRecord(record))
        break;
      const std::string in = "in the " + section + " section of line " + std::to_string(sectionLine);
      skip(record, section.empty()          ? "outside every section"
                   : section == "ENTITIES" ? in + ", after an ENDBLK"
                                           : in + ", outside every block");
    }
  }
  std::vector<const Definition*> unplaced;
  long long entities = 0;
  for (const Definition& d : definitions)
    if (!d.named && d.entities > 0) {
      unplaced.push_back(&d);
      entities = countSum(entities, d.entities);
    }
  if (unplaced.empty())
    return;
  // Files may hold many blocks: the first few by name, the rest counted.
  constexpr std::size_t kNamed = 10;
  std::string named;
  for (std::size_t k = 0; k < unplaced.size() && k < kNamed; ++k)
    named += std::string(k ? ", " : "") + "\"" + unplaced[k]->name + "\" at line " + std::to_string(unplaced[k]->line) +
             " (" + std::to_string(unplaced[k]->entities) + (unplaced[k]->entities == 1 ? " entity)" : " entities)");
  if (unplaced.size() > kNamed)
    named += " and " + std::to_string(unplaced.size() - kNamed) + " more";
  const std::string text = "DXF File: " + std::to_string(unplaced.size()) +
                           (unplaced.size() == 1 ? " block" : " blocks") + " that no INSERT names, " +
                           std::to_string(entities) + (entities == 1 ? " entity" : " entities") +
                           " not in the drawing: " + named;
  QRNSkin::Message(text.c_str(), QRNSkin::ImportTrace);
}

bool DXFReader::parsesWhole()
{
  int code = 0;
  const char* value = nullptr;
  const char* valueEnd = nullptr;
  while (next(code, value, valueEnd)) {
  }
  return !failed;
}

bool QRNSkinReader::readDxfFile(const char* path, int groupId)
{
  if (!path || !skin)
    return false;
  std::string bytes;
  if (!ReadBudget::readFile(path, bytes))
    return false;
  // Every line is read once before anything is built: a file that fails
  // (with its message and line) leaves the skin as it was, and the build
  // need not check the numbers again.
  if (!DXFReader(bytes.data(), bytes.size()).parsesWhole())
    return false;
  return DXFReader(bytes.data(), bytes.size(), true).readFile(skin, groupId);
}
