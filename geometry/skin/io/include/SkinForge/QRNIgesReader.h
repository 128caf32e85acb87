#pragma once
// The IGES reader: imports the fixed-length ASCII form (80-column records)
// into a skin. One reader serves one readIgesModel call:
//   readDictionary (Directory Entry pass) -> tables sized per list ->
//   readEntitiesData (Parameter Data pass) -> reconstruction (loops on
//   surfaces, ruled, revolution and extrusion surfaces, used-entity marks)
//   -> insertion of what is still free.
// The file is untrusted: a parameter text is never read past its end, an
// entity whose tokens fall short or whose counts exceed what the text holds
// is refused (counted, nothing allocated), a file ending inside an entity
// contributes nothing of it, and a bad directory pointer skips that entity
// only. Coordinates are scaled to metres by the Global section's units flag.
// Entities refer to one another by directory sequence number. The skin is
// borrowed for the import; every object built is the reader's, except the
// segments and polygons handed to the skin.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <SurfKit/QRNBox.h>

#include <map>
#include <vector>

class QRNArc;
class QRNCone;
class QRNCylinder;
class QRNLine;
class QRNNURBSCurve;
class QRNNURBSSurface;
class QRNSkin;
class QRNSphere;
class QRNSurface;

// One Directory Entry as the reader keeps it.
struct dictItem
{
  int32_t sequence = 0;
  int32_t parameterLineCount = 0;
  // Skin group of everything the entity becomes; never below 1.
  int32_t level = 1;
  // Cleared once another entity consumes this one (or a surface got a trim).
  bool isFree = true;
  // Surfaces: initialisation succeeded. Loops: lie in a parameter space.
  bool isUsable = false;
  int32_t form = 0;
  int32_t matrixPointer = 0;
};

struct IgesPointEntity
{
  int32_t sequence = 0;
  double x = 0.0, y = 0.0, z = 0.0;
};

struct IgesCopiousEntity
{
  int32_t sequence = 0;
  int32_t form = 0;
  std::vector<QRNReal3D> points;
};

struct IgesRotoTranslation
{
  int32_t sequence = 0;
  double translation[3] = {0.0, 0.0, 0.0};
  double rotation[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
};

struct IgesCurveLoop
{
  int32_t sequence = 0;
  std::vector<int32_t> curves;
  // u0, v0, u1, v1, ... in the file's parameter values.
  std::vector<double> points;
};

struct IgesTrimmedSurface
{
  int32_t sequence = 0;
  int32_t surface = 0;
  int32_t outer = 0;
  std::vector<int32_t> inner;
};

struct IgesRuledSurface
{
  int32_t sequence = 0;
  int32_t curve1 = 0;
  int32_t curve2 = 0;
  // 0 joins first to first, 1 first to last.
  int32_t direction = 0;
};

struct IgesSurfaceOfRevolution
{
  int32_t sequence = 0;
  // -1: the axis is axisPoint / axisDirection.
  int32_t axis = -1;
  int32_t generatrix = 0;
  double startAngle = 0.0, endAngle = 0.0; // radians
  QRNReal3D axisPoint;
  QRNReal3D axisDirection;
};

struct IgesSurfaceOfExtrusion
{
  int32_t sequence = 0;
  int32_t curve = 0;
  QRNReal3D vector; // direction times length
};

struct IgesPlanarEntity
{
  int32_t sequence = 0;
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  int32_t boundary = 0;
};

struct IgesCurveOnSurface
{
  int32_t sequence = 0;
  int32_t surface = 0;
  int32_t parameterCurve = 0;
  int32_t modelCurve = 0;
};

struct IgesEdgeCollector
{
  int32_t sequence = 0;
  std::vector<int32_t> curves;
};

// First and last knots of a surface as read, before normalisation.
struct SurfParamExtrema
{
  double uMin = 0.0, uMax = 1.0, vMin = 0.0, vMax = 1.0;
};

class SKINFORGE_EXPORT QRNIgesReader
{
public:
  QRNIgesReader();
  ~QRNIgesReader();
  QRNIgesReader(const QRNIgesReader&) = delete;
  QRNIgesReader& operator=(const QRNIgesReader&) = delete;

  // The whole import. False, with "Cannot open <path>" as an error, when
  // the file cannot be read; the dictionary counts and the refused entities
  // go out as one information line (type 6).
  bool readIgesModel(const char* path, QRNSkin* skin);

