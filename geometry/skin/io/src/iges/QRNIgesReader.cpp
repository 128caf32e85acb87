#include <SkinForge/QRNIgesReader.h>

#include "IgesTokens.h"

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSphere.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kLineBuffer = 1024;

struct FileCloser
{
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Every line of the file as getRowString reads it, end of line removed.
bool readLines(const char* path, std::vector<std::string>& lines)
{
  File file(path ? std::fopen(path, "rt") : nullptr);
  if (!file)
    return false;
  char buffer[kLineBuffer];
  while (QRNIgesReader::getRowString(buffer, kLineBuffer, file.get())) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    lines.push_back(std::move(line));
  }
  return true;
}

char column(const std::string& line, size_t oneBased)
{
  return line.size() >= oneBased ? line[oneBased - 1] : ' ';
}

// Columns [from, from + width) (1-based) as an integer, 0 when blank or bad.
int field(const std::string& line, size_t from, size_t width)
{
  if (line.size() < from)
    return 0;
  const std::string text = line.substr(from - 1, width);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || value < INT32_MIN || value > INT32_MAX)
    return 0;
  return static_cast<int>(value);
}

// Which list, and which cursor, an entity type reads into.
enum class Kind
{
  None, Point, Curve, Surface, Arc, Copious, Planar, Matrix, Cylinder, Cone, Sphere, Revolution, Extrusion,
  Trimmed, Ruled, Loop, ParCurve, Collector, Boundary
};

Kind kindOf(int type)
{
  switch (type) {
  case 100: return Kind::Arc;
  case 102: return Kind::Loop;
  case 106: return Kind::Copious;
  case 108: return Kind::Planar;
  case 110: case 126: return Kind::Curve;
  case 116: return Kind::Point;
  case 118: return Kind::Ruled;
  case 120: case 162: return Kind::Revolution;
  case 124: return Kind::Matrix;
  case 128: return Kind::Surface;
  case 141: return Kind::Boundary;
  case 142: return Kind::ParCurve;
  case 144: return Kind::Trimmed;
  case 154: return Kind::Cylinder;
  case 156: return Kind::Cone;
  case 158: return Kind::Sphere;
  case 164: return Kind::Extrusion;
  case 504: return Kind::Collector;
  default: return Kind::None;
  }
}

// Whether the pointer names the cursor's entry or a later one of the list;
// in the second case the entries in between lost their data (it never came,
// or came under a bad pointer): they are counted and passed over. A pointer
// that names no later entry leaves the cursor where it is.
bool seek(const std::vector<dictItem>& list, size_t& cursor, int pointer, int* lost)
{
  if (cursor >= list.size())
    return false;
  // Directory order is sequence order.
  const auto found = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(cursor), list.end(), pointer,
                                      [](const dictItem& item, int value) { return item.sequence < value; });
  if (found == list.end() || found->sequence != pointer)
    return false;
  const size_t index = static_cast<size_t>(found - list.begin());
  if (lost)
    *lost += static_cast<int>(index - cursor);
  cursor = index;
  return true;
}

} // namespace

QRNIgesReader::QRNIgesReader() = default;
QRNIgesReader::~QRNIgesReader() = default;

char* QRNIgesReader::getRowString(char* buffer, int size, std::FILE* file)
{
  if (!buffer || size < 2 || !file)
    return nullptr;
  if (!std::fgets(buffer, size, file))
    return nullptr;
  // Double-precision exponents (1.5D+02) become ones strtod takes.
  for (char* c = buffer; *c; ++c)
    if (*c == 'D')
      *c = 'E';
  return buffer;
}

int QRNIgesReader::readEntityFromDictionary(const char* firstLine, const char* secondLine, dictItem& item)
{
  const std::string first = firstLine ? firstLine : "";
  const std::string second = secondLine ? secondLine : "";
  item.sequence = field(first, 74, 7);
  item.level = field(first, 33, 8);
  if (item.level <= 0)
    item.level = 1;
  item.matrixPointer = field(first, 49, 8);
  item.parameterLineCount = field(second, 25, 8);
  item.form = field(second, 33, 8);
  item.isFree = true;
  item.isUsable = false;
  return field(second, 1, 8);
}

