/*
 * Implements a mesh volume described by the list of faces around it, with a material, an id and an
 * optional link to the volume that contains it. Containment questions go to the face list, and its
 * answer passes through outsideRule before it is returned. Drawing is handed to a painter hook
 * shared by all volumes.
 */
#include <SkinForge/QRNMeshBulk.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>

#include <SkinForge/SkinForgeRuntime.h>
PainterHook QRNMeshBulk::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::MeshBulk};

QRNMeshBulk::QRNMeshBulk(QRNSkinParameters* parameters) : QRNMeshObject(parameters, MESH_BULK) {}

// The container link is copied as it is, so both volumes refer to the same container.
QRNMeshBulk::QRNMeshBulk(const QRNMeshBulk& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::Volume(other), QRNMeshObject(other),
      material(other.material), faces(other.faces), container(other.container), id(other.id)
{
}

QRNMeshBulk& QRNMeshBulk::operator=(const QRNMeshBulk& other)
{
  if (this != &other) {
    QRNMeshObject::operator=(other);
    material = other.material;
    faces = other.faces;
    container = other.container;
    id = other.id;
  }
  return *this;
}

int QRNMeshBulk::containsPoint(const QRNReal3D& point) const
{
  // Without parameters, a tolerance of 1e-5 is used.
  const double mt = getParameters() ? getParameters()->meshTolerance : 1e-5;
  return outsideRule(faces.containsPoint(point, mt));
}

int QRNMeshBulk::containsFaces(const QRNFaceList& list) const { return outsideRule(faces.containsFaces(list)); }

int QRNMeshBulk::containsWire(const QRNMeshWire* wire) const { return outsideRule(faces.containsWire(wire)); }

void QRNMeshBulk::getBoundingBox(QRNReal3D& min, QRNReal3D& max) const
{
  const QRNBox b = faces.getBox();
  min = b.min;
  max = b.max;
}

std::ostream& QRNMeshBulk::getHTMLInfo(std::ostream& out) const
{
  // A volume without a container is titled as unbounded and gets no container line.
  out << htmlTable << "<h2>" << (container ? "Volume" : "Unbounded volume") << "</h2>"
      << "ID: " << id << "<br />"
      << "Material: " << material.name << "<br />";
  if (container)
    out << "Container volume ID: " << container->id << "<br />";
  out << "Number of elements: " << faces.count() << "<br />";
  return out;
}

void QRNMeshBulk::draw()
{
  // Without a painter, drawing does nothing.
  if (painter)
    painter->draw(this);
}

void QRNMeshBulk::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}