  // --- File passes.
  // One line of at most size - 1 characters, every 'D' made 'E'; null at end.
  static char* getRowString(char* buffer, int size, std::FILE* file);
  bool readDictionary(const char* path);
  // The entity type of the entry; fills item.
  static int readEntityFromDictionary(const char* firstLine, const char* secondLine, dictItem& item);
  bool readEntitiesData(const char* path);
  // Global section parameter 14 as metres per file unit; 1 when absent or unknown.
  static double unitsScale(const std::string& global);

  // --- Entity readers: true when the text is the entity's and every token read.
  bool readCircularArcFromIGESModel(const char* text, QRNArc*& arc);
  bool readCurveLoopFromIGESModel(const char* text, IgesCurveLoop* loop);
  bool readCopiousEntityFromIGESModel(const char* text, int form, IgesCopiousEntity* copious);
  bool readPlanarEntityFromIGESModel(const char* text, IgesPlanarEntity* plane);
  bool readLineFromIGESModel(const char* text, QRNNURBSCurve*& curve);
  bool readPointEntityFromIGESModel(const char* text, IgesPointEntity* point);
  bool readRuledSurfaceFromIGESModel(const char* text, IgesRuledSurface* ruled);
  bool readRevolutionSurface120FromIGESModel(const char* text, IgesSurfaceOfRevolution* revolution);
  bool readRevolutionSurface162FromIGESModel(const char* text, IgesSurfaceOfRevolution* revolution);
  bool readRotoTranslationFromIGESModel(const char* text, IgesRotoTranslation* matrix);
  bool loadNURBSCurveFromIGESModel(const char* text, QRNNURBSCurve*& curve);
  bool loadNURBSSurfaceFromIGESModel(const char* text, QRNNURBSSurface*& surface, SurfParamExtrema*& extrema);
  bool readBoundaryEntityFromIGESModel(const char* text, IgesTrimmedSurface* trimmed, IgesCurveLoop* loop);
  bool readCurveOnParametricSurfaceFromIGESModel(const char* text, IgesCurveOnSurface* curve);
  bool readTrimmedSurfaceFromIGESModel(const char* text, IgesTrimmedSurface* trimmed);
  bool readRightCylinderFromIGESModel(const char* text, QRNCylinder*& cylinder);
  bool readCircularConeFrustumFromIGESModel(const char* text, QRNCone*& cone);
  bool readSphereFromIGESModel(const char* text, QRNSphere*& sphere);
  bool readExtrusionSurfaceFromIGESModel(const char* text, IgesSurfaceOfExtrusion* extrusion);
  bool readEdgeCollectorEntityFromIGESModel(const char* text, IgesEdgeCollector* collector);

  // Frame of a cylinder or cone: columns x, y and the axis (as given); an
  // axis along y gets the x column (1, 0, 0) so the frame stays usable.
  static QRNMatrix3D axisFrame(const QRNReal3D& axis);

  // --- Reconstruction.
  bool reconstructAllLoops();
  // Number of doubles stored in points.
  int reconstructLoop(int count, QRNNURBSCurve** curves, std::vector<double>& points);
  std::unique_ptr<IgesCurveLoop> reconstructLoopFromCurve(QRNNURBSCurve* curve, int sequence);
  static bool rescaleBoundary(const SurfParamExtrema* extrema, std::vector<double>& points);
  static std::vector<QRNReal2D> createLoopFromBoundary(const std::vector<double>& points);
  bool linkLoopsToSurfaces();
  QRNNURBSSurface* createSurfaceFromRuled(const IgesRuledSurface& ruled, QRNNURBSCurve* first,
                                          QRNNURBSCurve* second);
  int reconstructRuledSurfaces(QRNSkin* skin);
  int reconstructRevolutionSurfaces(QRNSkin* skin);
  int reconstructExtrusionSurfaces(QRNSkin* skin);
  bool recognizeFreeCurves();
  bool recognizeFreeArcs();
  bool recognizeFreeCopious();

  // --- Insertion.
  int insertPlanarEntitiesInTheSkin(QRNSkin* skin);
  int insertCopiousEntitiesInTheSkin(QRNSkin* skin);
  int insertCylindersConesAndSpheresInTheSkin(QRNSkin* skin);
  int insertFreeCurvesInTheSkin(QRNSkin* skin);
  int insertFreeArcsInTheSkin(QRNSkin* skin);
  int insertPointsInTheSkin(QRNSkin* skin);
  int insertSurfacesInTheSkin(QRNSkin* skin);

