// The SRF import: polygons, segments, materials, macro groups, wedges,
// scatterer vertices and canonical objects onto the skin, building new mesh
// objects or matching the skin's own. The file is untrusted: every getter's
// result is checked, counts are bounded before anything is allocated, and a
// damaged frame fails the load instead of passing for the file's end.

#include "ReadReport.h"
#include <SkinForge/QRNSkinReader.h>

#include "SrfMeshWriter.h"

#include <Basics/QRNComputation.h>
#include <FacetFile/FacetFile.h>
#include <SkinForge/ExactPositionIndex.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalEllipse.h>
#include <SkinForge/QRNMeshCanonicalNURBSSurface.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/Rotations.h>
#include <SurfKit/TextHelpers.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Text records hold at most this much; a longer text is refused, not cut.
constexpr int kTextSize = 4096;
// Counts read from a file above these are refused before any allocation.
constexpr int kMostListed = 1 << 20;
// Bound on the control points of one NURBS net, the product of its two sizes: 4096 by 4096 is
// exactly the most allowed.
constexpr long long kMostNurbsValues = 1LL << 24;

QRNReal3D point(const float* v)
{
  return QRNReal3D(v[0], v[1], v[2]);
}

std::string trimmed(std::string text)
{
  trim(text, " \t");
  return text;
}

// The name after the database prefix (up to the last '/'), trimmed.
std::string materialName(const std::string& text)
{
  // Without a slash the whole text is the name. A text that ends in a slash gives an empty name,
  // which readMaterial takes as nothing to set.
  const auto slash = text.rfind('/');
  return trimmed(slash == std::string::npos ? text : text.substr(slash + 1));
}

}  // namespace

