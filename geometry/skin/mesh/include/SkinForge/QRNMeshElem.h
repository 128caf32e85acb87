#pragma once
// A triangle or quadrilateral of a patch mesh: its vertices in order (not
// owned), per side the list of elements across it (side i runs from vertex i
// to vertex i + 1; records from the vertices' pool, owned by the element),
// its mesh and chain neighbours, the volumes on its two faces, its FSS data
// and orientation (owned) and a scratch mark that walks over the mesh use.
//
// Measures use the stored vertex positions; `contains` and `overlaps` use
// the positions in space (QRNMeshVert::getPosition). None of them fails:
// degenerate input gives zero vectors, 0 quality or fixed values.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

class QRNFSS;
class QRNMesh;
class QRNMesh2D;
class QRNMesh2DCell;
class QRNMeshWire;
class QRNPatch;
class QRNSkin;

// An adjacency record: the same record as the vertices' incident elements.
using QRNMeshAdjElem = QRNMeshIncidentElem;

class SKINFORGE_EXPORT QRNMeshElem : public QRN::CompGeom::Mesher::MeshElement, public QRNMeshObject
{
public:
  explicit QRNMeshElem(QRNSkinParameters* parameters);
  // Every field copied; the neighbour lists as records of the copy's own,
  // the FSS orientation and data as copies of the copy's own.
  QRNMeshElem(const QRNMeshElem& other);
  QRNMeshElem& operator=(const QRNMeshElem& other);
  // Frees the adjacency lists, the FSS orientation and data; the skin's
  // volumes are forgotten.
  ~QRNMeshElem() override;
  // Elements live in one process-wide pool, in chunks of up to 4096, so
  // that the elements made one after another lie one after another in
  // memory and the walks over a mesh stay in few cache lines; freed blocks
  // are reused, and the chunks go back to the system with the last element.
  // A derived class of another size takes the global heap. Unlocked.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  QRN::CompGeom::Mesher::MeshVert* getVert(int index) override;
  int getNSides() override { return numVerts; }
  QRN::CompGeom::Mesher::Mesh* getMesh() override;
  std::int32_t getLongTag() const override { return longTag; }
  void setLongTag(std::int32_t tag) override { longTag = tag; }
  QRN::CompGeom::Utility::Attribute& getAttributes() override { return attributes; }
  QRN::CompGeom::Mesher::Mesh2D* getMesh2D() override;

  // Measures.
  QRNReal3D getCentroid() const;
  // (V2 - V0) x (V[n-1] - V1) normalised: a triangle's normal, the cross
  // product of a quadrilateral's diagonals; zero when degenerate.
  QRNReal3D getNormal() const;
  // Half the length of that cross product.
  double getArea() const;
  // Both of the above from one reading of the corners, the same values.
  void getNormalAndArea(QRNReal3D& normal, double& area) const;
  QRNBox getBoundingBox() const;
  // The inner angles in degrees, ascending.
  std::vector<double> getAngles() const;
  // 16 A² / ((la + lb + lc) la lb lc), limited to 0..1 (0 when not finite).
  static double getTriangleQuality(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c);
  // Sides, perimeter, quality, area and angles (degrees); every output -1
  // for a side count other than 3 and 4.
  void getQualityPameters(double& minSide, double& maxSide, double& perimeter, double& quality, double& area,
                          double& minAngle, double& maxAngle) const;
  // How far the centroid lies from the mesh's patch surfaces along the normal.
  double getPatchDistance(QRNMesh2D* mesh) const;
  // When every vertex has z < level + tol, how many have z > level - tol;
  // else -1. The upper form mirrors it.
  int checkIfLowerThan(double level, double tol) const;
  int checkIfUpperThan(double level, double tol) const;
  // -1 for a planar quadrilateral; else the corner that is straight or the
  // one whose normal strays most.
  static int inner_isPlanar(const QRNReal3D& p0, const QRNReal3D& p1, const QRNReal3D& p2, const QRNReal3D& p3);
  // True for a triangle or a planar quadrilateral; otherwise `detail` names
  // the vertex to cut at.
  bool isPlanar(int& detail) const;
  bool isDegenerate(double tol) const;
  // 0 outside, 1 inside, 10 + i on side i, 20 + k at vertex k.
  int contains(const QRNReal3D& p, double tol) const;
  // Appends the near points of the two elements' sides and vertices; the
  // number of points in both vectors.
  int overlaps(QRNMeshElem* other, double tol, std::vector<QRNReal3D>& onThis, std::vector<QRNReal3D>& onOther) const;
  // Same side count and every vertex coinciding with one of the other's.
  bool equals(const QRNMeshElem* other, double tol) const;

