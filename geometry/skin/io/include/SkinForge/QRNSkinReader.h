#pragma once
// The skin's file readers and writers. The load and save members of the
// formats in skinFormats() call through their records: each returns the
// report's success and hands a failure's text (what, and the record, line
// or offset where) to the skin's message callback; the solver record operations (SRF, SGM, older models) note
// their call for lastCall. Files are untrusted: a record
// that falls short adds nothing and counts as a fault. The skin is borrowed;
// a reader holds no open file.

#include <SkinForge/QRNIgesReader.h>
#include <SkinForge/SkinForgeExport.h>
#include <SkinForge/SkinFormats.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QRNEdge;
class QRNGroup;
class QRNHarness;
class QRNHarnessTube;
class QRNMesh;
class QRNMeshVert;
class QRNNetwork;
class QRNNode;
class QRNPatch;
class QRNMesh2D;
class QRNMeshElem;
class QRNMeshWire;
class QRNNode;
struct SkinModelVersion;
typedef struct Lib3dsFile Lib3dsFile;
typedef struct Lib3dsNode Lib3dsNode;
class QRNSkin;
class QRNSurface;
class SkinScan;

class SKINFORGE_EXPORT QRNSkinReader
{
public:
  explicit QRNSkinReader(QRNSkin* skin);
  // Copies share the skin and copy the name map.
  QRNSkinReader(const QRNSkinReader& other) = default;
  QRNSkinReader& operator=(const QRNSkinReader& other) = default;
  ~QRNSkinReader();

  // Nastran bulk data: GRID, CTRIA3, CQUAD4 and CROD cards (small, large and
  // free field) into the free meshes of the property groups, coordinates
  // times `scale`; an element naming an unknown GRID ID is skipped (one
  // warning gives the count). False when the file cannot be opened.
  bool loadMeshNASTRAN(const char* path, char solverLetter, double scale);
  // GRID, CTRIA3/CQUAD4, CROD, TOLERANCE cards; false (no file) when a
  // number needs more than 8 columns or a write fails.
  bool saveMeshNASTRAN(const char* path);
  // GiD: the first three nodes of each element as a triangle of group 1.
  bool loadMeshGiD(const char* path, char solverLetter, double scale);
  // STL of either form into the free mesh of the group, corners merged
  // within the mesh tolerance.
  bool loadMeshStl(const char* path, int groupId);
  // Every element as binary STL records (a quadrilateral as two).
  bool saveMeshStl(const char* path);
  // PLY of any encoding: triangles and quadrilaterals, vertices as stored.
  bool loadMeshPly(const char* path, int groupId);
  bool saveMeshPly(const char* path);
  // The object nodes' meshes of a 3DS file as triangles of the group.
  bool load3DSFile(const char* path, int groupId);