  // The rotation and translation of an entry's matrix with its chain of
  // matrices followed (p' = R p + T); identity when it has none. A chain
  // that returns to a matrix already applied stops there.
  void placement(const dictItem& item, QRNMatrix3D& rotation, QRNReal3D& translation) const;

  // Read-only views for callers and tests.
  double getUnitsScale() const { return scale; }
  int getRefusedCount() const { return refused; }
  int getSkippedCount() const { return skipped; }

  QRNSkin* skin = nullptr;

  std::vector<dictItem> pointItems, curveItems, surfaceItems, arcItems, copiousItems, planarItems, matrixItems,
      cylinderItems, coneItems, sphereItems, revolutionItems, extrusionItems, trimmedItems, ruledItems, loopItems,
      parCurveItems, collectorItems;
  std::vector<int32_t> boundaryCurves;

  std::vector<std::unique_ptr<QRNNURBSCurve>> curves;
  std::vector<std::unique_ptr<QRNNURBSSurface>> surfaces;
  std::vector<std::unique_ptr<QRNArc>> arcs;
  std::vector<std::unique_ptr<QRNCylinder>> cylinders;
  std::vector<std::unique_ptr<QRNCone>> cones;
  std::vector<std::unique_ptr<QRNSphere>> spheres;
  std::vector<std::unique_ptr<SurfParamExtrema>> surfaceExtrema;
  std::vector<IgesPointEntity> points;
  std::vector<IgesCopiousEntity> copious;
  std::vector<IgesRotoTranslation> matrices;
  std::vector<IgesCurveLoop> loops;
  std::vector<IgesTrimmedSurface> trimmedSurfaces;
  std::vector<IgesRuledSurface> ruledSurfaces;
  std::vector<IgesSurfaceOfRevolution> revolutions;
  std::vector<IgesSurfaceOfExtrusion> extrusions;
  std::vector<IgesPlanarEntity> planes;
  std::vector<IgesCurveOnSurface> parCurves;
  std::vector<IgesEdgeCollector> collectors;

private:
  // The two passes over the file's lines, as getRowString read them.
  void indexDictionary(const std::vector<std::string>& lines);
  void readParameterData(const std::vector<std::string>& lines);
  void createTables();
  // By the entry's matrices, then to metres unless toMetres is false (for
  // pieces that are built into another entity that is scaled as a whole).
  void place(QRNLine& curve, const dictItem& item, bool toMetres = true) const;
  void place(QRNSurface& surface, const dictItem& item, bool toMetres = true) const;
  bool attachLoop(const IgesCurveLoop& loop, int surfaceSequence, bool external);
  // Values already in the unit square of surface slot s.
  bool attachPolygon(int s, const std::vector<double>& values, bool external);
  // A curve on a surface given only in model space: its samples inverted onto the surface.
  bool attachModelCurve(const IgesCurveOnSurface& record, int surfaceSequence, bool external);
  // Samples of a model-space curve (a composite of arcs and curves, or one
  // of them) placed by their matrices, unscaled; empty when a member is neither.
  std::vector<QRNReal3D> modelCurvePath(int sequence) const;
  // Whether another entity uses the composite curve (a surface's parameter
  // space, a plane, a curve on a surface, a boundary, an edge list or another
  // composite curve); only then do its members stop being free.
  bool loopConsumed(size_t loop) const;
  bool attachCurveOnSurface(int curveOnSurface, int surfaceSequence, bool external);
  int curveIndex(int sequence) const;
  int surfaceIndex(int sequence) const;
  // Trimmed surfaces whole, untrimmed ones through the skin's NURBS
  // insertion; scaled to metres first unless already placed.
  void insertSurface(QRNSkin* target, QRNNURBSSurface& surface, int level, bool placed) const;

  // Metres per file unit.
  double scale = 1.0;
  // Entities refused for their tokens, counts or knots.
  int refused = 0;
  // Entities passed over for a directory pointer that did not match.
  int skipped = 0;
  // Entities whose parameter lines the file cut short.
  int truncated = 0;
  // Geometry entities of types (or forms) the reader does not read, by type.
  std::map<int, int> notRead;
  // Entities the skin made nothing of, and the box of what was handed to it.
  mutable int dropped = 0;
  mutable QRNBox handed;
  void hand(const QRNBox& box) const;
  // Dropped and unread entities named in one message to the host.
  void reportLosses() const;
};
