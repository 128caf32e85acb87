#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SurfKit/QRNPainter.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <algorithm>

QRNPainter* QRNNode::painter = nullptr;
QRNPainter* QRNEdge::painter = nullptr;
QRNPainter* QRNPatch::painter = nullptr;

namespace {

int typeByCount(unsigned int count)
{
  return count > 2 ? 3 : static_cast<int>(count);
}

QRN::CompGeom::Mesher::Group* skinGroup(QRNSkinParameters* record, int number)
{
  auto* skin = dynamic_cast<QRNSkin*>(record);
  return skin ? skin->getGroupById(number) : nullptr;
}

}  // namespace

QRNNode::QRNNode(QRNSkinParameters* record, const QRNReal3D& point) : QRNTopologicalObject(record, NODE), coord(point)
{
}

int QRNNode::getTopologicalType() const
{
  return suppressed ? 4 : typeByCount(incEdges.size());
}

void QRNNode::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNNode::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNEdge::QRNEdge(QRNSkinParameters* record, QRNNode* first, QRNNode* last)
    : QRNTopologicalObject(record, EDGE), firstNode(first), lastNode(last), mesh(nullptr)
{
  mesh = new QRNMesh1D(this);
}

// The edge mesh goes with the last edge it meshes.
QRNEdge::~QRNEdge()
{
  if (!mesh)
    return;
  auto& meshed = mesh->edges;
  meshed.erase(std::remove(meshed.begin(), meshed.end(), this), meshed.end());
  if (meshed.empty())
    delete mesh;
}

QRN::CompGeom::Mesher::Group* QRNEdge::getGroup()
{
  return skinGroup(parameters, group);
}

int QRNEdge::getTopologicalType() const
{
  return suppressed ? 4 : typeByCount(incPatches.size());
}

QRN::CompGeom::Mesher::Node* QRNEdge::getFirstNode()
{
  return firstNode;
}

QRN::CompGeom::Mesher::Node* QRNEdge::getLastNode()
{
  return lastNode;
}

QRN::CompGeom::Mesher::Mesh1D* QRNEdge::getMesh()
{
  return mesh;
}

QRNBox QRNEdge::getBox() const
{
  QRNBox box;
  for (const QRNNode* node : {firstNode, lastNode}) {
    if (!node)
      continue;
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], node->coord[axis]);
      box.max[axis] = std::max(box.max[axis], node->coord[axis]);
    }
  }
  return box;
}

void QRNEdge::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNEdge::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNPatch::QRNPatch(QRNSkinParameters* record) : QRNTopologicalObject(record, PATCH), mesh(nullptr)
{
  mesh = new QRNMesh2D(this);
}

QRNPatch::~QRNPatch()
{
  if (!mesh)
    return;
  auto& users = mesh->patches;
  users.erase(std::remove(users.begin(), users.end(), this), users.end());
  if (users.empty())
    delete mesh;
}

void QRNPatch::setGroup(int number)
{
  if (number == group)
    return;
  if (mesh)
    mesh->deleteFSS();
  group = number;
}

QRN::CompGeom::Mesher::Group* QRNPatch::getGroupPointer()
{
  return skinGroup(parameters, group);
}

QRN::CompGeom::Mesher::Mesh2D* QRNPatch::getMesh()
{
  return mesh;
}

void QRNPatch::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNPatch::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}