namespace SrfMesh {

namespace {

// Finds or makes the group and stamps the solver letter on it. The sign is dropped, so -5 and 5
// share group 5; polygons use the sign separately. When insGroup gives no group for the number,
// group 1 takes the record.
QRNGroup* groupOfNumber(QRNSkin& skin, int number, char letter)
{
  QRNGroup* group = skin.insGroup(std::abs(number));
  if (!group)
    group = skin.insGroup(1);
  if (group)
    skin.setGroupType(group->id, letter);
  return group;
}

}  // namespace

QRNGroup* recordGroup(SRF_File* file, QRNSkin& skin, char letter)
{
  int number = 0;
  SRF_GetGroup(file, &number);
  return groupOfNumber(skin, number, letter);
}

QRNGroup* RecordGroups::of(SRF_File* file)
{
  int read = 0;
  SRF_GetGroup(file, &read);
  return of(read);
}

// Remembers the last group so that a run of records with one number does not look it up again. It
// is looked up anew when the number as read changes, sign included, or when the group no longer
// has this reader's letter. The pointer is kept between calls, so groups must not be deleted while
// a RecordGroups is in use.
QRNGroup* RecordGroups::of(int read)
{
  if (!group || read != number || group->elementType != letter) {
    group = groupOfNumber(skin, read, letter);
    number = read;
  }
  return group;
}

// Sets a material on a group or, for a volume, in the skin's volume table. False means the text
// could not be read and the record counts as ignored; an empty name is accepted and changes
// nothing, not even making the group.
bool readMaterial(SRF_File* file, QRNSkin& skin, char letter, bool volume)
{
  char text[kTextSize];
  if (!SRF_GetMaterialNameN(file, text, kTextSize))
    return false;
  const std::string name = materialName(text);
  if (name.empty())
    return true;
  if (!volume) {
    if (QRNGroup* group = recordGroup(file, skin, letter))
      group->material = name;
    return true;
  }
  int number = 0;
  SRF_GetGroup(file, &number);
  QRNVolumeTable& table = skin.getVolumeTable();
  // For volume materials the record's group number is the volume number. The entry is replaced as
  // a whole, so its present type is read first and carried over.
  table.setMaterial(number, QRNMaterialInfo(name, table.getMaterial(number).type));
  return true;
}

bool readMacroGroup(SRF_File* file, QRNSkin& skin)
{
  int count = 0;
  if (!SRF_GetMacroGroupNumGroups(file, &count) || count < 0 || count > kMostListed)
    return false;
  // One entry more than needed, so that data() points at real storage even for a count of 0.
  std::vector<int> numbers(static_cast<std::size_t>(count) + 1);
  char text[kTextSize];
  if (!SRF_GetMacroGroupGroups(file, numbers.data()) || !SRF_GetMacroGroupNameN(file, text, kTextSize))
    return false;
  const std::string name = trimmed(text);
  // The numbers and the name have both been read by now, so a record that fails halfway leaves no
  // group marked.
  for (int i = 0; i < count; ++i)
    if (QRNGroup* group = skin.insGroup(numbers[static_cast<std::size_t>(i)]))
      group->attributeSet()["MacroGroup"] = name;
  return true;
}

// Adds one segment to the group's wire mesh. Both corners are read before anything is inserted, so
// a short record places no vertex.
bool WireReader::read(SRF_File* file, QRNSkin& skin, QRNGroup* group)
{
  float a[3], b[3];
  if (!group || !SRF_GetVertex(file, 0, a) || !SRF_GetVertex(file, 1, b))
    return false;
  QRNMesh* global = skin.getGlobalMesh();
  QRNMeshWire* wire = group->getWireMesh()->insWire(global->insVert(point(a), true, useCells),
                                                    global->insVert(point(b), true, useCells));
  // A segment that gives no wire counts as used but takes no number, so the next wire gets the
  // number this one would have had.
  if (!wire)
    return true;
  float radius = 0;
  // The radius belongs to the group, not the wire: when segments of one group differ, the last one
  // read stays.
  if (SRF_GetSegmentRadius(file, &radius))
    group->wireRadius = radius;
  int volume = 0;
  if (SRF_GetSegmentVolume(file, &volume))
    wire->volume = volume;
  // The map is a list of requests. Only numbers the caller has put in as keys receive their wire;
  // others are not added.
  const auto key = wires.find(number);
  if (key != wires.end())
    key->second = wire;
  ++number;
  if (collect)
    met.push_back(wire);
  return true;
}

void reportIgnored(int ignored, const char* path)
{
  if (ignored > 0)
    QRNSkin::Message(("Warning: " + std::to_string(ignored) + " SRF records ignored when reading " + path + ".").c_str(),
                     QRNSkin::ImportTrace);
}

// Call this after SRF_GetRecord has returned 0 and before the file is closed: that 0 comes at the
// file's end as well as at a damaged frame, and only SRF_ReadFailed tells them apart. After 12
// good records the error names record 13.
bool reportCut(SRF_File* file, long long records, const char* path)
{
  if (!SRF_ReadFailed(file))
    return false;
  // A cut file must not pass for a whole one.
  const std::string where = "record " + std::to_string(records + 1);
  ReadReport::fail(SkinReadReport::Damaged,
                   "Error: the SRF file " + std::string(path) + " is damaged after " + std::to_string(records) +
                       " records, at " + where + ".",
                   where);
  return true;
}

// Walks the frames without using their contents, so that damage is found before the skin is
// touched. A file that cannot be opened gives false with no report from here.
bool framesWhole(const char* path)
{
  SRF_File* file = SRF_OpenReadFile(path);
  if (!file)
    return false;
  long long records = 0;
  while (SRF_GetRecord(file))
    ++records;
  const bool cut = reportCut(file, records, path);
  SRF_CloseFile(file);
  return !cut;
}

}  // namespace SrfMesh