  // Nastran's exponent shorthand: "1.5-3" becomes "1.5e-3".
  static void convertToEngFormat(std::string& text);
  // Group |pid - 1| mod 127 + 1, made when missing.
  static QRNGroup* groupOfProperty(QRNSkin* skin, long long pid);
  // 0 unopenable, 1 ASCII, 2 binary, 3 unreadable.
  static int detectStlKind(const char* path);
  bool loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                   std::map<int, QRNMeshWire*>& wires, bool first, bool second);
  bool loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>& wires, bool flag);
  bool saveMeshSRF(const char* path, char solverLetter, const char* name, bool first, bool second);
  bool saveMeshSGM(const char* path, const char* name, bool first, bool second);
  bool saveAFLFile(const char* path, const char* name, const char* flags, bool first, bool second);
  bool savePTSFile(const char* path, const char* name);
  bool saveLDSFile(const char* path, const char* name);
  bool saveEquipmentEFLFile(const char* path);
  bool loadOldModel(const char* path);

  // One "O" record after its letter: the number, the separator and the
  // keyword ("%d%c\t%s\n"), the object's body and, with `withAttributes`,
  // its attribute line (a sphere with a non-empty "SCATTERER" becomes a
  // scatterer of that EM radius). The object goes to the skin's canonical
  // list (an equal one already there is kept instead): 0. Nothing could
  // be read: 1.
  int readCanonicalObj(std::FILE* file, bool withAttributes);

  // --- Antenna-side and viewer exports. Each writes "<path>.part" and
  // renames it onto the path only when every write and the close
  // succeeded; a failed export leaves nothing under the path.
  // Ports (.pts) and loads (.lds) name mesh objects by their numbers.
  // saveLDSFile is false, without a file, when no load can be written.
  // Harnesses: saveHARN numbers every tube end node and keeps the numbers
  // in this reader for saveCOM (call both on one reader). The tube file:
  // 0 written; -1 not orderable or not openable (no file); 1 a part could
  // not be walked (no wires, or no chain end at the tube's node), the file
  // holding the points before it.
  bool saveHARN(const char* path);
  bool saveCOM(const char* path, QRNHarness* harness);
  int saveNastranTube(const char* path, QRNHarnessTube& tube);
  // A periodic cell: its ports from the section "CELL_PORTS" and origin
  // (.shp), and its scattering sphere as SRF records.
  bool saveSHPFile(const char* path);
  bool saveScatFile(const char* path);
  // The patch surfaces (solids' first) tessellated at a 64th of their box
  // diagonal and the free edges as polylines, as a VRML 2.0 scene;
  // coordinates with nine significant digits.
  bool saveWRLFile(const char* path);
  static void writeWRLSurface(std::FILE* file, QRNSurface* surface);
  // The 2D mesh of every group (its own elements, then its patches') as
  // IDTF; each vertex's number becomes its position index, given in the
  // order the faces first use the vertices. False when no group has
  // elements (the file then holds only the header).
  bool saveMeshIDTF(const char* path);
  // --- The skin model file (".skin", version 1.9 written; every version's
  // first line recognised). Saving numbers every object, writes a ".part"
  // file beside the target (every write checked) and renames it over the
  // target: on any failure the target is untouched and false returned.
  // Numbers are printed and scanned in the C locale; a loaded file may end
  // its lines with "\r\n". A load reports its faults once at the end.
  bool saveSkinModel(const char* fileName);
  bool loadSkinModel(const char* fileName);
  // The "PP" lines of one network ("L <length> " with lengths).
  void saveNetworkPorts(std::FILE* file, QRNNetwork& network, bool withLengths);
  // After the last mesh block: links elements and wires into their
  // vertices, drops what nothing owns or what is degenerate (emptying its
  // slot), rebuilds every near list from the mesh and grows the skin's box.
  static void cleanup_mesh(QRNSkin* skin, QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires,
                           int wireCount, QRNMeshElem** elements, int elementCount);
  // Rebuilds the surface's trimming loops from the patch's loops; the patch
  // loses its surface when one cannot be rebuilt.
  static void work_around_the_border_of(QRNPatch* patch);
  // Thrown by mapPortsAndLoad: "el", "port.elem_index" or "load.elem_index".
  struct MappingError
  {
    std::string what;
  };

  // --- DXF drawings and CAD models through the outside converter.
  // DXF export: one ENTITIES section; false, with no file left, when the
  // file cannot be written whole.
  bool saveDXFModel(const char* path);
  // DXF import into the group, adding to the skin, which is sewn at the
  // end; false only when the file cannot be opened. A line that cannot be
  // read (too long, a bad number) ends the import with false and a
  // message giving its line number; what was read stays.
  bool loadDXFModel(const char* path, int groupId);
  // IGES import: the model's surfaces, curves and points added to the skin,
  // left for the caller to sew; false when the file cannot be read.
  bool loadIGESModel(const char* path);
  // Runs the converter of the absolute folder TESSARO_MS_EXE on the CAD
  // file and loads the ".skin" file it writes beside it.
  bool loadCATIAModel(const char* path);

  QRNSkin* getSkin() const { return skin; }
  // The last operation asked of any reader: its name and arguments joined
  // by '|' (flags as 1 or 0, letters as themselves).
  static const std::string& lastCall();
  // Records an operation for lastCall: its parts joined by '|'.
  static void noteCall(std::initializer_list<std::string> call);

  // --- SRF import. The solver letter a file's last extension selects
  // ("posrf" P, "gtdsrf" G, "irsrf" I, "sbrsrf" S, any other M).
  static char solverLetterOf(const char* path);
  // loadMeshSRF with two number maps of its own.
  bool loadMeshSRF(const char* path, char solverLetter, bool matchExisting, bool mapPorts);