bool QRNIgesReader::readDictionary(const char* path)
{
  std::vector<std::string> lines;
  if (!readLines(path, lines))
    return false;
  indexDictionary(lines);
  return true;
}

void QRNIgesReader::indexDictionary(const std::vector<std::string>& lines)
{
  notRead.clear();
  std::string global;
  for (size_t i = 0; i < lines.size(); ++i) {
    const char section = column(lines[i], 73);
    if (section == 'G') {
      global += lines[i].substr(0, 72);
      continue;
    }
    if (section != 'E' || i + 1 >= lines.size())
      continue;
    dictItem item;
    const int type = readEntityFromDictionary(lines[i].c_str(), lines[i + 1].c_str(), item);
    ++i;
    switch (kindOf(type)) {
    case Kind::Arc: arcItems.push_back(item); break;
    case Kind::Loop: loopItems.push_back(item); break;
    case Kind::Copious:
      if (item.form == 11 || item.form == 12 || item.form == 63)
        copiousItems.push_back(item);
      else
        ++notRead[type];
      break;
    case Kind::Planar:
      if (item.form == 1)
        planarItems.push_back(item);
      else
        ++notRead[type];
      break;
    case Kind::Curve: curveItems.push_back(item); break;
    case Kind::Point: pointItems.push_back(item); break;
    case Kind::Ruled: ruledItems.push_back(item); break;
    case Kind::Revolution: revolutionItems.push_back(item); break;
    case Kind::Matrix: matrixItems.push_back(item); break;
    case Kind::Surface: surfaceItems.push_back(item); break;
    case Kind::Boundary:
      trimmedItems.push_back(item);
      loopItems.push_back(item);
      break;
    case Kind::ParCurve: parCurveItems.push_back(item); break;
    case Kind::Trimmed: trimmedItems.push_back(item); break;
    case Kind::Cylinder: cylinderItems.push_back(item); break;
    case Kind::Cone: coneItems.push_back(item); break;
    case Kind::Sphere: sphereItems.push_back(item); break;
    case Kind::Extrusion: extrusionItems.push_back(item); break;
    case Kind::Collector: collectorItems.push_back(item); break;
    case Kind::None:
      // Curves, surfaces and solids (100 to 199) and the B-rep entities
      // (500 to 599) hold geometry; annotation, structure and property
      // entities hold none for the skin.
      if ((type >= 100 && type <= 199) || (type >= 500 && type <= 599))
        ++notRead[type];
      break;
    }
  }
  scale = unitsScale(global);
}

double QRNIgesReader::unitsScale(const std::string& global)
{
  // Parameters 1 and 2 may redefine the delimiters (1Hx); defaults ',' ';'.
  char delimiter = ',';
  char terminator = ';';
  size_t at = 0;
  auto readDelimiter = [&](char& target) {
    while (at < global.size() && global[at] == ' ')
      ++at;
    if (global.compare(at, 2, "1H") == 0 && at + 2 < global.size()) {
      target = global[at + 2];
      at += 3;
    }
    while (at < global.size() && global[at] == ' ')
      ++at;
    if (at < global.size() && (global[at] == delimiter || global[at] == ','))
      ++at;
  };
  readDelimiter(delimiter);
  readDelimiter(terminator);
  IgesTokens tokens(global.c_str() + std::min(at, global.size()), delimiter, terminator);
  // Units flag is parameter 14, the 12th token after the two delimiters.
  if (tokens.size() < 12)
    return 1.0;
  char* end = nullptr;
  const std::string flagText = tokens.token(11);
  const long flag = std::strtol(flagText.c_str(), &end, 10);
  if (end == flagText.c_str())
    return 1.0;
  switch (flag) {
  case 1: return 0.0254;
  case 2: return 0.001;
  case 4: return 0.3048;
  case 5: return 1609.344;
  case 6: return 1.0;
  case 7: return 1000.0;
  case 8: return 2.54e-5;
  case 9: return 1e-6;
  case 10: return 0.01;
  case 11: return 2.54e-8;
  default: break;
  }
  // Flag 3: the unit's name (parameter 15) as a Hollerith string.
  if (flag == 3 && tokens.size() >= 13) {
    std::string name = tokens.token(12);
    const size_t h = name.find('H');
    name = h == std::string::npos ? name : name.substr(h + 1);
    for (char& c : name)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // D was read as E.
    if (name == "IN" || name == "INCH") return 0.0254;
    if (name == "MM") return 0.001;
    if (name == "FT") return 0.3048;
    if (name == "MI") return 1609.344;
    if (name == "M") return 1.0;
    if (name == "KM") return 1000.0;
    if (name == "MIL") return 2.54e-5;
    if (name == "UM") return 1e-6;
    if (name == "CM") return 0.01;
    if (name == "UIN") return 2.54e-8;
  }
  return 1.0;
}

