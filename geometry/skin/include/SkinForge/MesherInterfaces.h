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

}  // namespace Mesher

namespace IndexedMesh {

// The host's display mesh; the library only keeps the pointer.
class RenderMesh
{
public:
  virtual ~RenderMesh() = default;
};

// An observer of one mesh; the other notifications are the host's own.
class QRNMeshEventHandler
{
public:
  virtual ~QRNMeshEventHandler() = default;
  // The removed vertex's "ID" attribute (0 when not an integer).
  virtual void vertexRemoved(int id) = 0;
  virtual void meshCleared() = 0;
  virtual void meshDestroyed(QRNMesh* mesh) = 0;
};

}  // namespace IndexedMesh
}  // namespace CompGeom
}  // namespace QRN
