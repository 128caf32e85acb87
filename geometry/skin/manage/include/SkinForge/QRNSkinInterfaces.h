#pragma once
// The abstract skin a host programs against, and the five interface objects
// it hands out (settings, geometry, topology, mesh, antenna). The skin makes
// each object on its first request and owns it until it is destroyed; every
// object holds only a pointer to its skin and forwards to the skin's own
// members, so several callers may hold one and none deletes it.
// Slots are listed in their fixed order; the geometry, topology, mesh and
// antenna objects gain their slots as the skin members behind them arrive.

#include <SkinForge/List.h>
#include <SkinForge/SkinForgeExport.h>

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNObject.h>
#include <SurfKit/QRNReal3D.h>

#include <functional>
#include <string>
#include <vector>

class QRNEdge;
class QRNGroup;
class QRNNUBSCurve;
class QRNSurface;
class QRNSkinParameters;
class QRNLoad;
class QRNPatch;
class QRNSkin;

namespace QRN {
namespace CompGeom {
namespace Mesher {

class Group;
class Harness;
class Network;
class LinkManager;
class TerminalList;

class Skin_Settings
{
public:
  virtual double getTolerance() = 0;
  virtual bool setTolerance(double tolerance) = 0;
  virtual double getMeshTolerance() = 0;
  virtual bool setMeshTolerance(double meshTolerance) = 0;
  virtual bool isCADskin() = 0;
  virtual void setCADskin(bool on, bool sewFully) = 0;

protected:
  ~Skin_Settings() = default;
};

class Node;
class Edge;
class Patch;
class VolumeList;

class Skin_Geometry
{
public:
  virtual Node* insNode(const double point[3]) = 0;
  virtual Edge* insertSegment(const QRNReal3D& p, const QRNReal3D& q, int group) = 0;
  virtual bool insertHelix(double endRadius, double startRadius, double turns, double pitch, double startAngle,
                           double wireRadius, const QRNReal3D& centre, const QRNMatrix3D& orientation, int group,
                           Edge** edge) = 0;
  virtual bool insertArchimedesSpiral(double startRadius, double endRadius, double startAngle, double sweptAngle,
                                      double wireRadius, const QRNReal3D& centre, const QRNMatrix3D& orientation,
                                      int group, Edge** edge) = 0;
  virtual bool insertLogarithmicSpiral(double startRadius, double endRadius, double startAngle, double endAngle,
                                       double wireRadius, const QRNReal3D& centre, const QRNMatrix3D& orientation,
                                       int group, Edge** edge) = 0;
  virtual Patch* insPolygon(int count, const QRNReal3D* points, int group) = 0;
  virtual Patch* insCircle(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& orientation,
                           int group) = 0;
  virtual bool insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                             const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation,
                             double lowerTilt, double upperTilt, bool upperCap, bool lowerCap, int group,
                             bool relaxed) = 0;

protected:
  ~Skin_Geometry() = default;
};

class Skin_Topology
{
public:
  virtual bool glueAll() = 0;

protected:
  ~Skin_Topology() = default;
};

class Skin_Mesh
{
public:
  virtual void setAutosmoothing(bool on) = 0;
  virtual int mesh(Patch* patch, const char* solver, int algorithm, double first, double second) = 0;
  virtual int mesh(Edge* edge, int algorithm, double first, double second) = 0;
  // Every group (0) or one group for a solver: 0, or -2 to -10 for bad
  // arguments (see Skin_Mesh_Impl).
  virtual int mesh(int group, const char* solver, int type, double first, double second, double wireRadius,
                   int& meshed, int& failed) = 0;
  virtual void optimizeMesh(int group) = 0;
  virtual int getNumMeshWires(int group) = 0;
  virtual int getNumMeshTriangles(int group) = 0;
  virtual int getNumMeshQuads(int group) = 0;
  virtual VolumeList* getVolumeList() = 0;

protected:
  ~Skin_Mesh() = default;
};

// Ports, loads and networks of the antenna model. Every slot answers its
// result without throwing: -2 nothing matched, -1 a failure caught inside.
class Antenna
{
public:
  virtual Network* getNetwork(const char* name) = 0;
  virtual int insPort(const char* name, const QRNReal3D& first, const QRNReal3D& second) = 0;
  virtual int insPortOnSurface(const char* name, QRNReal3D first, QRNReal3D second, QRNReal3D direction) = 0;
  virtual int insPortOnNetwork(const char* name, const char* network, unsigned int connection) = 0;
  virtual int insRLCLoad(const char* name, const QRNReal3D& point, int valueType, double R, double L, double C) = 0;
  virtual int insZYLoad(const char* name, const QRNReal3D& point, int zy, double re, double im) = 0;
  virtual int insRLCLoadOnNetwork(const char* name, const char* network, unsigned int connection, int valueType,
                                  double R, double L, double C) = 0;
  virtual int insZYLoadOnNetwork(const char* name, const char* network, unsigned int connection, int zy, double re,
                                 double im) = 0;
  virtual int loadPTSfile(const char* path) = 0;
  virtual int loadLDSfile(const char* path) = 0;
  virtual int loadNTWfile(const char* path) = 0;

protected:
  ~Antenna() = default;
};

// The skin as the host sees it (implemented by QRNSkin).
class Skin
{
public:
  virtual Skin_Settings* settings() = 0;
  virtual Skin_Geometry* geometry() = 0;
  virtual Skin_Topology* topology() = 0;
  virtual Skin_Mesh* mesh() = 0;
  virtual Antenna* antenna() = 0;
  virtual Group* getGroupById(int number) = 0;
  virtual Utility::List<QRNGroup*>& getGroupList() = 0;
  virtual Utility::List<QRNPatch*>& getPatchList() = 0;
  virtual Utility::List<QRNEdge*>& getEdgeList() = 0;
  virtual Utility::List<Utility::Object*>& getSolidList() = 0;
  virtual Utility::List<Utility::Object*>& getCanonicalObjList() = 0;
  virtual Utility::List<Utility::Object*>& getMeshRefList() = 0;
  virtual Group* insertGroup(int number) = 0;
  virtual bool loadSkinModel(const char* path) = 0;
  virtual bool loadMeshSRF(const char* path, char solverLetter, bool first, bool second) = 0;
  virtual bool loadMeshSGM(const char* path, bool flag) = 0;
  virtual bool saveSkinModel(const char* path, bool flag) = 0;
  virtual bool saveMeshSRF(const char* path, char solverLetter) = 0;
  virtual bool saveMeshSGM(const char* path) = 0;
  virtual bool savePTSFile(const char* path, const char* name) = 0;
  virtual bool saveLDSFile(const char* path, const char* name) = 0;
  virtual bool saveNTWFile(const char* path) = 0;
  virtual bool saveAFLFile(const char* path, const char* name, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                           bool f7) = 0;
  virtual void addAttribute(const char* first, const char* second, const char* third) = 0;
  virtual Harness* getHarness(const char* name) = 0;
  virtual TerminalList* getTerminalList() = 0;
  virtual LinkManager* getLinkManager() = 0;