void QRNIgesReader::createTables()
{
  curves.clear();
  curves.resize(curveItems.size());
  surfaces.clear();
  surfaces.resize(surfaceItems.size());
  surfaceExtrema.clear();
  surfaceExtrema.resize(surfaceItems.size());
  arcs.clear();
  arcs.resize(arcItems.size());
  cylinders.clear();
  cylinders.resize(cylinderItems.size());
  cones.clear();
  cones.resize(coneItems.size());
  spheres.clear();
  spheres.resize(sphereItems.size());
  points.assign(pointItems.size(), {});
  copious.assign(copiousItems.size(), {});
  matrices.assign(matrixItems.size(), {});
  loops.assign(loopItems.size(), {});
  trimmedSurfaces.assign(trimmedItems.size(), {});
  ruledSurfaces.assign(ruledItems.size(), {});
  revolutions.assign(revolutionItems.size(), {});
  extrusions.assign(extrusionItems.size(), {});
  planes.assign(planarItems.size(), {});
  parCurves.assign(parCurveItems.size(), {});
  collectors.assign(collectorItems.size(), {});
}

bool QRNIgesReader::readEntitiesData(const char* path)
{
  std::vector<std::string> lines;
  if (!readLines(path, lines))
    return false;
  readParameterData(lines);
  return true;
}