// Only the last path component is looked at, so a dot in a folder name does not count, and case
// does not matter: "run.1/wing.POSRF" gives 'P'. A null path, "srf" and unknown extensions give
// 'M'.
char QRNSkinReader::solverLetterOf(const char* path)
{
  const std::string extension = toLower(afterLast(afterLastOf(path ? path : "", "/\\"), '.'));
  if (extension == "posrf")
    return 'P';
  if (extension == "gtdsrf")
    return 'G';
  if (extension == "irsrf")
    return 'I';
  if (extension == "sbrsrf")
    return 'S';
  return 'M';
}

// For callers that want no elements or wires by number: the maps hold no keys, so none are filled.
bool QRNSkinReader::loadMeshSRF(const char* path, char solverLetter, bool matchExisting, bool mapPorts)
{
  std::map<int, QRNMeshElem*> elements;
  std::map<int, QRNMeshWire*> wires;
  return loadMeshSRF(path, solverLetter, elements, wires, matchExisting, mapPorts);
}

// First pass over the file for a load that builds new mesh. It finds the last tolerance the file
// names and sizes the skin's search cells from the average side length. The caller's tolerance and
// the grid are changed only once the whole file has been read without a cut.
bool QRNSkinReader::prescanSRF(const char* path, double& tolerance)
{
  SRF_File* file = SRF_OpenReadFile(path);
  if (!file)
    return false;
  double sum = 0.0;
  long long sides = 0, records = 0;
  double fileTolerance = tolerance;
  auto squared = [](const float* a, const float* b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
  };
  while (SRF_GetRecord(file)) {
    ++records;
    const int type = SRF_GetRecordType(file);
    // The polygon kinds are 1 to 6: odd ones triangles.
    const bool polygon = type >= SRF_TYPE_VOLUME_TRIANGLE && type <= SRF_TYPE_ATTRIBUTE_QUAD;
    if (polygon || type == 'L' || type == 'l') {
      // All corners in one call: the values each corner's call would give,
      // and all of them present exactly when every corner is.
      float v[12];
      // Room for four corners of three floats. Segments count two corners; for polygon kinds the
      // low bit separates triangles from quads.
      const int corners = !polygon ? 2 : (type & 1) ? 3 : 4;
      const int ok = corners == 3   ? SRF_GetTriangleVertices(file, v)
                     : corners == 4 ? SRF_GetQuadVertices(file, v)
                                    : SRF_GetSegmentVertices(file, v);
      if (!ok)
        continue;
      // The sides in order, the last back to the first; a segment is one.
      sum += squared(v, v + 3);
      if (corners > 2) {
        sum += squared(v + 3, v + 6);
        if (corners == 4)
          sum += squared(v + 6, v + 9);
        // Closes the polygon: from v + 6 back to v for a triangle, from v + 9 for a quad. A
        // segment has no such side, hence the test on corners.
        sum += squared(v + 3 * (corners - 1), v);
      }
      sides += corners == 2 ? 1 : corners;
    } else if (type == 'G') {
      float value = 0;
      if (SRF_GetTolerance(file, &value))
        fileTolerance = value;
    }
  }
  // Every frame is read here first: a cut file changes nothing.
  const bool cut = SrfMesh::reportCut(file, records, path);
  SRF_CloseFile(file);
  if (cut)
    return false;
  tolerance = fileTolerance;
  skin->getCellGrid().wrapCount = 40;
  // The root mean square side divided by 40. The 1 added to sides avoids a division by zero in a
  // file without any. A single 3-4-5 triangle has sum 50 and 3 sides: sqrt(50 / 4) / 40 is about
  // 0.088.
  skin->setUSSCellSize(std::sqrt(sum / static_cast<double>(sides + 1)) / 40.0);
  return true;
}