  virtual ~Skin() = default;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

// What every interface object holds: one non-owning pointer to its skin,
// copied as such.
class SKINFORGE_EXPORT QRNSkinBound
{
public:
  explicit QRNSkinBound(QRNSkin* owner) : skin(owner) {}
  QRNSkin* getSkin() const { return skin; }

protected:
  QRNSkin* skin;
};

namespace QRN {
namespace CompGeom {
namespace Mesher {

class SKINFORGE_EXPORT AntennaImpl final : public Antenna, public QRNSkinBound
{
public:
  using QRNSkinBound::QRNSkinBound;

  Network* getNetwork(const char* name) override;
  // An edge port between the end nodes at the two points (either order).
  int insPort(const char* name, const QRNReal3D& first, const QRNReal3D& second) override;
  // A port along that edge on the patch lying most in the direction.
  int insPortOnSurface(const char* name, QRNReal3D first, QRNReal3D second, QRNReal3D direction) override;
  // The network forms: -1 also for a connection outside the network (the
  // record stays inserted, unconnected).
  int insPortOnNetwork(const char* name, const char* network, unsigned int connection) override;
  int insRLCLoad(const char* name, const QRNReal3D& point, int valueType, double R, double L, double C) override;
  // zy 0 impedance, 1 admittance (value types 2 and 3).
  int insZYLoad(const char* name, const QRNReal3D& point, int zy, double re, double im) override;
  int insRLCLoadOnNetwork(const char* name, const char* network, unsigned int connection, int valueType, double R,
                          double L, double C) override;
  int insZYLoadOnNetwork(const char* name, const char* network, unsigned int connection, int zy, double re,
                         double im) override;
  // The number of port lines accepted.
  int loadPTSfile(const char* path) override;
  // Always 0.
  int loadLDSfile(const char* path) override;
  // Reads every network of a networks file into the skin: the number
  // inserted, 0 when the file cannot be opened or its version is wrong.
  int loadNTWfile(const char* path) override;

  // The port file: false when it cannot be opened. Each accepted port's base
  // name goes to `names`, each skipped line's message to `messages`.
  bool loadPTSfile(const char* path, std::vector<std::string>& names, std::string& messages);
  // The load file, as the port file; `names` is left alone.
  bool loadLDSfile(const char* path, std::vector<std::string>& names, std::string& messages);
  // The value and the name of a load from an LDS line's tokens, the value
  // keyword at 0-based position `index`; `counter` numbers default names.
  static void parseLoadValue(QRNLoad& load, const std::vector<std::string>& tokens, std::size_t index, int& counter);
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

class SKINFORGE_EXPORT Skin_Settings_Impl final : public QRN::CompGeom::Mesher::Skin_Settings, public QRNSkinBound
{
public:
  using QRNSkinBound::QRNSkinBound;

  double getTolerance() override;
  bool setTolerance(double tolerance) override;
  double getMeshTolerance() override;
  bool setMeshTolerance(double meshTolerance) override;
  bool isCADskin() override;
  void setCADskin(bool on, bool sewFully) override;
};

class SKINFORGE_EXPORT Skin_Geometry_Impl final : public QRN::CompGeom::Mesher::Skin_Geometry, public QRNSkinBound
{
public:
  using QRNSkinBound::QRNSkinBound;

