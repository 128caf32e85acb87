/*
 * Builds, copies and describes in HTML a mesh object that points to a mesh vertex and carries a
 * group number, values and elements.
 */
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SurfKit/HtmlTag.h>

QRNMeshVertex::QRNMeshVertex(QRNSkinParameters* record, QRNMeshVert* v, int number)
    : QRNMeshObject(record, MESH_VERTEX), vertex(v), group(number)
{
}

// The pointer is copied, not the vertex, so the original and the copy refer to the same mesh
// vertex.
QRNMeshVertex::QRNMeshVertex(const QRNMeshVertex& other)
    : QRN::CompGeom::Utility::Object(other), QRNMeshObject(other), vertex(other.vertex), values(other.values),
      group(other.group), elements(other.elements)
{
}

QRNMeshVertex& QRNMeshVertex::operator=(const QRNMeshVertex& other)
{
  if (this != &other) {
    QRNMeshObject::operator=(other);
    vertex = other.vertex;
    values = other.values;
    group = other.group;
    elements = other.elements;
  }
  return *this;
}

std::ostream& QRNMeshVertex::getHTMLInfo(std::ostream& out) const
{
  out << writeAttributesHTML << "<h2>Mesh vertex</h2>";
  // Without a vertex the heading stands alone.
  if (vertex)
    out << "Position: " << vertex->getPosition() << "<br />";
  return out;
}