void QRNIgesReader::readParameterData(const std::vector<std::string>& lines)
{
  if (curves.size() != curveItems.size() || loops.size() != loopItems.size())
    createTables();
  size_t pointCursor = 0, curveCursor = 0, surfaceCursor = 0, arcCursor = 0, copiousCursor = 0,
         planarCursor = 0, matrixCursor = 0, cylinderCursor = 0, coneCursor = 0, sphereCursor = 0,
         revolutionCursor = 0, extrusionCursor = 0, trimmedCursor = 0, ruledCursor = 0, loopCursor = 0,
         parCurveCursor = 0, collectorCursor = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (column(line, 73) != 'P')
      continue;
    const char* start = line.c_str();
    char* end = nullptr;
    const long type = std::strtol(start, &end, 10);
    if (end == start)
      continue;
    // A continuation line whose first value is a fraction.
    if (std::strtod(start, nullptr) > static_cast<double>(type))
      continue;
    const int pointer = field(line, 65, 8);
    const Kind kind = kindOf(static_cast<int>(type));
    std::vector<dictItem>* list = nullptr;
    size_t* cursor = nullptr;
    switch (kind) {
    case Kind::Point: list = &pointItems; cursor = &pointCursor; break;
    case Kind::Curve: list = &curveItems; cursor = &curveCursor; break;
    case Kind::Surface: list = &surfaceItems; cursor = &surfaceCursor; break;
    case Kind::Arc: list = &arcItems; cursor = &arcCursor; break;
    case Kind::Copious: list = &copiousItems; cursor = &copiousCursor; break;
    case Kind::Planar: list = &planarItems; cursor = &planarCursor; break;
    case Kind::Matrix: list = &matrixItems; cursor = &matrixCursor; break;
    case Kind::Cylinder: list = &cylinderItems; cursor = &cylinderCursor; break;
    case Kind::Cone: list = &coneItems; cursor = &coneCursor; break;
    case Kind::Sphere: list = &sphereItems; cursor = &sphereCursor; break;
    case Kind::Revolution: list = &revolutionItems; cursor = &revolutionCursor; break;
    case Kind::Extrusion: list = &extrusionItems; cursor = &extrusionCursor; break;
    case Kind::Trimmed: case Kind::Boundary: list = &trimmedItems; cursor = &trimmedCursor; break;
    case Kind::Ruled: list = &ruledItems; cursor = &ruledCursor; break;
    case Kind::Loop: list = &loopItems; cursor = &loopCursor; break;
    case Kind::ParCurve: list = &parCurveItems; cursor = &parCurveCursor; break;
    case Kind::Collector: list = &collectorItems; cursor = &collectorCursor; break;
    case Kind::None: break;
    }
    if (!list || !seek(*list, *cursor, pointer, &skipped))
      continue;
    if (kind == Kind::Boundary && !seek(loopItems, loopCursor, pointer, nullptr))
      continue;
    const size_t index = *cursor;
    dictItem& item = (*list)[index];

    // The entity's lines: this one and the next ones that carry its pointer.
    // A file that ends or changes entity first cuts the entity short, and
    // it contributes nothing.
    const int64_t lineCount = std::max<int64_t>(1, item.parameterLineCount);
    std::string text = line.substr(0, 64);
    int64_t taken = 1;
    while (taken < lineCount && i + taken < lines.size()) {
      const std::string& next = lines[i + taken];
      if (column(next, 73) != 'P' || field(next, 65, 8) != pointer)
        break;
      text += next.substr(0, 64);
      ++taken;
    }
    if (taken < lineCount) {
      ++truncated;
      ++*cursor;
      if (kind == Kind::Boundary)
        ++loopCursor;
      continue;
    }
    i += static_cast<size_t>(taken - 1);

    bool done = false;
    switch (kind) {
    case Kind::Point:
      done = readPointEntityFromIGESModel(text.c_str(), &points[index]);
      if (done)
        points[index].sequence = item.sequence;
      break;
    case Kind::Curve: {
      QRNNURBSCurve* curve = nullptr;
      done = type == 110 ? readLineFromIGESModel(text.c_str(), curve) : loadNURBSCurveFromIGESModel(text.c_str(), curve);
      curves[index].reset(curve);
      break;
    }
    case Kind::Surface: {
      QRNNURBSSurface* surface = nullptr;
      SurfParamExtrema* extrema = nullptr;
      item.isUsable = loadNURBSSurfaceFromIGESModel(text.c_str(), surface, extrema);
      surfaces[index].reset(surface);
      surfaceExtrema[index].reset(extrema);
      done = surface != nullptr;
      break;
    }
    case Kind::Arc: {
      QRNArc* arc = nullptr;
      done = readCircularArcFromIGESModel(text.c_str(), arc);
      arcs[index].reset(arc);
      break;
    }
    case Kind::Copious:
      done = readCopiousEntityFromIGESModel(text.c_str(), item.form, &copious[index]);
      if (done)
        copious[index].sequence = item.sequence;
      break;
    case Kind::Planar:
      done = readPlanarEntityFromIGESModel(text.c_str(), &planes[index]);
      if (done)
        planes[index].sequence = item.sequence;
      break;
    case Kind::Cylinder: {
      QRNCylinder* cylinder = nullptr;
      done = readRightCylinderFromIGESModel(text.c_str(), cylinder);
      cylinders[index].reset(cylinder);
      break;
    }
    case Kind::Cone: {
      QRNCone* cone = nullptr;
      done = readCircularConeFrustumFromIGESModel(text.c_str(), cone);
      cones[index].reset(cone);
      break;
    }
    case Kind::Sphere: {
      QRNSphere* sphere = nullptr;
      done = readSphereFromIGESModel(text.c_str(), sphere);
      spheres[index].reset(sphere);
      break;
    }
    case Kind::Matrix:
      done = readRotoTranslationFromIGESModel(text.c_str(), &matrices[index]);
      if (done)
        matrices[index].sequence = item.sequence;
      break;
    case Kind::Revolution:
      done = type == 120 ? readRevolutionSurface120FromIGESModel(text.c_str(), &revolutions[index])
                         : readRevolutionSurface162FromIGESModel(text.c_str(), &revolutions[index]);
      if (done)
        revolutions[index].sequence = item.sequence;
      break;
    case Kind::Extrusion:
      done = readExtrusionSurfaceFromIGESModel(text.c_str(), &extrusions[index]);
      if (done)
        extrusions[index].sequence = item.sequence;
      break;
    case Kind::Trimmed:
      done = readTrimmedSurfaceFromIGESModel(text.c_str(), &trimmedSurfaces[index]);
      if (done)
        trimmedSurfaces[index].sequence = item.sequence;
      break;
    case Kind::Boundary:
      done = readBoundaryEntityFromIGESModel(text.c_str(), &trimmedSurfaces[index], &loops[loopCursor]);
      if (done) {
        trimmedSurfaces[index].sequence = item.sequence;
        trimmedSurfaces[index].outer = loopItems[loopCursor].sequence;
        loops[loopCursor].sequence = loopItems[loopCursor].sequence;
        loopItems[loopCursor].isUsable = true;
      }
      ++loopCursor;
      break;
    case Kind::Ruled:
      done = readRuledSurfaceFromIGESModel(text.c_str(), &ruledSurfaces[index]);
      if (done)
        ruledSurfaces[index].sequence = item.sequence;
      break;
    case Kind::Loop:
      done = readCurveLoopFromIGESModel(text.c_str(), &loops[index]);
      if (done)
        loops[index].sequence = item.sequence;
      break;
    case Kind::ParCurve:
      done = readCurveOnParametricSurfaceFromIGESModel(text.c_str(), &parCurves[index]);
      if (done)
        parCurves[index].sequence = item.sequence;
      break;
    case Kind::Collector:
      done = readEdgeCollectorEntityFromIGESModel(text.c_str(), &collectors[index]);
      if (done)
        collectors[index].sequence = item.sequence;
      break;
    case Kind::None: break;
    }
    // A refused entity is passed over like a read one: the next entity of
    // the list must not be lost with it.
    if (!done)
      ++refused;
    ++*cursor;
  }
}