bool QRNSkinReader::readSrfFile(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                                std::map<int, QRNMeshWire*>& wires, bool matchExisting, bool mapPorts)
{
  // Noted before the checks, so refused calls are on record too; a null path is noted as an empty
  // text.
  noteCall({"loadMeshSRF", path ? path : "", std::string(1, solverLetter), matchExisting ? "1" : "0",
            mapPorts ? "1" : "0"});
  if (!skin || !path || !*path)
    return false;
  // A blank letter asks for the one the file's extension stands for.
  const char letter = solverLetter == ' ' ? solverLetterOf(path) : solverLetter;
  double tolerance = skin->getMeshTolerance();
  // Each branch reads the file once to its end before the main pass. Only the building branch sets
  // the cell size; matching just makes sure the frames are whole.
  if (!matchExisting) {
    if (!prescanSRF(path, tolerance))
      return false;
    // A skin that already holds something keeps its own tolerance, and the file's is then not
    // used.
    if (skin->isEmpty())
      skin->setMeshTolerance(tolerance);
  } else if (!SrfMesh::framesWhole(path)) {
    return false;
  }
  SRF_File* file = SRF_OpenReadFile(path);
  if (!file)
    return false;
  {
    QRNComputation progress;
    // The search cells must be ready before the first vertex is looked up or inserted. A nonzero
    // result ends the load, with the file closed first.
    if (skin->initUSS(progress, matchExisting ? 3 : 1, 0) != 0) {
      SRF_CloseFile(file);
      return false;
    }
  }
  // Corners repeated with the same coordinates are found by position; the
  // index goes before the cells do.
  ExactPositionIndex known(*skin->getGlobalMesh(), skin->getCellGrid());
  int elementNumber = 1, ignored = 0;
  SrfMesh::WireReader wireReader{wires, mapPorts, true};
  long long records = 0;
  std::vector<QRNMeshElem*> metElements;
  std::vector<QRNMeshWire*>& metWires = wireReader.met;

  SrfMesh::RecordGroups groups(*skin, letter);
  auto recordGroup = [&]() { return groups.of(file); };
  // The number of the record's group as it stands on the skin, without the file's sign; 1 when
  // there is no group.
  auto groupNumber = [&]() {
    const QRNGroup* group = recordGroup();
    return group ? group->id : 1;
  };
  auto canonical = [&](QRNMeshCanonicalObj* object) { skin->addMeshCanonicalObject(object); };

  // Handles one polygon record and returns false only when it has no group or too few corners. One
  // that matches nothing or is degenerate still counts as used.
  auto polygon = [&](int corners, int type) {
    int number = 0;
    SRF_GetGroup(file, &number);
    QRNGroup* group = groups.of(number);
    if (!group)
      return false;
    QRNMeshVert* verts[4] = {};
    // Matching only looks vertices up and can give null; building finds or inserts them.
    const auto place = [&](const float* v) {
      return matchExisting ? skin->getMeshVert(point(v), true) : skin->getGlobalMesh()->insVert(point(v), true, true);
    };
    // All corners in one call when the record holds them all (as each
    // corner's call would give them); a short record goes corner by corner,
    // placing the corners before the one that is missing.
    float all[12];
    if (corners == 3 ? SRF_GetTriangleVertices(file, all) : SRF_GetQuadVertices(file, all)) {
      for (int i = 0; i < corners; ++i)
        verts[i] = place(all + 3 * i);
    } else {
      for (int i = 0; i < corners; ++i) {
        float v[3];
        if (!SRF_GetVertex(file, i, v))
          return false;
        verts[i] = place(v);
      }
    }
    QRNMeshElem* element = nullptr;
    if (matchExisting) {
      bool all = true;
      // A corner not found on the skin leaves a null here, and the element is then not searched
      // for at all.
      for (int i = 0; i < corners; ++i)
        all = all && verts[i];
      element = all ? skin->getMeshElem(verts, corners, true) : nullptr;
      if (!element) {
        QRNSkin::Message("Corresponding element on the skin not found.", QRNSkin::Notice);
        return true;
      }
    } else {
      // The file marks some polygons with a negative group number. groups.of has dropped the sign,
      // so the number as read passes it on to the mesh.
      QRNMesh2D* mesh = group->getSurfaceMesh();
      element = corners == 3 ? mesh->insTri(verts[0], verts[1], verts[2], number < 0, false)
                             : mesh->insQuad(verts[0], verts[1], verts[2], verts[3], number < 0, false);
      if (!element)
        return true;  // a degenerate polygon adds nothing and takes no number
    }
    // Only an 'A' record carries an orientation or thicknesses, and only a
    // 'p' record volumes: their getters are asked of those records alone.
    if (type == SRF_TYPE_ATTRIBUTE_TRIANGLE || type == SRF_TYPE_ATTRIBUTE_QUAD) {
      float orientation[3];
      if (SRF_GetPolygonFSSorientation(file, orientation))
        element->setFSSorientation(point(orientation));
      int thicknessCount = 0;
      if (SRF_GetPolygonNumThickness(file, &thicknessCount) && thicknessCount > 0 && thicknessCount <= kMostListed) {
        // The getter fills the whole list, so the buffer must hold every thickness, though only
        // the first is kept as the attribute.
        std::vector<float> thickness(static_cast<std::size_t>(thicknessCount));
        if (SRF_GetPolygonThickness(file, thickness.data()))
          element->attributeSet()["THICKNESS"] = static_cast<double>(thickness[0]);
      }
    }
    int front = 0, back = 0;
    if ((type == SRF_TYPE_VOLUME_TRIANGLE || type == SRF_TYPE_VOLUME_QUAD) && SRF_GetPolygonVolumes(file, &front, &back)) {
      element->frontVolume = front;
      element->backVolume = back;
    }
    // Numbers run from 1 over the polygons that gave an element. If the second of three is
    // degenerate, the third is number 2. As with wires, only keys the caller has put in are
    // filled.
    const auto key = elements.find(elementNumber);
    if (key != elements.end())
      key->second = element;
    ++elementNumber;
    if (mapPorts)
      metElements.push_back(element);
    return true;
  };

  // The twelve floats are two end points followed by the normals on the two sides. isEdge is asked
  // after the fields are set, and its answer decides whether the copy goes to the boundary edges
  // or the wedges.
  auto wedge = [&]() {
    float v[12];
    if (!SRF_GetWedge(file, v))
      return false;
    QRNMeshWedge w(skin);
    int first = 0, second = 0;
    SRF_GetGroup(file, &first);
    SRF_GetGroup2(file, &second);
    w.group = first;
    w.adjacentGroup = second;
    w.first = point(v);
    w.second = point(v + 3);
    w.normal = point(v + 6);
    w.adjacentNormal = point(v + 9);
    (w.isEdge() ? skin->getBoundaryEdges() : skin->getWedges()).push_back(w);
    return true;
  };

  // The number is kept as read, sign included, and no group is looked up or made for it.
  auto vertexObject = [&]() {
    float v[3];
    if (!SRF_GetScattVertexPosition(file, v))
      return false;
    int number = 0;
    SRF_GetGroup(file, &number);
    skin->getMeshVertexes().push_back(new QRNMeshVertex(skin, skin->getMeshVert(point(v), false), number));
    return true;
  };

  // Reads sizes, knots, control points with weights, then boundaries, each only after the one
  // before has succeeded. The object is made last, so a record that fails on the way adds nothing
  // to the skin.
  auto nurbs = [&]() {
    int sizes[7];
    if (!SRF_GetNurbsSizes(file, sizes))
      return false;
    for (int s : sizes)
      if (s < 0 && s != sizes[6])
        return false;
    // Widened to long long so that the product cannot overflow: 65536 by 65536 is 4294967296, too
    // much for an int, and is refused.
    const long long nu = sizes[2], nv = sizes[3];
    if (sizes[0] > kMostListed || sizes[1] > kMostListed || sizes[4] > kMostListed || sizes[5] > kMostListed ||
        nu * nv > kMostNurbsValues)
      return false;
    // The extra entry gives data() real storage when a count is 0. It is no knot, so the copies
    // handed to the surface stop one before the end.
    std::vector<float> uk(static_cast<std::size_t>(sizes[0]) + 1), vk(static_cast<std::size_t>(sizes[1]) + 1);
    if ((sizes[0] && !SRF_GetNurbsUKnots(file, uk.data())) || (sizes[1] && !SRF_GetNurbsVKnots(file, vk.data())))
      return false;
    QRNMeshCanonicalNURBSSurface::Net net(static_cast<std::size_t>(nu), static_cast<std::size_t>(nv));
    QRNMatrix weights(static_cast<int>(nu), static_cast<int>(nv));
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        float p[3], w = 1;
        if (!SRF_GetNurbsControlPoint(file, i, j, p) || !SRF_GetNurbsWeight(file, i, j, &w))
          return false;
        net(i, j) = point(p);
        weights(i, j) = w;
      }
    std::vector<int> dims(static_cast<std::size_t>(sizes[4]) + 1);
    // Boundary points are pairs of floats, hence twice sizes[5], again with one entry more that is
    // dropped when copied to points.
    std::vector<float> uv(2 * static_cast<std::size_t>(sizes[5]) + 1);
    if ((sizes[4] && !SRF_GetNurbsBoundaryDimensions(file, dims.data())) ||
        (sizes[5] && !SRF_GetNurbsAllBoundaryPoints(file, uv.data())))
      return false;
    std::vector<double> points(uv.begin(), uv.end() - 1);
    // Asked for only now because it can make a group, which a refused record should not leave
    // behind.
    const int group = groupNumber();
    canonical(new QRNMeshCanonicalNURBSSurface(
        skin, std::vector<double>(uk.begin(), uk.end() - 1), std::vector<double>(vk.begin(), vk.end() - 1), net,
        weights, sizes[4], sizes[6], sizes[4] ? dims.data() : nullptr, sizes[5] ? points.data() : nullptr, group));
    return true;
  };

  // One canonical object per record, from the floats its getter fills. In each case the getters
  // are checked before groupNumber is called, so a refused record makes neither an object nor a
  // group.
  auto analytic = [&](int type) {
    float v[17] = {};
    switch (type) {
      case 'S':
        if (!SRF_GetSphere(file, v))
          return false;
        canonical(new QRNMeshCanonicalSphere(skin, v[3], point(v), groupNumber(), false, 0.0));
        return true;
      case 'R':
        if (!SRF_GetScatter(file, v))
          return false;
        canonical(new QRNMeshCanonicalSphere(skin, v[3], point(v), groupNumber(), true, v[4]));
        return true;
      case 'D':
        if (!SRF_GetDisk(file, v))
          return false;
        // A disk is an ellipse with equal half axes; its frame comes from the normal alone.
        canonical(new QRNMeshCanonicalEllipse(skin, v[6], v[6], point(v), frameFromNormal(point(v + 3)), groupNumber()));
        return true;
      case 'C': {
        if (!SRF_GetCircularCylinder(file, v))
          return false;
        // The record gives two end points. Their difference is the axis and its length the height:
        // ends (0,0,0) and (0,0,5) give height 5. The one radius v[6] serves for both axes at both
        // ends.
        const QRNReal3D axis = point(v + 3) - point(v);
        const double height = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        canonical(new QRNMeshCanonicalCone(skin, v[6], v[6], v[6], v[6], point(v), height, frameFromNormal(axis), 0.0,
                                           0.0, groupNumber()));
        return true;
      }
      case 'E': {
        float y[3], z[3], height = 0;
        if (!SRF_GetEllipticalCylinder(file, v) || !SRF_GetEllipticalCylinderYdirection(file, y) ||
            !SRF_GetEllipticalCylinderZdirection(file, z) || !SRF_GetEllipticalCylinderHeight(file, &height))
          return false;
        const QRNMatrix3D rotation(point(v + 6), point(y), point(z));
        const int group = groupNumber();
        // With no real height the cylinder is stored as a flat ellipse with the same half axes,
        // place and rotation, and v[11] and v[12] are not used.
        if (height > 1e-8)
          canonical(new QRNMeshCanonicalCone(skin, v[9], v[10], v[9], v[10], point(v), height, rotation, v[11], v[12],
                                             group));
        else
          canonical(new QRNMeshCanonicalEllipse(skin, v[9], v[10], point(v), rotation, group));
        return true;
      }
      case 'F': {
        float y[3], z[3], height = 0;
        if (!SRF_GetCone(file, v) || !SRF_GetConeYdirection(file, y) || !SRF_GetConeZdirection(file, z) ||
            !SRF_GetConeHeight(file, &height))
          return false;
        const QRNMatrix3D rotation(point(v + 6), point(y), point(z));
        // Unlike the cylinder, which repeats v[9] and v[10], a cone passes four separate radii,
        // v[9] to v[12].
        canonical(new QRNMeshCanonicalCone(skin, v[9], v[10], v[11], v[12], point(v), height, rotation, v[13], v[14],
                                           groupNumber()));
        return true;
      }
      default:
        return false;
    }
  };

  // Main pass: each record goes to the handler of its type, and a handler's false adds to the
  // ignored count without stopping the load.
  while (SRF_GetRecord(file)) {
    ++records;
    const int type = SRF_GetRecordType(file);
    bool used = true;
    switch (type) {
      case SRF_TYPE_TRIANGLE:
      case SRF_TYPE_VOLUME_TRIANGLE:
      case SRF_TYPE_ATTRIBUTE_TRIANGLE:
        used = polygon(3, type);
        break;
      case SRF_TYPE_QUAD:
      case SRF_TYPE_VOLUME_QUAD:
      case SRF_TYPE_ATTRIBUTE_QUAD:
        used = polygon(4, type);
        break;
      case 'L':
      case 'l':
        used = wireReader.read(file, *skin, recordGroup());
        break;
      case 'M':
      case 'm':
        used = SrfMesh::readMaterial(file, *skin, letter, type == 'm');
        break;
      case 'U':
        used = SrfMesh::readMacroGroup(file, *skin);
        break;
      case 'W':
      case 'w':
      case 'e':
        used = wedge();
        break;
      case 'v':
        used = vertexObject();
        break;
      case 'S':
      case 'R':
      case 'D':
      case 'C':
      case 'E':
      case 'F':
        used = analytic(type);
        break;
      case 'N':
        used = nurbs();
        break;
      // Known kinds that put nothing on the mesh and are not counted as ignored. The tolerance of
      // 'G' was already taken by prescanSRF when building.
      case '*':
      case 'G':
      case 'V':
        break;
      default:
        used = false;
    }
    if (!used)
      ++ignored;
  }
  // The frames were all read once before, so a cut here means the file no longer reads as it did
  // then. It is checked while the file is open, but the return waits until the file and the cells
  // are released.
  const bool cut = SrfMesh::reportCut(file, records, path);
  SRF_CloseFile(file);
  known.stop();
  skin->deleteUSSCelles(1);
  if (cut)
    return false;
  SrfMesh::reportIgnored(ignored, path);
  // Ports are mapped last, when all elements and wires have been met, and only if there is at
  // least one of either. An empty list is passed as null with count 0.
  if (mapPorts && (!metElements.empty() || !metWires.empty())) {
    try {
      // A MappingError ends here and becomes a plain false, so callers see a failed load and not
      // the exception.
      mapPortsAndLoad(metElements.empty() ? nullptr : metElements.data(), static_cast<int>(metElements.size()),
                      metWires.empty() ? nullptr : metWires.data(), static_cast<int>(metWires.size()));
    } catch (const MappingError&) {
      return false;
    }
  }
  return true;
}