  QRN::CompGeom::Mesher::Node* insNode(const double point[3]) override;
  QRN::CompGeom::Mesher::Edge* insertSegment(const QRNReal3D& p, const QRNReal3D& q, int group) override;
  // A wire radius below the skin's tolerance gives a thin-wire curve
  // (false when it cannot be built), otherwise the tube's surfaces (one
  // complex solid in a CAD skin).
  bool insertHelix(double endRadius, double startRadius, double turns, double pitch, double startAngle,
                   double wireRadius, const QRNReal3D& centre, const QRNMatrix3D& orientation, int group,
                   QRN::CompGeom::Mesher::Edge** edge) override;
  bool insertArchimedesSpiral(double startRadius, double endRadius, double startAngle, double sweptAngle,
                              double wireRadius, const QRNReal3D& centre, const QRNMatrix3D& orientation, int group,
                              QRN::CompGeom::Mesher::Edge** edge) override;
  bool insertLogarithmicSpiral(double startRadius, double endRadius, double startAngle, double endAngle,
                               double wireRadius, const QRNReal3D& centre, const QRNMatrix3D& orientation, int group,
                               QRN::CompGeom::Mesher::Edge** edge) override;
  QRN::CompGeom::Mesher::Patch* insPolygon(int count, const QRNReal3D* points, int group) override;
  // Sews the skin whether or not the disk was made.
  QRN::CompGeom::Mesher::Patch* insCircle(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& orientation,
                                          int group) override;
  // The skin's own tilted cone, every argument as given.
  bool insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                     const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation, double lowerTilt,
                     double upperTilt, bool upperCap, bool lowerCap, int group, bool relaxed) override;

private:
  // The thin-wire curve (owned from here) or the tube's surfaces.
  bool insertWire(QRNNUBSCurve* curve, const std::function<std::vector<QRNSurface*>()>& tube, double wireRadius,
                  int group, QRN::CompGeom::Mesher::Edge** edge);
  using SpiralCurve = QRNNUBSCurve* (*)(double, double, double, double, QRNReal3D&, QRNMatrix3D&,
                                        QRNSkinParameters*);
  using SpiralTube = std::vector<QRNSurface*> (*)(double, double, double, double, double, const QRNReal3D&,
                                                  const QRNMatrix3D&, QRNSkinParameters*);
  bool insertSpiral(SpiralCurve curveBuilder, SpiralTube tubeBuilder, double startRadius, double endRadius,
                    double startAngle, double endAngle, double wireRadius, const QRNReal3D& centre,
                    const QRNMatrix3D& orientation, int group, QRN::CompGeom::Mesher::Edge** edge);
};

class SKINFORGE_EXPORT Skin_Topology_Impl final : public QRN::CompGeom::Mesher::Skin_Topology, public QRNSkinBound
{
public:
  using QRNSkinBound::QRNSkinBound;

  bool glueAll() override;
};

class SKINFORGE_EXPORT Skin_Mesh_Impl final : public QRN::CompGeom::Mesher::Skin_Mesh, public QRNSkinBound
{
public:
  using QRNSkinBound::QRNSkinBound;

  void setAutosmoothing(bool on) override;
  int mesh(QRN::CompGeom::Mesher::Patch* patch, const char* solver, int algorithm, double first,
           double second) override;
  int mesh(QRN::CompGeom::Mesher::Edge* edge, int algorithm, double first, double second) override;
  // -2 unknown solver name (exact case), -3 wire radius not positive, -4/-5
  // Paver length not positive/below the mesh tolerance, -6/-7 the same for
  // the adaptive lengths, -8 unknown type, -9 element length below twice
  // the wire radius, -10 no such group; 0 after the antenna model was laid
  // on the new mesh.
  int mesh(int group, const char* solver, int type, double first, double second, double wireRadius, int& meshed,
           int& failed) override;
  void optimizeMesh(int group) override;
  int getNumMeshWires(int group) override;
  int getNumMeshTriangles(int group) override;
  int getNumMeshQuads(int group) override;
  // The skin's volume table; never null.
  QRN::CompGeom::Mesher::VolumeList* getVolumeList() override;
};

// The six counters of one meshing run.
struct SKINFORGE_EXPORT QRNMeshComputationPatchesDetail
{
  // Positions in counters: patches meshed (and canonical objects made),
  // already meshed, FSS material without FSS data, refused canonical FSS,
  // part of a meshed object, part of an open object.
  enum Counter : int
  {
    meshedCount = 0,
    alreadyMeshedCount = 1,
    missingFssCount = 2,
    fssCanonicalCount = 3,
    meshedObjectCount = 4,
    openObjectCount = 5,
  };
  int counters[6] = {0, 0, 0, 0, 0, 0};

  QRNMeshComputationPatchesDetail operator+(const QRNMeshComputationPatchesDetail& other) const;
  QRNMeshComputationPatchesDetail& operator+=(const QRNMeshComputationPatchesDetail& other);
};
