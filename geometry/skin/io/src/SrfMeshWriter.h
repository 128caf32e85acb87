#pragma once
// The SRF export's record writers, bound to one skin and one open SRF file.
// Each returns false on a failed or refused record; the first reason a
// record could not be written is kept for the caller's message.

#include <SkinForge/ListImpl.h>
#include <SurfKit/QRNReal3D.h>

#include <map>
#include <set>
#include <string>
#include <vector>

struct SRF_File;
class QRNGroup;
class QRNMesh1D;
class QRNMesh2D;
class QRNMeshBulk;
class QRNMeshCanonicalCone;
class QRNMeshCanonicalNURBSSurface;
class QRNMeshCanonicalObj;
class QRNMeshElem;
class QRNMeshRef;
class QRNMeshWedge;
class QRNMeshWire;
class QRNSkin;
class QRNVolumeTable;

namespace SrfMesh {

// R·p + t of a mesh reference, the identity without one.
struct Placement
{
  const QRNMeshRef* ref = nullptr;
  QRNReal3D point(const QRNReal3D& p) const;
  QRNReal3D direction(const QRNReal3D& d) const;
};

// "QRN_MAT_DB:", the value of TESSARO_MATERIAL_DB when set, "/".
std::string materialPrefix();
// The FSS database form for FSS material types, else prefix + name.
std::string groupMaterialReference(const QRNGroup& group, const std::string& prefix);
// The first cone of the list with a base equal to the ellipse within tol.
const QRNMeshCanonicalCone* findConeWithBase(ListImpl<QRN::CompGeom::Utility::Object*>& list,
                                             const QRNMeshCanonicalObj* object, double tol);

// Readers' shared record treatments. The group of the record (its absolute
// number, group 1 when that names none) takes the letter.
QRNGroup* recordGroup(SRF_File* file, QRNSkin& skin, char letter);
// recordGroup for a reader's run of records, which mostly repeat the group
// of the record before: the group is found and given the letter when the
// number changes or the group has lost the letter. The reader deletes no
// group while it reads.
class RecordGroups
{
public:
  RecordGroups(QRNSkin& skin, char letter) : skin(skin), letter(letter) {}
  QRNGroup* of(SRF_File* file);
  // The record's group number already read.
  QRNGroup* of(int number);

private:
  QRNSkin& skin;
  char letter;
  int number = 0;
  QRNGroup* group = nullptr;
};
// "M" (group) or "m" (volume): the name after the last '/', trimmed.
bool readMaterial(SRF_File* file, QRNSkin& skin, char letter, bool volume);
bool readMacroGroup(SRF_File* file, QRNSkin& skin);
// The one warning for the records a reader could not use.
void reportIgnored(int ignored, const char* path);
// True, with an error naming the records read, when reading met a damaged frame.
bool reportCut(SRF_File* file, long long records, const char* path);
// Every frame of the file read before anything is built, so that a cut or
// damaged file is refused (with reportCut's error) leaving the skin as it was.
bool framesWhole(const char* path);

// A segment record into the group's free wire mesh on the global mesh's
// vertices, numbered from 1 in file order; only keys already in the map
// are filled.
struct WireReader
{
  std::map<int, QRNMeshWire*>& wires;
  bool collect;
  bool useCells;
  int number = 1;
  std::vector<QRNMeshWire*> met;
  bool read(SRF_File* file, QRNSkin& skin, QRNGroup* group);
};

// The export's volumes: the table's bulks when asked for, else none.
std::vector<QRNMeshBulk*> exportedBulks(QRNSkin& skin, bool withVolumes);

// An export's file written as "<path>.part": finish renames it onto the
// path when everything was written and it closed, else removes it and
// reports the writer's reason.
class PartFile
{
public:
  explicit PartFile(const char* path);
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile();
  SRF_File* get() const { return file; }
  bool finish(bool ok, const std::string& failure);

private:
  std::string target, part;
  SRF_File* file = nullptr;
};

// The points of a "HINGE_DATI_AX" text: its count, then ten numbers a
// point. `points` is the count held to the points the text has numbers for
// (0 for a negative count); missing or unreadable numbers are 0.
struct HingeAxisData
{
  int named = 0;
  int points = 0;
  std::vector<float> values;
};
HingeAxisData hingeAxisData(const std::string& text);
// The groups of the group's hinge, in list order, each added to hingeSet.
std::vector<int> collectHingeGroups(QRNSkin& skin, const QRNGroup& group, std::set<int>& hingeSet);

class Writer
{
public:
  Writer(QRNSkin& skin, SRF_File* file, char letter);
  // Group, patch, edge and mesh-reference passes; numbers written elements.
  bool writeMeshes(const QRNVolumeTable* volumes);
  bool writeCanonicalObjects();
  // Group materials, macro groups, then the volumes' materials; the SGM
  // form gives FSS materials no database form of their own.
  bool writeMaterials(const std::vector<QRNMeshBulk*>& bulks, bool fssForm = true);
  bool writePolygonRecord(QRNMeshElem& element, const QRNGroup& group, const QRNVolumeTable* volumes,
                          const Placement& placement);
  bool writeSegmentRecord(const QRNMeshWire& wire, const QRNGroup& group, const QRNVolumeTable* volumes,
                          const Placement& placement);
  bool writeCanonicalRecord(const QRNMeshCanonicalObj& object, const Placement& placement);
  // Boundary edges and wedges of the skin, for "G" its vertex objects, then
  // those of the mesh references.
  bool writeEdgesAndWedges();
  bool writeWedgeRecords(const std::vector<QRNMeshWedge>& wedges, bool withAdjacency, const Placement& placement);
  // Junctions along junction edges' wires and the junctions' gap names
  // (with a "JUNCTION" section); axis hinges (with a "HINGE" section).
  bool writeJunctions();
  bool writeHinges();
  const std::string& failure() const { return message; }

private:
  bool writePolygons(QRNMesh2D* mesh, const QRNGroup& group, const QRNVolumeTable* volumes,
                     const Placement& placement);
  bool writeSegments(QRNMesh1D* mesh, const QRNGroup& group, const QRNVolumeTable* volumes,
                     const Placement& placement);
  void writeNurbs(const QRNMeshCanonicalNURBSSurface& nurbs);
  // Refuses, with a message, a number outside the record's signed byte.
  bool setGroup(int number, bool second = false, const char* what = "group or volume");
  void fail(const std::string& text);

  QRNSkin& skin;
  SRF_File* file;
  char letter;
  int polygonCount = 0;
  std::string message;
};

}  // namespace SrfMesh