void QRNIgesReader::placement(const dictItem& item, QRNMatrix3D& rotation, QRNReal3D& translation) const
{
  rotation = QRNMatrix3D();
  translation = QRNReal3D(0.0, 0.0, 0.0);
  std::set<int> applied;
  int pointer = item.matrixPointer;
  // Each matrix of the chain maps into the frame of the next: p' = R2 (R1 p + T1) + T2.
  while (pointer != 0 && applied.insert(pointer).second) {
    int next = 0;
    for (size_t i = 0; i < matrixItems.size() && i < matrices.size(); ++i) {
      if (matrixItems[i].sequence != pointer || matrices[i].sequence != pointer)
        continue;
      const IgesRotoTranslation& m = matrices[i];
      const QRNMatrix3D r(m.rotation[0], m.rotation[1], m.rotation[2], m.rotation[3], m.rotation[4],
                          m.rotation[5], m.rotation[6], m.rotation[7], m.rotation[8]);
      rotation = r * rotation;
      translation = r * translation + QRNReal3D(m.translation[0], m.translation[1], m.translation[2]);
      next = matrixItems[i].matrixPointer;
      break;
    }
    pointer = next;
  }
}

bool QRNIgesReader::readIgesModel(const char* path, QRNSkin* target)
{
  skin = target;
  if (!skin)
    return false;
  // Both passes work on one reading of the file.
  std::vector<std::string> lines;
  if (!readLines(path, lines)) {
    const std::string text = std::string("Cannot open ") + (path ? path : "");
    QRNSkin::Message(text.c_str(), QRNSkin::Error);
    return false;
  }
  indexDictionary(lines);
  createTables();
  char text[1024];
  std::snprintf(text, sizeof text,
                "Dictionary:\n%d points\n%d curves\n%d surfaces\n%d arcs\n%d planar\n%d matrices\n%d copious\n%d "
                "ruled\n%d revolution\n%d extrusion\n%d trimmed\n%d par.curves\n%d cylinders\n%d cones\n%d "
                "sphere\n%d loops\n%d collectors",
                static_cast<int>(pointItems.size()), static_cast<int>(curveItems.size()),
                static_cast<int>(surfaceItems.size()), static_cast<int>(arcItems.size()),
                static_cast<int>(planarItems.size()), static_cast<int>(matrixItems.size()),
                static_cast<int>(copiousItems.size()), static_cast<int>(ruledItems.size()),
                static_cast<int>(revolutionItems.size()), static_cast<int>(extrusionItems.size()),
                static_cast<int>(trimmedItems.size()), static_cast<int>(parCurveItems.size()),
                static_cast<int>(cylinderItems.size()), static_cast<int>(coneItems.size()),
                static_cast<int>(sphereItems.size()), static_cast<int>(loopItems.size()),
                static_cast<int>(collectorItems.size()));
  // The dictionary is shown to the user, as the import's first result.
  QRNSkin::Message(text, QRNSkin::Error);
  readParameterData(lines);
  // The text is not needed past here.
  std::vector<std::string>().swap(lines);

  reconstructAllLoops();
  linkLoopsToSurfaces();
  reconstructRuledSurfaces(skin);
  reconstructRevolutionSurfaces(skin);
  reconstructExtrusionSurfaces(skin);
  recognizeFreeCurves();
  recognizeFreeArcs();
  recognizeFreeCopious();

  insertPlanarEntitiesInTheSkin(skin);
  insertCopiousEntitiesInTheSkin(skin);
  insertCylindersConesAndSpheresInTheSkin(skin);
  insertFreeCurvesInTheSkin(skin);
  insertFreeArcsInTheSkin(skin);
  insertPointsInTheSkin(skin);
  insertSurfacesInTheSkin(skin);
  // What was inserted stays new: the caller sews it (glueAll) with the rest.

  if (refused + skipped + truncated > 0) {
    std::snprintf(text, sizeof text,
                  "IGES import: %d entities refused, %d skipped for a bad directory pointer, %d cut short by the file",
                  refused, skipped, truncated);
    QRNSkin::Message(text, QRNSkin::Notice);
  }
  reportLosses();
  return true;
}