private:
  friend class OldModelMeshSection;
  friend class SkinModelReaderProbe;
  friend struct SkinFormatList;

  // The read or write of the format of that name through its record; the
  // report's success, its failure told to the host. False, untold, for a
  // null path.
  bool callFormat(const char* format, bool write, const char* path, const SkinFormatOptions& options);
  static bool answer(const SkinReadReport& report);
  // What the records call: the readers and writers themselves.
  bool loadSkinModelFile(const char* fileName);
  bool saveSkinModelFile(const char* fileName);
  bool readStlFile(const char* path, int groupId);
  bool writeStlFile(const char* path);
  bool readPlyFile(const char* path, int groupId);
  bool writePlyFile(const char* path);
  bool read3DSFile(const char* path, int groupId);
  bool readNastranFile(const char* path, char solverLetter, double scale);
  bool writeNastranFile(const char* path);
  bool readGiDFile(const char* path, char solverLetter, double scale);
  bool readSrfFile(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                   std::map<int, QRNMeshWire*>& wires, bool matchExisting, bool mapPorts);
  bool writeSrfFile(const char* path, char solverLetter, const char* name, bool first, bool second);
  bool readSgmFile(const char* path, std::map<int, QRNMeshWire*>& wires, bool mapPorts);
  bool writeSgmFile(const char* path, const char* name, bool first, bool second);
  bool readDxfFile(const char* path, int groupId);
  bool writeDxfFile(const char* path);
  bool writeWrlFile(const char* path);
  bool writeIdtfFile(const char* path);
  // One pass for the cell size and the last "G" value, reading every frame;
  // false, with nothing changed, when the file cannot be opened or is cut.
  bool prescanSRF(const char* path, double& tolerance);
  struct LoadState;
  // The skin model file's sections in the file's order: the writer and the
  // loaders of every version walk one table of them (SkinModelSections.h).
  struct SaveState;
  struct ModelSection;
  static const std::vector<ModelSection>& modelSections();
  void writeModelHeader(SaveState& state);
  void writeModelGeometry(SaveState& state);
  void writeModelTopology(SaveState& state);
  void writeModelMesh(SaveState& state);
  void writeModelMeshRefs(SaveState& state);
  void writeModelNamedSections(SaveState& state);
  void writeModelRecords(SaveState& state);
  void writeModelPorts(std::FILE* file);
  void writeModelLoads(std::FILE* file);
  void writeModelNetworks(std::FILE* file);
  void writeModelVolumes(SaveState& state);
  // Each reader gives false to end the load with the state's result.
  bool readModelHeader(SkinScan& file, LoadState& state);
  bool readModelGeometry(SkinScan& file, LoadState& state);
  bool readModelTopology(SkinScan& file, LoadState& state);
  bool readModelMesh(SkinScan& file, LoadState& state);
  bool readModelMeshRefs(SkinScan& file, LoadState& state);
  bool mapModelPortsAndLoads(SkinScan& file, LoadState& state);
  bool readModelNamedSections(SkinScan& file, LoadState& state);
  bool readModelVolumes(SkinScan& file, LoadState& state);
  bool finishModelLoad(SkinScan& file, LoadState& state);
  bool readOldModelHeader(SkinScan& file, LoadState& state);
  bool readOldModelGeometry(SkinScan& file, LoadState& state);
  bool readOldModelTopology(SkinScan& file, LoadState& state);
  bool readOldModelMesh(SkinScan& file, LoadState& state);
  bool mapOldModelPortsAndLoads(SkinScan& file, LoadState& state);
  bool readOldDoubleFaceLists(SkinScan& file, LoadState& state);
  bool finishOldModelLoad(SkinScan& file, LoadState& state);
  static bool endLoad(LoadState& state, bool result);
  // The walk of the table's read steps for the state's version.
  bool readModelSections(SkinScan& file, LoadState& state);

  // Skin model file: numbering before a save (the nine counts).
  void countSkinElements(int& nodes, int& edges, int& patches, int& solids, int& commonVertices, int& vertices,
                         int& segments, int& elements, int& canonicalObjects);
  bool writeSkinModel(std::FILE* file);
  bool loadSkinModelV9(SkinScan& file, const std::string& folder, long long size);
  // Skin model files of versions 1.6 to 1.8: the version 1.9 steps, each
  // taken or left out by the version's traits.
  bool loadSkinModelV6(SkinScan& file, const std::string& folder, long long size);
  bool loadSkinModelV7(SkinScan& file, const std::string& folder, long long size);
  bool loadSkinModelV8(SkinScan& file, const std::string& folder, long long size);
  bool readSkinModelFile(SkinScan& file, const std::string& folder, long long size,
                         const SkinModelVersion& version);
  // Node, edge and patch geometry with their boundary loops (and solids);
  // gives the character after the section.
  int readGeometrySection(SkinScan& file, LoadState& state);
  // Versions 1.0 to 1.5 (`minor`): own topology and mesh records.
  bool loadSkinModelOld(SkinScan& file, long long size, int minor);
  bool loadSkinModelV1(SkinScan& file, long long size, int minor);
  bool loadSkinModelV2(SkinScan& file, long long size);
  bool loadSkinModelV3(SkinScan& file, long long size);
  bool loadSkinModelV4(SkinScan& file, long long size);
  bool loadSkinModelV5(SkinScan& file, long long size);
  // Version 1.8 "PP" lines: one per network port in port order, whatever
  // number they carry; an unknown port or load name raises.
  char loadNetworkPortsInOrder(SkinScan& file, QRNNetwork& network, QRNMeshWire** wires, int wireCount,
                               bool withLengths, int& faults);
  // Section readers: each reads one record after its letter. Topology
  // readers give the record's number (0 when it names nothing of the
  // tables), mesh readers the faults they met.
  int readNodeTopology(SkinScan& file, QRNNode** nodes, int nodeCount, QRNEdge** edges, int edgeCount,
                       QRNPatch** patches, int patchCount);
  int readEdgeTopology(SkinScan& file, QRNNode** nodes, int nodeCount, QRNEdge** edges, int edgeCount,
                       QRNPatch** patches, int patchCount);
  int readPatchTopology(SkinScan& file, QRNNode** nodes, int nodeCount, QRNEdge** edges, int edgeCount,
                        QRNPatch** patches, int patchCount, bool force);
  int readCommonVert(SkinScan& file, QRNMeshVert** vertices, int vertexCount);
  int readGroupMesh(SkinScan& file, QRNMeshElem** elements, int elementCount, QRNMeshVert** vertices,
                    int vertexCount, QRNMeshWire** wires, int wireCount, bool withAttributes);
  int readPatchMesh(SkinScan& file, QRNPatch** patches, int patchCount, QRNMeshElem** elements, int elementCount,
                    QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires, bool withAttributes);
  int readEdgeMesh(SkinScan& file, QRNEdge** edges, int edgeCount, QRNMeshVert** vertices, int vertexCount,
                   QRNMeshWire** wires, int wireCount, bool withAttributes);
  int readBoundaryEdge(SkinScan& file, QRNMeshVert** vertices, int vertexCount);
  int readWedge(SkinScan& file, QRNMeshVert** vertices, int vertexCount);
  // The side records an element line placed on table position `at`, to
  // the positions in sideNamed, kept for sidePairsNamedBack.
  void watchSides(int at);
  // Every side record kept since the mesh section began is named back.
  bool sidePairsNamedBack();
  // One element line into `owner`; -1 for a type letter other than T and Q.
  int readElementLine(SkinScan& file, QRNMesh2D* owner, QRNMeshElem** elements, int elementCount,
                      QRNMeshVert** vertices, int vertexCount, bool withAttributes);
  // Ports and loads recorded by number onto mesh objects, per-edge keys into
  // ports and loads, network ports onto wires (from 0). Throws MappingError.
  // The "O" record of readCanonicalObj from the scanned text.
  int readCanonicalObj(SkinScan& file, bool withAttributes);
  void mapPortsAndLoad(QRNMeshElem** elements, int elementCount, QRNMeshWire** wires, int wireCount);
  // cleanup_mesh; `elementsWhole` when every element of the table is known
  // to be placed with distinct corners, `sidesNamedBack` when every side
  // record is known to be named back by its neighbour, none naming its own
  // element.
  static void cleanupLoadedMesh(QRNSkin* skin, QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires,
                                int wireCount, QRNMeshElem** elements, int elementCount, bool elementsWhole,
                                bool sidesNamedBack);
  // The "LP", "LL" and "LN" records after the mesh.
  bool readModelRecords(SkinScan& file, LoadState& state);
  char loadNetworkPorts(SkinScan& file, char current, QRNNetwork& network, QRNMeshWire** wires, int wireCount,
                        bool withLengths, int& faults);

  bool readAsciiStl(QRNMesh2D* target, const char* path);
  bool readBinaryStl(QRNMesh2D* target, const char* path);
  static Lib3dsFile* open3DSModel(const char* path);
  static void collect3DSTriangles(Lib3dsFile* model, QRNMesh2D* target, QRNMesh* global);
  static void collect3DSNodeTriangles(Lib3dsFile* model, Lib3dsNode* node, QRNMesh2D* target, QRNMesh* global);

  // The terminal sets' "T"/"C" lines; false when a write failed.
  bool saveTerminalsOnPTSFile(std::FILE* file);
  // The junction number saveHARN gave the node; 0 (then entered) for others.
  int junctionNumberOf(QRNNode* node);

  QRNSkin* skin;
  std::map<std::string, std::string> names;
  std::map<QRNNode*, int> junctionNumbers;
  // Skin model loading: faults of the topology records, and the element
  // list end the element lines append to.
  int recordFaults = 0;
  QRNMeshElem* elementTail = nullptr;
  QRNMeshVert* commonTail = nullptr;
  // The "inc" list of the last node or edge topology record, in file order.
  std::vector<std::pair<char, int>> listedIncidences;
  // The near vertices and side neighbours of the line being read.
  std::vector<QRNMeshVert*> nearListed;
  std::array<std::vector<QRNMeshElem*>, 4> sideListed;
  // The side records of the element lines (kept only while `sidesWatched`):
  // per table element where its neighbours lie in `sideNeighbours` and how
  // many; false once one names its own element.
  bool sidesWatched = false;
  bool sidesNamedBack = true;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sideGroups;
  std::vector<int> sideNeighbours;
  // Elements the element lines placed, and whether each with distinct corners.
  int elementsPlaced = 0;
  bool elementsWhole = true;
  std::vector<int> sideNamed;
};

