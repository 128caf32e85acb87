/*
 * Implements a mesh group that owns one 1D and one 2D mesh, each built with a pointer to the group
 * and to the skin found by casting the parameter record. The setters for material and wire radius
 * leave the group's own fields alone and pass its id to the skin. When the record is null or no
 * QRNSkin, the meshes get a null skin and those setters do nothing.
 */
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSkinParameters.h>

namespace {

double meshToleranceOf(const QRNSkinParameters* record)
{
  // A null record falls back to default-constructed parameters, so a group can be built without
  // one.
  return record ? record->meshTolerance : QRNSkinParameters().meshTolerance;
}

}  // namespace

QRNGroup::QRNGroup(QRNSkinParameters* record, int number)
    : QRNObject(QRNObject::Type(kType), record), id(number), name("Group " + std::to_string(number)),
      wireRadius(meshToleranceOf(record)), mesh1D(nullptr), mesh2D(nullptr)
{
  // The length setting starts out equal to the wire radius, which itself starts as the mesh
  // tolerance.
  settings.length = wireRadius;
  // The group's meshes read the skin's tolerances and tell it of changes.
  mesh1D = new QRNMesh1D(this, dynamic_cast<QRNSkin*>(record));
  mesh2D = new QRNMesh2D(this, dynamic_cast<QRNSkin*>(record));
}

QRNGroup::QRNGroup(const QRNGroup& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::Group(other),
      QRNObject(QRNObject::Type(kType), other.parameters), id(other.id), elementType(other.elementType), name(other.name),
      material(other.material), materialType(other.materialType), word(other.word), settings(other.settings),
      wireRadius(other.wireRadius), mesh1D(nullptr), mesh2D(nullptr)
{
  for (int i = 0; i < 4; ++i)
    state[i] = other.state[i];
  further[0] = other.further[0];
  further[1] = false;
  // The copy gets fresh meshes bound to itself, not to the source group, so that each destructor
  // deletes only its own pair.
  mesh1D = new QRNMesh1D(this, dynamic_cast<QRNSkin*>(other.parameters));
  mesh2D = new QRNMesh2D(this, dynamic_cast<QRNSkin*>(other.parameters));
}

// The meshes are the target's own: taking the source's pointers would free them twice.
QRNGroup& QRNGroup::operator=(const QRNGroup& other)
{
  if (this == &other)
    return *this;
  QRNObject::operator=(other);
  id = other.id;
  elementType = other.elementType;
  name = other.name;
  material = other.material;
  materialType = other.materialType;
  word = other.word;
  settings = other.settings;
  wireRadius = other.wireRadius;
  for (int i = 0; i < 4; ++i)
    state[i] = other.state[i];
  further[0] = other.further[0];
  further[1] = other.further[1];
  return *this;
}

QRNGroup::~QRNGroup()
{
  delete mesh1D;
  delete mesh2D;
}

QRN::CompGeom::Mesher::Mesh1D* QRNGroup::getMesh1D()
{
  return mesh1D;
}

QRN::CompGeom::Mesher::Mesh2D* QRNGroup::getMesh2D()
{
  return mesh2D;
}

void QRNGroup::setMaterial(const char* newMaterial, const char* newType)
{
  if (auto* skin = dynamic_cast<QRNSkin*>(parameters))
    skin->setGroupMaterial(id, newMaterial, newType);
}

void QRNGroup::setWireRadius(double radius)
{
  if (auto* skin = dynamic_cast<QRNSkin*>(parameters))
    skin->setGroupWireRadius(id, radius);
}
