#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshVert.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNSkinParameters.h>

QRNMesh::QRNMesh(QRNSkinParameters* record, QRNMeshObject::Type kind, int dim, QRNGroup* owner)
    : QRNMeshObject(record, kind), dimension(dim), group(owner)
{
}

QRNMesh::~QRNMesh()
{
  const std::set<EventHandler*> handlers = eventHandlers;
  for (EventHandler* handler : handlers)
    handler->meshDestroyed(this);
  // The vertices are owned: whatever no clear removed goes with the mesh.
  delVert(firstVertex);
}

int QRNMesh::getGroup() const
{
  return group ? group->getId() : 0;
}

void QRNMesh::clear()
{
  clearNoXLink();
  if (displayData)
    displayData->refresh();
  const std::set<EventHandler*> handlers = eventHandlers;
  for (EventHandler* handler : handlers)
    handler->meshCleared();
}

void QRNMesh::clearNoXLink()
{
  delVert(firstVertex);
  firstVertex = nullptr;
  numVertices = 0;
}

bool QRNMesh::elimElement(QRN::CompGeom::Mesher::MeshElemBase*&)
{
  return false;
}

void QRNMesh::addEventHandler(EventHandler* handler)
{
  if (handler)
    eventHandlers.insert(handler);
}

void QRNMesh::removeEventHandler(EventHandler* handler)
{
  eventHandlers.erase(handler);
}

void QRNMesh::connect(QRNMeshVert* a, QRNMeshVert* b)
{
  if (a)
    a->insNearVert(b);
  if (b)
    b->insNearVert(a);
}

void QRNMesh::disconnect(QRNMeshVert* a, QRNMeshVert* b)
{
  if (!a || !b)
    return;
  a->elimNearVert(b);
  b->elimNearVert(a);
}

double QRNMesh::meshTolerance() const
{
  return parameters ? parameters->meshTolerance : 1e-5;
}

void QRNMesh::appendVertex(QRNMeshVert* vertex)
{
  QRNMeshVert* last = firstVertex;
  while (last && last->next)
    last = last->next;
  vertex->mesh = this;
  vertex->previous = last;
  vertex->next = nullptr;
  if (last)
    last->next = vertex;
  else
    firstVertex = vertex;
  ++numVertices;
}

QRNMeshVert* QRNMesh::insVert(const QRNReal3D& p, bool merge, bool)
{
  if (merge) {
    const double tolerance = meshTolerance();
    for (QRNMeshVert* v = firstVertex; v; v = v->next) {
      if (v->position.isEqual(p, tolerance))
        return v;
    }
  }
  QRNMeshVert* vertex = new QRNMeshVert(parameters, p);
  appendVertex(vertex);
  return vertex;
}

void QRNMesh::delVert(QRNMeshVert*& vertex)
{
  QRNMeshVert* current = vertex;
  while (current) {
    QRNMeshVert* following = current->next;
    if (following)
      following->previous = current->previous;
    if (current->previous)
      current->previous->next = nullptr;
    current->deleteXLink();
    if (current->mesh) {
      --current->mesh->numVertices;
      if (current->mesh->firstVertex == current)
        current->mesh->firstVertex = nullptr;
    }
    delete current;
    current = following;
  }
  vertex = nullptr;
}

void QRNMesh::elimVert(QRNMeshVert*& vertex)
{
  if (!vertex)
    return;
  QRNMeshVert* v = vertex;
  if (v->previous)
    v->previous->next = v->next;
  if (v->next)
    v->next->previous = v->previous;
  if (firstVertex == v)
    firstVertex = v->next;
  if (v->mesh)
    --v->mesh->numVertices;
  const auto id = v->attributeSet().find("ID");
  if (id != v->attributeSet().end()) {
    const int number = AttributeImpl::getInt(id->second);
    const std::set<EventHandler*> handlers = eventHandlers;
    for (EventHandler* handler : handlers)
      handler->vertexRemoved(number);
  }
  v->deleteXLink();
  delete v;
  vertex = nullptr;
}

void QRNMesh::resetQuadrics()
{
  quadricsComputed = false;
  for (QRNMeshVert* v = firstVertex; v; v = v->next) {
    delete v->quadricList;
    v->quadricList = nullptr;
    delete v->quadric;
    v->quadric = nullptr;
  }
}

void QRNMesh::save_0DMesh_AsBin(QRNBinaryStream& stream) const
{
  for (const QRNMeshVert* v = firstVertex; v; v = v->next) {
    if (v->number <= 0)
      throw QRNIOException(3, "Bad pointer detected in the vertex section of the mesh.");
    stream.writeInt(v->number);
    stream.writePoint(v->position);
    stream.writeInt(v->numNearVertices);
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      stream.writeInt(n->vert ? n->vert->number : 0);
  }
  stream.writeInt(0);
}

namespace {

QRNMeshVert* entryFor(int number, const std::vector<QRNMeshVert*>& vertices)
{
  if (number < 1 || static_cast<std::size_t>(number) > vertices.size() || !vertices[number - 1])
    throw QRNIOException(3, "A vertex number is outside the vertex section of the mesh.");
  return vertices[number - 1];
}

}  // namespace

void QRNMesh::read_0DMesh_AsBin(QRNBinaryStream& stream, const std::vector<QRNMeshVert*>& vertices)
{
  for (;;) {
    const int number = stream.readInt();
    if (number == 0)
      return;
    QRNMeshVert* v = entryFor(number, vertices);
    // Placed twice, a vertex would link to itself and make the list a ring.
    if (v->mesh)
      throw QRNIOException(3, "A vertex appears twice in the vertex section of the mesh.");
    appendVertex(v);
    v->position = stream.readPoint();
    const int count = stream.readInt();
    for (int i = 0; i < count; ++i)
      v->insNearVert(entryFor(stream.readInt(), vertices));
    if (count != v->numNearVertices)
      throw QRNIOException(3, "A vertex has an unexpected number of nearby vertices.");
  }
}