  // Adjacency. Null and duplicates are ignored; a side holding more than 20
  // elements sets the mesh's aborted flag.
  void insAdjElem(char side, QRNMeshElem* element);
  // insAdjElem of each listed element in turn, without a walk per element.
  void insAdjElems(char side, const std::vector<QRNMeshElem*>& listed);
  void elimAdjElem(char side, QRNMeshElem* element);
  void elimAdjElem(QRNMeshElem* element);
  // No element across the side (modulo the side count) of the same mesh.
  bool isBoundaryEdge(char side) const;
  // Links every element sharing a side, either way round, on both elements.
  void reconstructAdjacencyRelations();
  // No real wire at a vertex and no neighbour on a side; with `split` the
  // element is then cut at its centroid and *splitFailed tells whether that
  // was refused.
  bool isIsolated(bool split, bool* splitFailed);
  // Reverses the vertex order (V[k] with V[n-1-k]), relinks the sides and
  // exchanges the volumes. Always true.
  bool reverseOrientation();
  // Moves the vertices to `vertexMesh` and the element to `target`.
  void changeMesh(QRNMesh2D* target, QRNMesh* vertexMesh);
  void setDoubleFace(bool value);
  bool isDoubleFace() const { return doubleFace; }
  // Drops every link to the element before it is deleted; vertices left
  // without links are eliminated and their slots nulled.
  void deleteXLink();

  // FSS data.
  void deleteFSS();
  void setFSSorientation(const QRNReal3D& direction);
  bool hasFSSorientation() const { return fssOrientation != nullptr; }
  // Zero without one.
  QRNReal3D getFSSorientation() const;
  QRNFSS* getFSS() const { return fss; }
  // Lays out a new record with the group's material. Always true.
  bool computeFSS(int method, QRNReal3D& direction, double sizeX, double sizeY);
  // The patch record's points that fall on this element. Always true.
  bool getFSSfromPatch(QRNPatch* patch);
  // The record as the "FSS..." text attributes, and back (the keys are
  // removed after reading).
  void writeFSSattributes();
  void loadFSSattributes();

  // The skin's vertex grid around the element.
  // Lowest cell index on x, y, z, then the highest.
  std::vector<int> getCelles() const;
  std::vector<QRNMeshElem*> getElemsOfCell() const;
  // Only elements of meshes of that group (0: any).
  std::vector<QRNMeshElem*> getElemsOfCell(int group) const;
  std::vector<QRNMeshWire*> getWiresOfCell() const;

  // The CTRIA3 or CQUAD4 card (88 characters). An index that does not fit
  // its 8-character field writes nothing and is reported to the host.
  void saveNASTRAN(std::FILE* file) const;
  std::ostream& getHTMLInfo(std::ostream& out) const override;

  // The mesh's group number (0 without a mesh).
  int getGroup() const;

  std::int32_t numVerts = 3;
  QRNMeshVert* verts[4] = {nullptr, nullptr, nullptr, nullptr};
  QRNMeshAdjElem* adjacent[4] = {nullptr, nullptr, nullptr, nullptr};
  QRNMesh2D* mesh = nullptr;
  QRNMesh2DCell* cell = nullptr;
  QRNReal3D* fssOrientation = nullptr;
  QRNFSS* fss = nullptr;
  QRNMeshElem* next = nullptr;
  QRNMeshElem* previous = nullptr;
  bool doubleFace = false;
  // Scratch mark of the walks over the mesh; null outside them.
  QRNMeshElem* searchLink = nullptr;
  std::int32_t number = 0;
  std::int32_t frontVolume = 0;
  std::int32_t backVolume = 0;

private:
  void copyFields(const QRNMeshElem& other);
  void freeAdjacent();
  // A record of the element at the front of the side's list, unchecked.
  void pushAdjacent(int side, QRNMeshElem* element);
  QRNSkin* skin() const;
};

// Switches a stream to the HTML form of the skin's descriptions.
SKINFORGE_EXPORT std::ostream& writeAttributesHTML(std::ostream& out);