void QRNIgesReader::hand(const QRNBox& box) const
{
  if (box.isEmpty() || !box.isFinite())
    return;
  for (int axis = 0; axis < 3; ++axis) {
    handed.min[axis] = std::min(handed.min[axis], box.min[axis]);
    handed.max[axis] = std::max(handed.max[axis], box.max[axis]);
  }
}

void QRNIgesReader::reportLosses() const
{
  std::string text;
  int unread = 0;
  std::string kinds;
  for (const auto& [type, count] : notRead) {
    unread += count;
    kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " of type " + std::to_string(type);
  }
  if (unread > 0)
    text += std::to_string(unread) + " entities not read (" + kinds + ")";
  if (dropped > 0) {
    char line[256];
    std::snprintf(line, sizeof line, "%s%d entities made nothing in the skin", text.empty() ? "" : "; ", dropped);
    text += line;
    const double tolerance = skin->getTolerance();
    if (!handed.isEmpty()) {
      const QRNReal3D d = handed.max - handed.min;
      const double span = std::max({d.x, d.y, d.z});
      if (span < tolerance) {
        std::snprintf(line, sizeof line,
                      ": in metres (%g per unit of the file) the model spans %g m, below the skin's tolerance of %g m",
                      scale, span, tolerance);
        text += line;
      }
    }
  }
  if (!text.empty())
    QRNSkin::Message(("IGES import: " + text).c_str(), QRNSkin::Error);
}
