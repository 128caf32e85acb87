#pragma once
// The public interfaces through which hosts see a skin's entities and
// meshes. Each entity interface derives virtually from the object
// interface, so an implementation holds one object part; an interface
// pointer becomes its implementation again by dynamic_cast (null for
// another kind). The host implements RenderMesh and QRNMeshEventHandler.

#include <SurfKit/Attribute.h>
#include <SurfKit/QRNObject.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>

class QRNMesh;
class QRNMeshElem;
class QRNMeshVert;

namespace QRN {
namespace CompGeom {
namespace Mesher {

class Group;
class Mesh1D;
class Mesh2D;

class Node : public virtual Utility::Object
{
public:
  virtual const QRNReal3D& getCoord() const = 0;
  // 0 isolated, 1 end, 2 regular, 3 singular, 4 suppressed.
  virtual int getTopologicalType() const = 0;
};

class Edge : public virtual Utility::Object
{
public:
  virtual Group* getGroup() = 0;
  virtual int getGroupId() const = 0;
  // 0 free, 1 boundary, 2 regular, 3 singular, 4 suppressed.
  virtual int getTopologicalType() const = 0;
  virtual Node* getFirstNode() = 0;
  virtual Node* getLastNode() = 0;
  virtual Mesh1D* getMesh() = 0;
};

class Patch : public virtual Utility::Object
{
public:
  virtual Group* getGroupPointer() = 0;
  virtual int getGroupId() const = 0;
  virtual Mesh2D* getMesh() = 0;
};

class Group : public virtual Utility::Object
{
public:
  virtual int getId() const = 0;
  virtual Mesh1D* getMesh1D() = 0;
  virtual Mesh2D* getMesh2D() = 0;
  virtual const char* getName() const = 0;
  virtual const char* getMaterial() const = 0;
  virtual const char* getMaterialType() const = 0;
  virtual double getWireRadius() const = 0;
  virtual void setName(const char* name) = 0;
  virtual void setMaterial(const char* material, const char* materialType) = 0;
  virtual void setWireRadius(double radius) = 0;
};

class MeshVert
{
public:
  virtual QRNReal3D getPosition() const = 0;
  virtual Utility::Attribute& getAttributes() = 0;

protected:
  ~MeshVert() = default;
};

// A wire or an element.
class MeshElemBase
{
public:
  virtual ~MeshElemBase() = default;
};

class Mesh : public virtual Utility::Object
{
public:
  virtual int getNumElements() = 0;
  // Removes and deletes an element of this mesh, nulling the pointer; false otherwise.
  virtual bool elimElement(MeshElemBase*& element) = 0;
};

class Mesh1D : public virtual Mesh
{
public:
  virtual int getNumEdges() = 0;
  virtual Edge* getEdge(int index) = 0;
};

class Mesh2D : public virtual Mesh
{
public:
  virtual int getNumPatches() = 0;
  virtual Patch* getPatch(int index) = 0;
};

class MeshWire : public MeshElemBase
{
public:
  virtual MeshVert* getVert(int index) = 0;
  virtual int getNSides() = 0;
  virtual Mesh* getMesh() = 0;
  virtual std::int32_t getLongTag() const = 0;
  virtual void setLongTag(std::int32_t tag) = 0;
  virtual Utility::Attribute& getAttributes() = 0;
  virtual Mesh1D* getMesh1D() = 0;
};

class MeshElement : public MeshElemBase
{
public:
  virtual MeshVert* getVert(int index) = 0;
  virtual int getNSides() = 0;
  virtual Mesh* getMesh() = 0;
  virtual std::int32_t getLongTag() const = 0;
  virtual void setLongTag(std::int32_t tag) = 0;
  virtual Utility::Attribute& getAttributes() = 0;
  virtual Mesh2D* getMesh2D() = 0;
};


// Translated copies meshed alike: the first edge (patch) is the master.
class Link
{
public:
  // 0 added, 1 not a translated copy of the last member, 2 already linked.
  virtual int addPatch(Patch* patch) = 0;
  virtual int addEdge(Edge* edge) = 0;
  // More than one edge or more than one patch.
  virtual bool isValid() const = 0;
  virtual int getNumEdges() = 0;
  virtual int getNumPatches() = 0;
  // Out of range: std::out_of_range "invalid vector<T> subscript".
  virtual Edge* getEdge(int index) = 0;
  virtual Patch* getPatch(int index) = 0;
  virtual void copyPatchMesh(Patch* master) = 0;
  virtual void copyEdgeMesh(Edge* master) = 0;
  virtual void updateMesh() = 0;
  // Removes the link keys from every member.
  virtual ~Link() = default;
};

// Told of link changes: 0 a link made or a member added, 1 a link deleted,
// 2 the manager going.
class LinkListener
{
public:
  virtual void linkEvent(int code) = 0;

protected:
  ~LinkListener() = default;
};

class LinkManager
{
public:
  virtual unsigned int getNumLinks() = 0;
  // Null when the index is not below the count.
  virtual Link* getLink(unsigned int index) = 0;
  virtual Link* getPatchLink(Patch* patch) = 0;
  virtual Link* getEdgeLink(Edge* edge) = 0;
  virtual Link* createLink() = 0;
  virtual void deleteLink(Link* link) = 0;
  virtual void deleteLinkAt(unsigned int index) = 0;
  virtual void updateMeshes() = 0;
  virtual void addListener(LinkListener* listener) = 0;
  virtual void removeListener(LinkListener* listener) = 0;
  virtual ~LinkManager() = default;
};

}  // namespace Mesher

namespace IndexedMesh {

// The host's display mesh; the library only keeps the pointer.
class RenderMesh
{
public:
  virtual ~RenderMesh() = default;
  // The colour the host shows the element in, as red + 256 green + 65536
  // blue (each 0-255); false when it has none for it.
  virtual bool elementColor(QRNMeshElem* /*element*/, int& /*colour*/) { return false; }
};

// An observer of one mesh, in the slot order the library calls: an element
// or wire inserted, a vertex inserted, an element or wire removed (its "ID"
// attribute, 0 when not an integer), the elements or wires cleared, a vertex
// removed (its "ID"), the mesh cleared, two slots the library never calls,
// and the mesh being destroyed. No result is used.
class QRNMeshEventHandler
{
public:
  virtual ~QRNMeshEventHandler() = default;
  virtual void elementInserted(Mesher::MeshElemBase* element) = 0;
  virtual void vertexInserted(QRNMeshVert* vertex) = 0;
  virtual void elementRemoved(int id) = 0;
  virtual void elementsCleared() = 0;
  virtual void vertexRemoved(int id) = 0;
  virtual void meshCleared() = 0;
  virtual void reserved7() {}
  virtual void reserved8() {}
  virtual void meshDestroyed(QRNMesh* mesh) = 0;
};

}  // namespace IndexedMesh
}  // namespace CompGeom
}  // namespace QRN
